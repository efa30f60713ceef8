#pragma once
// The chart's date and time text: "2024/03/05 " followed by "21:07" (24-hour) or "09:07 PM" (12-hour).
#include "platform/idate.hpp"
#include "platform/istring.hpp"
#include "platform/itime.hpp"

namespace chart {

enum class HourStyle { twentyFourHour, twelveHour };
// The status line drops the 12-hour time's leading zero; the printed page keeps it.
enum class LeadingZero { drop, keep };

IString timeText(const IDate& date, const ITime& time, HourStyle style, LeadingZero zero);

} // namespace chart
