/*
 * Drives the simulation clock from a computer clock that moves only when a test advances it, so
 * elapsed time is exact. A test creates the clock source, then the clock, sets a simulated date,
 * time and site, advances the source and reads the result back. Covered are rates, stopping and
 * starting, copying, site moves, and the Julian date and sidereal time derived from the same
 * instant. Sidereal results are held against an almanac formula computed here.
 */
#include "astronomy/simulation_clock.hpp"

#include "platform/local_clock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

// As a day number this names the whole civil day. Its midnight is half a day less as a Julian
// date, 2451544.5, which is why expected Julian dates subtract 0.5.
constexpr long jan1st2000 = 2451545;

struct Shown {
    long date;
    long seconds;
    int dst;
};

// Reads date, time and daylight saving flag in one call, so the three belong to the same moment.
// The flag starts at -1, a value no test expects, so a call that left it unset would show up.
Shown shown(SimulationClock& clock)
{
    IDate date(0L);
    ITime time(0L);
    int dst = -1;
    clock.localDateTime(date, time, dst);
    return {date.julianDate(), time.asSeconds(), dst};
}

struct RateCase {
    const char* name;
    int rate;
    long computerSeconds;  // computer's local time when the simulated time is set
    long simulatedSeconds; // the simulated local time then
    long advance;          // computer seconds that then pass
    long expectedDays;     // change of the simulated date
    long expectedSeconds;  // simulated local time afterwards
};

void PrintTo(const RateCase& c, std::ostream* os)
{
    *os << c.name;
}

// 86370 seconds, or 23:59:30. Advancing by 60 puts the computer clock at 00:00:30 of the next day,
// so a difference of bare times of day would come out as -86340 instead of 60.
constexpr long beforeMidnight = 86400 - 30; // the computer clock passes its own midnight

// Expected values are the start time plus advance times rate, split into days and seconds.
// BackwardsPastMidnight: 30 - 60 = -30, which is day -1 at 86370. WeekPerMinute: 60 * 10080 =
// 604800 seconds, exactly 7 days. Fastest: 86399 * 24855 = 2147447145 still fits in a signed
// 32-bit integer, but adding 86399 gives 2147533544, which does not; the result is 24855 days and
// 61544 seconds.
const RateCase rateCases[] = {
    {"RealTime", 1, beforeMidnight, 12 * 3600, 60, 0, 12 * 3600 + 60},
    {"Hourly", 60, beforeMidnight, 12 * 3600, 60, 0, 13 * 3600},
    {"DayPerMinute", 1440, beforeMidnight, 12 * 3600, 60, 1, 12 * 3600},
    {"WeekPerMinute", 10080, beforeMidnight, 12 * 3600, 60, 7, 12 * 3600},
    {"BackwardsPastMidnight", -1, beforeMidnight, 30, 60, -1, 86400 - 30},
    {"WeekPerMinuteBackwards", -10080, beforeMidnight, 12 * 3600, 120, -14, 12 * 3600},
    // The fastest rate the clock supports, over a whole computer day from 00:00:00 and across midnight:
    // the time of day plus the elapsed seconds times the rate no longer fits in 32 bits.
    {"FastestOverADay", 24855, 0, 86399, 86399, (86399 + 86399LL * 24855) / 86400,
     (86399 + 86399LL * 24855) % 86400},
    {"FastestAcrossMidnight", 24855, beforeMidnight, 86399, 86399, (86399 + 86399LL * 24855) / 86400,
     (86399 + 86399LL * 24855) % 86400},
};

class ClockRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(ClockRate, AdvancesByElapsedComputerTimeTimesRate)
{
    const RateCase& c = GetParam();
    // The source has to exist before the clock, whose constructor already takes its starting date
    // and time from it.
    platform::TestClockSource computer(jan1st2000, c.computerSeconds);
    SimulationClock clock(-7.0, -105.0, 0);
    clock.set(IDate(jan1st2000), ITime(c.simulatedSeconds), -7.0, -105.0, 0);
    clock.setRate(c.rate);

    computer.advance(c.advance);
    const Shown after = shown(clock);
    EXPECT_EQ(after.date - jan1st2000, c.expectedDays);
    EXPECT_EQ(after.seconds, c.expectedSeconds);
}

