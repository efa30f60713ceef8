#pragma once
// A time of day in whole seconds, 0-86399.
#include <compare>

class ITime {
  public:
    // The computer's local time now (read through the local clock, see local_clock.hpp).
    ITime();
    explicit ITime(long secondsOfDay) : seconds_(secondsOfDay) {}
    ITime(int hours, int minutes, int seconds = 0) : seconds_(hours * 3600L + minutes * 60L + seconds) {}

    static ITime now();

    long asSeconds() const { return seconds_; }
    int hours() const { return static_cast<int>(seconds_ / 3600); }
    int minutes() const { return static_cast<int>(seconds_ / 60 % 60); }
    int seconds() const { return static_cast<int>(seconds_ % 60); }
    auto operator<=>(const ITime&) const = default;

  private:
    long seconds_ = 0;
};
