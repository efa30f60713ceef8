#pragma once
// The one seam through which the program reads the computer's local date and time.
// Tests install a source of their own so that no test has to sleep.

namespace platform {

class LocalClockSource {
public:
    virtual ~LocalClockSource() = default;
    // Today's local date as a Julian day number.
    virtual long today() = 0;
    // The local time of day in whole seconds, 0-86399.
    virtual long secondsOfDay() = 0;
};

// Installs `source` (not owned); nullptr restores the system clock.
void setLocalClockSource(LocalClockSource* source);
LocalClockSource& localClockSource();

} // namespace platform