// The case name becomes part of the test name, so it has to be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rates, ClockRate, ::testing::ValuesIn(rateCases),
                         [](const ::testing::TestParamInfo<RateCase>& info) { return info.param.name; });

TEST(SimulationClock, StartsAtTheComputersLocalDateAndTime)
{
    platform::TestClockSource computer(jan1st2000 + 10, 8 * 3600 + 5);
    SimulationClock clock(1.0, 15.0, 1);
    const Shown now = shown(clock);
    EXPECT_EQ(now.date, jan1st2000 + 10);
    EXPECT_EQ(now.seconds, 8 * 3600 + 5);
    EXPECT_EQ(now.dst, 1);
    // Local 08:00:05 at UT+1 with daylight saving is 06:00:05 UT.
    EXPECT_DOUBLE_EQ(clock.julianDate(), jan1st2000 + 10 - 0.5 + (8 * 3600 + 5 - 7200) / 86400.0);
}

// The hook moves the source from 23:59:59 to 00:00:01 of the next day between two readings of one
// reference. A reference mixing the old date with the new time would lie 86400 seconds in the
// past, and the clock would then show day 51 instead of day 50.
TEST(SimulationClock, ReadsOneConsistentDateAndTimeWhenMidnightPassesBetweenReadings)
{
    platform::TestClockSource computer(jan1st2000, 86399);
    SimulationClock clock(0.0, 0.0, 0);
    // Limits the hook to one jump. It runs after each reading, so without the flag a repeated
    // reading would see the time move again and could never settle.
    bool passed = false;
    // The day changes right after the first reading of the next reference, its date.
    computer.setAfterReading([&] {
        if (!passed) {
            passed = true;
            computer.advance(2);
        }
    });
    clock.set(IDate(jan1st2000 + 50), ITime(12, 0), 0.0, 0.0, 0);
    computer.setAfterReading({});
    // No computer time has passed since the reading.
    const Shown now = shown(clock);
    EXPECT_EQ(now.date, jan1st2000 + 50);
    EXPECT_EQ(now.seconds, 12 * 3600);
}

TEST(SimulationClock, StoppedClockStandsStillAndStartSkipsTheStoppedSpan)
{
    platform::TestClockSource computer(jan1st2000, 10 * 3600);
    SimulationClock clock(-7.0, -105.0, 0);
    computer.advance(90);
    clock.stop();
    const Shown stopped = shown(clock);
    const double julian = clock.julianDate();
    // These are compared with == below: while the clock is stopped the instant must be the same to
    // the last bit, not merely close.
    const double sidereal = clock.siderealTime();
    EXPECT_EQ(stopped.seconds, 10 * 3600 + 90);

    for (int i = 0; i < 3; ++i) {
        // The odd hour matters. A step of whole days alone would leave the time of day unchanged
        // and hide a clock that still ran.
        computer.advance(3 * 86400 + 3600);
        const Shown again = shown(clock);
        EXPECT_EQ(again.date, stopped.date);
        EXPECT_EQ(again.seconds, stopped.seconds);
        EXPECT_EQ(clock.julianDate(), julian);
        EXPECT_EQ(clock.siderealTime(), sidereal);
    }

    // Starting takes a new reference, so the 9 days and 3 hours that passed while stopped are
    // dropped and just the next 60 seconds count.
    clock.start();
    computer.advance(60);
    const Shown running = shown(clock);
    EXPECT_EQ(running.date, stopped.date);
    EXPECT_EQ(running.seconds, stopped.seconds + 60);
}

TEST(SimulationClock, SetRateUpdatesAtTheOldRateAndSameRateReadsNothing)
{
    platform::TestClockSource computer(jan1st2000, 0);
    SimulationClock clock(0.0, 0.0, 0);
    int readings = 0;
    computer.setAfterReading([&] { ++readings; });

    computer.advance(60);
    // The clock already runs at rate 1, so this must return before touching the source. A needless
    // reading here would be counted by the hook.
    clock.setRate(1);
    EXPECT_EQ(readings, 0);

    clock.setRate(60); // the first minute still runs at rate 1
    EXPECT_GT(readings, 0);
    computer.setAfterReading({});
    computer.advance(60);
    // 60 seconds at rate 1 plus 60 * 60 at the new rate give 3660. Applying the new rate to the
    // first minute as well would give 7200.
    EXPECT_EQ(shown(clock).seconds, 60 + 3600);
}

