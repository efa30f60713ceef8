#include "chart/time_text.hpp"

#include <cstdio>

namespace chart {

// Formatted by hand rather than with strftime: the program runs under the user's locale, which may have
// no AM and PM or other words for them.
IString timeText(const IDate& date, const ITime& time, HourStyle style, LeadingZero zero)
{
    char text[64];
    int length = std::snprintf(text, sizeof text, "%04d/%02d/%02d ", date.year(), date.monthOfYear(),
                               date.dayOfMonth());
    IString result(text, static_cast<std::size_t>(length));

    const int hours = time.hours();
    if (style == HourStyle::twentyFourHour) {
        length = std::snprintf(text, sizeof text, "%02d:%02d", hours, time.minutes());
    } else {
        const int hour12 = hours % 12 == 0 ? 12 : hours % 12;
        length = std::snprintf(text, sizeof text, "%02d:%02d %s", hour12, time.minutes(),
                               hours < 12 ? "AM" : "PM");
    }
    IString clock(text, static_cast<std::size_t>(length));
    if (style == HourStyle::twelveHour && zero == LeadingZero::drop)
        clock.erase(0, clock.find_first_not_of('0'));
    return result + clock;
}

} // namespace chart
