#pragma once
// The sky time: a simulated local date and time that runs from the computer clock at a rate factor.
// The clock never counts ticks; every query reads the computer clock and advances the simulated time
// by the elapsed computer time times the rate.
#include "platform/idate.hpp"
#include "platform/itime.hpp"

#include <cstdint>

class SimulationClock {
  public:
    // Starts running at rate 1 from the computer's local date and time, taken as local time at
    // `zone` (hours, east positive) with the daylight-saving flag.
    SimulationClock(double zone, double siteLongitude, int dst);

    // Brings the clock up to date, then freezes it.
    void stop();
    // Runs again from a new computer-clock reading: the stopped span is skipped.
    void start();
    // A new rate takes effect after an update at the old one; the same rate does nothing.
    void setRate(int newRate);
    void update();
    // Keeps the instant for a new time zone (the shown time moves) and takes the new longitude
    // and daylight-saving flag (the instant moves by the hour, the shown time stays).
    void moveSite(double zone, double siteLongitude, int dst);
    void set(const IDate& newDate, const ITime& newTime, double zone, double siteLongitude, int dst);

    // The local date and time as shown to the user: after a site move, in the new site's time zone.
    void localDateTime(IDate& shownDate, ITime& shownTime, int& dst);
    double julianDate();
    double computeSiderealTime();
    // Local sidereal time in hours, 0 <= L < 24.
    double siderealTime();

  private:
    static void readComputerClock(IDate::DayNumber& day, long& seconds);
    double universalHours() const;

    IDate::DayNumber date;
    long time;
    IDate::DayNumber referenceDate;
    long referenceTime;
    std::int32_t displayOffset = 0;
    double timeZone;
    double longitude;
    int daylightSaving;
    int running = 1;
    double lastSiderealTime = 0.0;
    std::int32_t rate = 1;
};