TEST(SimulationClock, SetTakesDateTimeAndSiteAndKeepsRateAndState)
{
    platform::TestClockSource computer(jan1st2000, 0);
    SimulationClock clock(0.0, 0.0, 0);
    // At 1440 a computer minute is a simulated day, so the last check can see from the date alone
    // that the rate outlived both stop and set.
    clock.setRate(1440);
    clock.stop();
    clock.set(IDate(jan1st2000 + 100), ITime(6, 30), 2.0, 30.0, 1);
    computer.advance(600);
    Shown now = shown(clock);
    EXPECT_EQ(now.date, jan1st2000 + 100); // still stopped
    EXPECT_EQ(now.seconds, 6 * 3600 + 1800);
    EXPECT_EQ(now.dst, 1);

    clock.start();
    computer.advance(60);
    now = shown(clock);
    EXPECT_EQ(now.date, jan1st2000 + 101); // still at 1440
    EXPECT_EQ(now.seconds, 6 * 3600 + 1800);
}

// The copy takes over the reference reading as well as the rate. Stopping it accounts for the 10
// seconds already passed, 10 * 60 = 600, and freezes it at 1600, while the original goes on to
// 1000 + 20 * 60 = 2200.
TEST(SimulationClock, CopyRunsFromTheSameReadingAndIsIndependent)
{
    platform::TestClockSource computer(jan1st2000, 1000);
    SimulationClock live(0.0, 0.0, 0);
    live.setRate(60);
    computer.advance(10);
    SimulationClock frame = live;
    frame.stop();
    computer.advance(10);
    EXPECT_EQ(shown(frame).seconds, 1000 + 600);
    EXPECT_EQ(shown(live).seconds, 1000 + 1200);
}

struct MoveCase {
    const char* name;
    double fromZone;
    long localSeconds;
    double toZone;
    long expectedDays;
    long expectedSeconds;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

// Zones are hours east of UT. From -7 to 1 is 8 hours, so 23:00 becomes 31:00, the next day at
// 07:00. The fractional rows shift by 1.5 seconds and expect 1 second either way: the offset is
// cut toward zero, where rounding down would give -2 for the westward move.
const MoveCase moveCases[] = {
    {"EightHoursEastPastMidnight", -7.0, 23 * 3600, 1.0, 1, 7 * 3600},
    {"HalfHourWest", -7.0, 23 * 3600, -7.5, 0, 22 * 3600 + 1800},
    {"WestBeforeMidnight", 0.0, 1800, -1.0, -1, 23 * 3600 + 1800},
    {"FractionTruncatedEast", -7.0, 23 * 3600, -7.0 + 1.5 / 3600, 0, 23 * 3600 + 1},
    {"FractionTruncatedWest", -7.0, 23 * 3600, -7.0 - 1.5 / 3600, 0, 23 * 3600 - 1},
};

class ClockMoveSite : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ClockMoveSite, KeepsTheInstantAndShowsTheNewZonesTime)
{
    const MoveCase& c = GetParam();
    platform::TestClockSource computer(jan1st2000, 0);
    SimulationClock clock(c.fromZone, 0.0, 0);
    clock.set(IDate(jan1st2000), ITime(c.localSeconds), c.fromZone, 0.0, 0);
    const double julian = clock.julianDate();

    clock.moveSite(c.toZone, 10.0, 0);
    const Shown moved = shown(clock);
    EXPECT_EQ(moved.date - jan1st2000, c.expectedDays);
    EXPECT_EQ(moved.seconds, c.expectedSeconds);
    // Exact on purpose: the shown time may lose half a second to truncation, but the instant
    // itself must not change with the site.
    EXPECT_EQ(clock.julianDate(), julian);

