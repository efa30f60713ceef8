#pragma once
// The one seam through which the program reads the computer's local date and time.
// Tests install a source of their own so that no test has to sleep.
#include <functional>
#include <mutex>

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

// A clock that a test sets by hand. It installs itself while it lives and puts the
// previous source back when it is destroyed. Safe to read from any thread.
class TestClockSource : public LocalClockSource {
  public:
    TestClockSource(long dayNumber, long secondsOfDay);
    ~TestClockSource() override;
    TestClockSource(const TestClockSource&) = delete;
    TestClockSource& operator=(const TestClockSource&) = delete;

    long today() override;
    long secondsOfDay() override;

    void set(long dayNumber, long secondsOfDay);
    // Moves the clock by `seconds` (either sign), carrying whole days into the date.
    void advance(long seconds);
    // Called after every reading (outside the clock's lock), for example to let the day
    // change between a caller's date and time readings. An empty function removes it.
    void setAfterReading(std::function<void()> hook);

  private:
    void afterReading();

    std::mutex mutex_;
    long day_;
    long seconds_;
    std::function<void()> afterReading_;
    LocalClockSource* previous_;
};

} // namespace platform
