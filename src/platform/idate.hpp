#pragma once
// A calendar date held as its Julian day number (1 January 2000 is 2451545).
// Shown in the Gregorian calendar from 14 September 1752 on and in the Julian calendar before.
// Years are numbered astronomically (year 0 is 1 BC). The days 3-13 September 1752 do not exist:
// isValid rejects them, and daysInMonth(9, 1752) is 30, the number of its last day.
#include "platform/istring.hpp"

#include <compare>

class IDate {
  public:
    using DayNumber = long;

    // Today's local date (read through the local clock, see local_clock.hpp).
    IDate();
    explicit IDate(DayNumber julianDayNumber) : day_(julianDayNumber) {}
    // month 1-12; the caller checks the date with isValid first.
    IDate(int month, int dayOfMonth, int year);

    static IDate today();
    static bool isValid(int month, int dayOfMonth, int year);
    static int daysInMonth(int month, int year);
    // Full month name as strftime's "%B" gives it in the C locale ("January"); empty outside 1-12.
    static IString monthName(int month);

    DayNumber julianDate() const { return day_; }
    int monthOfYear() const;
    int dayOfMonth() const;
    int year() const;

    IDate operator+(long days) const { return IDate(day_ + days); }
    IDate operator-(long days) const { return IDate(day_ - days); }
    long operator-(const IDate& other) const { return day_ - other.day_; }
    auto operator<=>(const IDate&) const = default;

  private:
    DayNumber day_ = 0;
};
