/*
 * Checks the conversion between day numbers and calendar dates, and the clock from which today's
 * date and the present time are read. The calendar tests compare against fixed days and then walk
 * through millions of consecutive ones, with the change from Julian to Gregorian in September 1752
 * as the special case. The clock tests install a TestClockSource, which IDate and ITime read for
 * as long as it lives, so they don't depend on the real time. Only the last test uses the system's
 * clock; it changes the TZ variable of the whole process and must put it back.
 */
#include "platform/idate.hpp"
#include "platform/itime.hpp"
#include "platform/local_clock.hpp"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

namespace {

struct KnownDay {
    int month, day, year;
    long dayNumber;
};

// Gregorian from 14 September 1752, Julian before; years are astronomical (0 is 1 BC).
const KnownDay knownDays[] = {
    {1, 1, 2000, 2451545},  {12, 31, 1999, 2451544}, {3, 1, 2000, 2451605},   {1, 1, 1970, 2440588},
    {2, 28, 1900, 2415079}, {3, 1, 1900, 2415080},   {12, 31, 2099, 2488069}, {1, 1, 1753, 2361331},
    {9, 14, 1752, 2361222}, {9, 2, 1752, 2361221},   {2, 29, 1752, 2361035},  {2, 29, 1700, 2342042},
    {10, 4, 1582, 2299160}, {10, 15, 1582, 2299171}, {1, 1, 1, 1721424},      {12, 31, 0, 1721423},
    {1, 1, -4712, 0},       {12, 31, -4713, -1},
};

TEST(DateTest, KnownDayNumbersConvertBothWays)
{
    for (const auto& k : knownDays) {
        SCOPED_TRACE(testing::Message() << k.year << "-" << k.month << "-" << k.day);
        EXPECT_EQ(IDate(k.month, k.day, k.year).julianDate(), k.dayNumber);
        IDate date(k.dayNumber);
        EXPECT_EQ(date.monthOfYear(), k.month);
        EXPECT_EQ(date.dayOfMonth(), k.day);
        EXPECT_EQ(date.year(), k.year);
    }
}

// Walks every day from before day 0 to the year 3000: each day must follow the previous one in
// the calendar (no gap, no repeat, month lengths as daysInMonth says) except at the reform, and
// convert back to its own day number.
TEST(DateTest, ConsecutiveDayNumbersAreConsecutiveCalendarDays)
{
    // The walk needs a day before its first one to compare with. It ends on 31 December 2999:
    // 2451545 is 1 January 2000, and 365242 days are added.
    IDate previous(-40000L);
    for (long n = -39999; n <= 2816787; ++n) {
        IDate date(n);
        const int m = date.monthOfYear(), d = date.dayOfMonth(), y = date.year();
        const int pm = previous.monthOfYear(), pd = previous.dayOfMonth(), py = previous.year();
        bool follows;
        // The reform has to be asked first: 2 is less than September's 30 days, so the next branch
        // would expect 3 September.
        if (py == 1752 && pm == 9 && pd == 2)
            follows = y == 1752 && m == 9 && d == 14;
        else if (pd < IDate::daysInMonth(pm, py))
            follows = y == py && m == pm && d == pd + 1;
        else if (pm < 12)
            follows = y == py && m == pm + 1 && d == 1;
        else
            follows = y == py + 1 && m == 1 && d == 1;
        // Stops at the first break, since one error could otherwise report a failure for each of
        // the days after it.
        if (!follows || !IDate::isValid(m, d, y) || IDate(m, d, y).julianDate() != n) {
            ADD_FAILURE() << "day " << n << " is " << y << "-" << m << "-" << d << " after " << py << "-"
                          << pm << "-" << pd;
            return;
        }
        previous = date;
    }
}

struct Validity {
    int month, day, year;
    bool valid;
};

TEST(DateTest, IsValidFollowsBothCalendarsAndTheMissingDays)
{
    // Years up to the reform are leap when divisible by 4, so 1700 and -4 are but 1900 is not. Of
    // September 1752 only the 3rd to the 13th are invalid; the same days in 1751 and 1753 exist.
    const Validity cases[] = {
        {2, 29, 2000, true},  {2, 29, 1900, false}, {2, 29, 2100, false}, {2, 29, 2024, true},
        {2, 29, 2023, false}, {2, 29, 1700, true},  {2, 29, 1752, true},  {2, 29, 1753, false},
        {2, 29, -4, true},    {2, 29, -1, false},   {9, 2, 1752, true},   {9, 3, 1752, false},
        {9, 13, 1752, false}, {9, 14, 1752, true},  {9, 30, 1752, true},  {9, 31, 1752, false},
        {9, 3, 1751, true},   {9, 3, 1753, true},   {4, 31, 2024, false}, {12, 31, 2099, true},
        {1, 0, 2000, false},  {1, 32, 2000, false}, {0, 1, 2000, false},  {13, 1, 2000, false},
        {-1, 1, 2000, false}, {1, -5, 2000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IDate::isValid(c.month, c.day, c.year), c.valid)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(DateTest, DaysInMonth)
{
    struct Case {
        int month, year, days;
    };
    // A month outside 1 to 12 has 0 days.
    const Case cases[] = {
        {1, 2024, 31},  {2, 2024, 29}, {2, 2023, 28}, {2, 2000, 29}, {2, 1900, 28},
        {2, 2100, 28},  {2, 1700, 29}, {2, 1752, 29}, {4, 2024, 30}, {6, 1999, 30},
        {12, 2099, 31}, {9, 1752, 30}, // numbered to 30 although 3-13 are missing
        {0, 2000, 0},   {13, 2000, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IDate::daysInMonth(c.month, c.year), c.days) << c.year << "-" << c.month;
}

TEST(DateTest, MonthNamesAreThoseOfStrftimeInTheCLocale)
{
    for (int month = 1; month <= 12; ++month) {
        // %B looks only at tm_mon, which counts from 0; the classic locale keeps the names
        // independent of the machine's settings.
        std::tm t{};
        t.tm_mon = month - 1;
        std::ostringstream expected;
        expected.imbue(std::locale::classic());
        expected << std::put_time(&t, "%B");
        EXPECT_EQ(IDate::monthName(month), expected.str());
    }
    EXPECT_EQ(IDate::monthName(0), "");
    EXPECT_EQ(IDate::monthName(13), "");
}

TEST(LocalClockTest, DateAndTimeReadTheInstalledSource)
{
    // 13:05:09 is 46800 + 300 + 9 = 47109 seconds after midnight.
    platform::TestClockSource clock(2451545, 13 * 3600 + 5 * 60 + 9);
    EXPECT_EQ(IDate().julianDate(), 2451545);
    EXPECT_EQ(IDate::today().julianDate(), 2451545);
    ITime now;
    EXPECT_EQ(now.asSeconds(), 47109);
    EXPECT_EQ(ITime::now().hours(), 13);
    EXPECT_EQ(ITime::now().minutes(), 5);

    clock.advance(11 * 3600); // past midnight: 00:05:09 next day
    EXPECT_EQ(IDate::today().julianDate(), 2451546);
    EXPECT_EQ(ITime::now().asSeconds(), 309);

    // From 309 this leads to -172801 seconds, which must round down to three days back and 86399
    // left over, not towards zero.
    clock.advance(-2 * 86400 - 310); // back across three midnights: 23:59:59
    EXPECT_EQ(IDate::today().julianDate(), 2451543);
    EXPECT_EQ(ITime::now().asSeconds(), 86399);
}

// Starts in the last second of a day. The first reading gives that day and the hook then moves the
// clock to midnight; the second gives 0 seconds, the third the next day. Were the hook run before
// the value is taken, the first reading would already show the new day.
TEST(LocalClockTest, HookRunsAfterEveryReadingAndMayMoveTheClock)
{
    platform::TestClockSource clock(2451545, 86399);
    int readings = 0;
    clock.setAfterReading([&] {
        ++readings;
        clock.advance(1);
    });
    EXPECT_EQ(IDate::today().julianDate(), 2451545);
    EXPECT_EQ(ITime::now().asSeconds(), 0);
    EXPECT_EQ(IDate::today().julianDate(), 2451546);
    EXPECT_EQ(readings, 3);
}

// Sources nest like scopes: when the inner one ends, the outer is read again with its own day and
// time.
TEST(LocalClockTest, DestroyingATestSourceRestoresThePreviousOne)
{
    platform::TestClockSource outer(2451545, 100);
    {
        platform::TestClockSource inner(2460000, 200);
        EXPECT_EQ(IDate::today().julianDate(), 2460000);
    }
    EXPECT_EQ(IDate::today().julianDate(), 2451545);
    EXPECT_EQ(ITime::now().asSeconds(), 100);
}

// Two zones 26 hours apart never share a date, so the test tells local from universal time.
TEST(LocalClockTest, SystemSourceGivesTheLocalDate)
{
    const char* saved = std::getenv("TZ");
    // Copied, because the setenv calls below may invalidate the pointer from getenv. After that
    // `saved` only tells whether TZ was set at all.
    const std::string savedTz = saved ? saved : "";
    // The local date by way of the C library, whose tm_mon counts from 0 and tm_year from 1900.
    auto localDay = [] {
        std::time_t now = std::time(nullptr);
        std::tm t{};
        localtime_r(&now, &t);
        return IDate(t.tm_mon + 1, t.tm_mday, t.tm_year + 1900).julianDate();
    };
    long days[2];
    // In POSIX the sign is the hours to add to reach universal time: EAST-14 is 14 hours ahead of
    // it, WEST+12 is 12 behind.
    const char* zones[2] = {"EAST-14", "WEST+12"};
    for (int i = 0; i < 2; ++i) {
        setenv("TZ", zones[i], 1);
        // localtime_r need not look at TZ again by itself.
        tzset();
        // Read before and after, since midnight may pass in between; today must match one of the
        // two.
        long before = localDay();
        days[i] = IDate::today().julianDate();
        long seconds = ITime::now().asSeconds();
        long after = localDay();
        EXPECT_TRUE(days[i] == before || days[i] == after) << zones[i];
        EXPECT_GE(seconds, 0);
        EXPECT_LE(seconds, 86399);
    }
    EXPECT_NE(days[0], days[1]);
    if (saved)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    // Lets the C library take up the restored zone for the tests that follow in this process.
    tzset();
}

} // namespace