    // A later site move replaces the offset rather than adding to it.
    clock.moveSite(c.fromZone, 10.0, 0);
    EXPECT_EQ(shown(clock).seconds, c.localSeconds);
}

INSTANTIATE_TEST_SUITE_P(Zones, ClockMoveSite, ::testing::ValuesIn(moveCases),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// Switching daylight saving is treated differently from a zone change: the shown time stays at
// 12:00 and the instant moves back an hour, since the same local time with daylight saving is an
// earlier UT.
TEST(SimulationClock, DaylightSavingMoveKeepsShownTimeAndSetClearsTheOffset)
{
    platform::TestClockSource computer(jan1st2000, 0);
    SimulationClock clock(-7.0, -105.0, 0);
    clock.set(IDate(jan1st2000), ITime(12, 0), -7.0, -105.0, 0);
    const double julian = clock.julianDate();

    clock.moveSite(-7.0, -105.0, 1);
    Shown now = shown(clock);
    EXPECT_EQ(now.seconds, 12 * 3600);
    EXPECT_EQ(now.dst, 1);
    // Doubles near 2.45 million are about 4.7e-10 apart, so this tolerance is roughly two steps of
    // the type.
    EXPECT_NEAR(clock.julianDate(), julian - 1.0 / 24, 1e-9);

    // The move from -7 to 1 leaves an 8 hour offset behind. If set did not clear it, noon would be
    // shown as 20:00.
    clock.moveSite(1.0, 15.0, 0);
    clock.set(IDate(jan1st2000), ITime(12, 0), 1.0, 15.0, 0);
    now = shown(clock);
    EXPECT_EQ(now.date, jan1st2000);
    EXPECT_EQ(now.seconds, 12 * 3600);
}

TEST(SimulationClock, JulianDateOfNewYear2000)
{
    platform::TestClockSource computer(jan1st2000, 0);
    // UT is local time minus zone minus daylight saving. Midnight at zone -7 with daylight saving
    // is 0 + 7 - 1 = 06:00 UT, hence 6/24 of a day after 2451544.5.
    struct {
        double zone;
        int dst;
        double expected;
    } const cases[] = {
        {0.0, 0, 2451544.5},
        {-7.0, 0, 2451544.5 + 7.0 / 24},
        {-7.0, 1, 2451544.5 + 6.0 / 24},
        {5.5, 0, 2451544.5 - 5.5 / 24},
    };
    for (const auto& c : cases) {
        SimulationClock clock(c.zone, 0.0, c.dst);
        clock.set(IDate(1, 1, 2000), ITime(0L), c.zone, 0.0, c.dst);
        EXPECT_DOUBLE_EQ(clock.julianDate(), c.expected) << "zone " << c.zone << " dst " << c.dst;
    }
}

// Greenwich mean sidereal time in hours from the IAU 1982 expression (as the almanacs give it).
double almanacSiderealTime(double julianDate, double longitude)
{
    const double t = (julianDate - 2451545.0) / 36525.0;
    const double degrees = 280.46061837 + 360.98564736629 * (julianDate - 2451545.0) + 0.000387933 * t * t -
                           t * t * t / 38710000.0 + longitude;
    // fmod keeps the sign of its first argument, so dates long before the epoch leave a negative
    // remainder that needs one more turn of 24 hours.
    const double hours = std::fmod(degrees / 15.0, 24.0);
    return hours < 0 ? hours + 24.0 : hours;
}

double hoursApart(double a, double b)
{
    // Distance on the 24 hour circle: 23.9 and 0.1 differ by 23.8, which remainder turns into
    // -0.2, so the result is 0.2.
    return std::fabs(std::remainder(a - b, 24.0));
}

TEST(SimulationClock, SiderealTimeAtTheStandardEpoch)
{
    platform::TestClockSource computer(jan1st2000, 0);
    SimulationClock clock(0.0, 0.0, 0);
    clock.set(IDate(jan1st2000), ITime(12, 0), 0.0, 0.0, 0);
    // 18h 41m 50.548s at 2000 January 1, 12h UT.
    EXPECT_NEAR(clock.siderealTime(), 18.0 + 41.0 / 60 + 50.548 / 3600, 1e-6);

    // The same instant as local 05:00 at UT-7, 105:10 W.
    clock.set(IDate(jan1st2000), ITime(5, 0), -7.0, -105.0 - 10.0 / 60, 0);
    EXPECT_NEAR(clock.siderealTime(), 18.0 + 41.0 / 60 + 50.548 / 3600 - (105.0 + 10.0 / 60) / 15, 1e-6);
}

TEST(SimulationClock, SiderealTimeStaysInItsRangeFarFromTheEpoch)
{
    platform::TestClockSource computer(jan1st2000, 0);
    struct {
        long day;
        long seconds;
        double zone;
        double longitude;
    } const cases[] = {
        {2451545 - 36525L * 60, 0, 0.0, 0.0},           // about 4000 BC
        {2451545 - 36525L * 20, 6 * 3600, 10.0, 150.0}, // about 0 AD, UT on the day before
        {2451545 - 36525L * 2 - 17, 23 * 3600, -12.0, -179.9},
        {2378497, 12 * 3600, 0.0, -0.1},                 // 1800
        {2299161, 0, 1.0, 15.0},                         // 15 October 1582
        {2451545 + 36525L * 30, 18 * 3600, -5.0, -75.0}, // about 5000 AD
    };
    for (const auto& c : cases) {
        SimulationClock clock(c.zone, c.longitude, 0);
        clock.set(IDate(c.day), ITime(c.seconds), c.zone, c.longitude, 0);
        const double julian = clock.julianDate();
        const double sidereal = clock.siderealTime();
        EXPECT_GE(sidereal, 0.0) << "day " << c.day;
        EXPECT_LT(sidereal, 24.0) << "day " << c.day;
        // The reference is evaluated at the clock's own Julian date, so this compares the sidereal
        // formulas alone. 1e-3 hours is 3.6 seconds.
        EXPECT_LT(hoursApart(sidereal, almanacSiderealTime(julian, c.longitude)), 1e-3) << "day " << c.day;
    }
}

TEST(SimulationClock, SiderealTimeJustBelowZeroIsZeroNot24)
{
    // Find a longitude that puts the sum a hair below 0 h, where adding 24 rounds to 24.0.
    const long day = jan1st2000 + 40;
    const double u = 3.0; // UT hours, zone 0
    // Julian centuries at 0 h UT of the day, not at the time asked for; the 3 hours since then
    // enter separately through the sidereal ratio 1.002737909. The search depends on the last bits
    // of the sum, so reordering this arithmetic can change which longitude is found.
    const double t = (day - 0.5 - 2451545.0) / 36525.0;
    double g = (1.0775603e-8 * t + 1.0) * (2400.051336 * t) + 6.697374558;
    g = g - 24.0 * std::trunc(g / 24.0);
    const double sum = u * 1.002737909 + g;

    const auto isHairBelowZero = [&](double longitude) {
        const double l = longitude / 15 + sum;
        // Just below 24 doubles are about 3.6e-15 apart, so a negative l smaller than half of that
        // vanishes when 24 is added and the result is 24 itself.
        return l < 0 && l + 24 == 24.0;
    };
    // Here longitude / 15 cancels the sum up to rounding. The loop then walks outward one
    // representable double at a time in both directions, since the wanted values lie within a few
    // steps of zero.
    double up = -15.0 * sum;
    double down = up;
    double longitude = up;
    bool found = isHairBelowZero(longitude);
    for (int i = 0; i < 1000 && !found; ++i) {
        up = std::nextafter(up, 1000.0);
        down = std::nextafter(down, -1000.0);
        for (double candidate : {up, down}) {
            if (!found && isHairBelowZero(candidate)) {
                longitude = candidate;
                found = true;
            }
        }
    }
    ASSERT_TRUE(found);

    platform::TestClockSource computer(day, 0);
    SimulationClock clock(0.0, longitude, 0);
    clock.set(IDate(day), ITime(3, 0), 0.0, longitude, 0);
    const double sidereal = clock.siderealTime();
    EXPECT_GE(sidereal, 0.0);
    EXPECT_LT(sidereal, 24.0);
    EXPECT_LT(hoursApart(sidereal, 0.0), 1e-12);
}

} // namespace
