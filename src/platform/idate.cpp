#include "platform/idate.hpp"

#include "platform/local_clock.hpp"

// Years are numbered astronomically: year 0 is 1 BC, year -4712 is 4713 BC (day number 0 is
// 1 January -4712 of the Julian calendar). All arithmetic floors, so day numbers below 0 work too.

namespace {

// The first Gregorian day: 14 September 1752, the day after 2 September 1752 (Julian).
constexpr long firstGregorianDay = 2361222;
constexpr int reformYear = 1752;
constexpr int reformMonth = 9;
constexpr int firstGregorianDayOfMonth = 14;
constexpr int firstDroppedDay = 3;

constexpr long floorDiv(long a, long b)
{
    long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool isLeapYear(long year)
{
    if (year <= reformYear)
        return floorDiv(year, 4) * 4 == year; // Julian: every fourth year, also before year 0
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Day number of a date counted from 1 March, so that the leap day ends the counted year.
long dayNumberOf(long month, long dayOfMonth, long year, bool gregorian)
{
    long a = floorDiv(14 - month, 12);
    long y = year + 4800 - a;
    long m = month + 12 * a - 3;
    long days = dayOfMonth + floorDiv(153 * m + 2, 5) + 365 * y + floorDiv(y, 4);
    if (gregorian)
        return days - floorDiv(y, 100) + floorDiv(y, 400) - 32045;
    return days - 32083;
}

struct Civil {
    int month;
    int day;
    int year;
};

Civil civilOf(long dayNumber)
{
    // Split into whole cycles (400 Gregorian or 4 Julian years) counted from 1 March of year 0,
    // then into the year of the cycle and the day of that March-based year.
    long year, dayOfYear;
    if (dayNumber >= firstGregorianDay) {
        long z = dayNumber - 1721120;
        long cycle = floorDiv(z, 146097);
        long dayOfCycle = z - cycle * 146097;
        long yearOfCycle = (dayOfCycle - dayOfCycle / 1460 + dayOfCycle / 36524 - dayOfCycle / 146096) / 365;
        dayOfYear = dayOfCycle - (365 * yearOfCycle + yearOfCycle / 4 - yearOfCycle / 100);
        year = yearOfCycle + cycle * 400;
    } else {
        long z = dayNumber - 1721118;
        long cycle = floorDiv(z, 1461);
        long dayOfCycle = z - cycle * 1461;
        long yearOfCycle = (dayOfCycle - dayOfCycle / 1460) / 365;
        dayOfYear = dayOfCycle - 365 * yearOfCycle;
        year = yearOfCycle + cycle * 4;
    }
    long mp = (5 * dayOfYear + 2) / 153;
    long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    long month = mp < 10 ? mp + 3 : mp - 9;
    if (month <= 2)
        ++year;
    return {static_cast<int>(month), static_cast<int>(day), static_cast<int>(year)};
}

bool isBeforeReform(int month, int dayOfMonth, int year)
{
    if (year != reformYear)
        return year < reformYear;
    if (month != reformMonth)
        return month < reformMonth;
    return dayOfMonth < firstGregorianDayOfMonth;
}

constexpr const char* monthNames[12] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};

} // namespace

IDate::IDate() : day_(platform::localClockSource().today()) {}

// The dropped days 3-13 September 1752 are counted in the Julian calendar, so they land on
// 14-24 September; isValid rejects them.
IDate::IDate(int month, int dayOfMonth, int year)
    : day_(dayNumberOf(month, dayOfMonth, year, !isBeforeReform(month, dayOfMonth, year)))
{
}

IDate IDate::today()
{
    return IDate();
}

bool IDate::isValid(int month, int dayOfMonth, int year)
{
    if (dayOfMonth < 1 || dayOfMonth > daysInMonth(month, year))
        return false;
    return !(year == reformYear && month == reformMonth && dayOfMonth >= firstDroppedDay &&
             dayOfMonth < firstGregorianDayOfMonth);
}

// September 1752 numbers its days up to 30 although only 19 of them exist.
int IDate::daysInMonth(int month, int year)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && isLeapYear(year))
        return 29;
    return days[month - 1];
}

IString IDate::monthName(int month)
{
    if (month < 1 || month > 12)
        return IString();
    return monthNames[month - 1];
}

int IDate::monthOfYear() const
{
    return civilOf(day_).month;
}

int IDate::dayOfMonth() const
{
    return civilOf(day_).day;
}

int IDate::year() const
{
    return civilOf(day_).year;
}
