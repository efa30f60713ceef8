#include "astronomy/simulation_clock.hpp"

#include <cmath>

namespace {

constexpr long secondsPerDay = 86400;

// Moves whole days out of `seconds` into `days`, leaving 0-86399. The same as stepping one day at a
// time while the seconds lie outside the day, without its cost or its overflow at high rates.
void carryIntoDays(long long& seconds, long long& days)
{
    long long whole = seconds / secondsPerDay;
    seconds %= secondsPerDay;
    if (seconds < 0) {
        seconds += secondsPerDay;
        --whole;
    }
    days += whole;
}

} // namespace

SimulationClock::SimulationClock(double zone, double siteLongitude, int dst)
    : timeZone(zone), longitude(siteLongitude), daylightSaving(dst)
{
    readComputerClock(referenceDate, referenceTime);
    date = referenceDate;
    time = referenceTime;
}

void SimulationClock::readComputerClock(IDate::DayNumber& day, long& seconds)
{
    // Midnight may pass between the two readings: a second date tells, and the time is read again.
    const IDate::DayNumber first = IDate::today().julianDate();
    seconds = ITime::now().asSeconds();
    day = IDate::today().julianDate();
    if (day != first)
        seconds = ITime::now().asSeconds();
}

void SimulationClock::update()
{
    if (!running)
        return;
    IDate::DayNumber nowDate;
    long nowTime;
    readComputerClock(nowDate, nowTime);
    long long days = nowDate - referenceDate;
    long long seconds = nowTime - referenceTime;
    referenceDate = nowDate;
    referenceTime = nowTime;

    // 64-bit: the time of day plus the elapsed seconds times a high rate leaves 32 bits.
    days *= rate;
    seconds = time + seconds * rate;
    carryIntoDays(seconds, days);
    time = static_cast<long>(seconds);
    date += static_cast<IDate::DayNumber>(days);
}

void SimulationClock::stop()
{
    update();
    running = 0;
}

void SimulationClock::start()
{
    running = 1;
    readComputerClock(referenceDate, referenceTime);
}

void SimulationClock::setRate(int newRate)
{
    if (newRate == rate)
        return;
    update();
    rate = newRate;
}

void SimulationClock::moveSite(double zone, double siteLongitude, int dst)
{
    displayOffset = static_cast<std::int32_t>((zone - timeZone) * 3600.0);
    longitude = siteLongitude;
    daylightSaving = dst;
}

void SimulationClock::set(const IDate& newDate, const ITime& newTime, double zone, double siteLongitude,
                          int dst)
{
    date = newDate.julianDate();
    time = newTime.asSeconds();
    timeZone = zone;
    longitude = siteLongitude;
    daylightSaving = dst;
    displayOffset = 0;
    if (running)
        readComputerClock(referenceDate, referenceTime);
}

void SimulationClock::localDateTime(IDate& shownDate, ITime& shownTime, int& dst)
{
    update();
    long long seconds = static_cast<long long>(time) + displayOffset;
    long long days = date;
    carryIntoDays(seconds, days);
    shownDate = IDate(static_cast<IDate::DayNumber>(days));
    shownTime = ITime(static_cast<long>(seconds));
    dst = daylightSaving;
}

double SimulationClock::universalHours() const
{
    return time / 3600.0 - timeZone - (daylightSaving ? 1 : 0);
}

double SimulationClock::julianDate()
{
    update();
    return (date - 0.5) + universalHours() / 24;
}

double SimulationClock::computeSiderealTime()
{
    update();
    double j0 = date - 0.5;
    double u = universalHours();
    while (u >= 24) {
        u -= 24;
        j0 += 1;
    }
    while (u < 0) {
        u += 24;
        j0 -= 1;
    }
    const double t = (j0 - 2451545.0) / 36525.0;
    double g = (1.0775603e-8 * t + 1.0) * (2400.051336 * t) + 6.697374558;
    g = g - 24.0 * std::trunc(g / 24.0);
    double l = longitude / 15 + (u * 1.002737909 + g);
    while (l >= 24)
        l -= 24;
    while (l < 0)
        l += 24;
    // A tiny negative value plus 24 rounds to 24.0, which is 0 h.
    if (l >= 24)
        l = 0.0;
    lastSiderealTime = l;
    return l;
}

double SimulationClock::siderealTime()
{
    return computeSiderealTime();
}
