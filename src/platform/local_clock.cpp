/*
 * Answers the local date and time from whichever source is installed, with the system clock
 * standing in while the pointer is null. Installing a source only swaps an atomic pointer, so the
 * source must stay alive for as long as anyone may still read through it. The hand-set clock
 * remembers the source it replaced, so nested ones must be destroyed in reverse order of
 * construction.
 */
#include "platform/local_clock.hpp"

#include "platform/idate.hpp"

#include <atomic>
#include <ctime>

namespace platform {
namespace {

class SystemClockSource : public LocalClockSource {
  public:
    long today() override
    {
        std::tm t = now();
        // tm_mon counts from 0 and tm_year from 1900: for 1 March 2024 they hold 2 and 124, which
        // gives IDate(3, 1, 2024).
        return IDate(t.tm_mon + 1, t.tm_mday, t.tm_year + 1900).julianDate();
    }

    long secondsOfDay() override
    {
        std::tm t = now();
        long s = t.tm_hour * 3600L + t.tm_min * 60L + t.tm_sec;
        // A leap second (tm_sec 60) must not leave the day's range.
        return s > 86399 ? 86399 : s;
    }

  private:
    static std::tm now()
    {
        std::time_t seconds = std::time(nullptr);
        std::tm local{};
        // Fills the caller's own struct; localtime's shared buffer could be overwritten by another
        // thread's reading.
        localtime_r(&seconds, &local);
        return local;
    }
};

SystemClockSource systemSource;
// The paint and print threads may read the clock while a test swaps the source.
std::atomic<LocalClockSource*> installed{nullptr};

} // namespace

void setLocalClockSource(LocalClockSource* source)
{
    installed.store(source);
}

LocalClockSource& localClockSource()
{
    LocalClockSource* source = installed.load();
    return source ? *source : systemSource;
}

TestClockSource::TestClockSource(long dayNumber, long secondsOfDay)
    : day_(dayNumber), seconds_(secondsOfDay), previous_(installed.load())
{
    setLocalClockSource(this);
}

TestClockSource::~TestClockSource()
{
    setLocalClockSource(previous_);
}

long TestClockSource::today()
{
    long day;
    {
        std::lock_guard lock(mutex_);
        day = day_;
    }
    // The value is copied before the hook runs, so a hook that changes the clock affects only
    // later readings.
    afterReading();
    return day;
}

long TestClockSource::secondsOfDay()
{
    long seconds;
    {
        std::lock_guard lock(mutex_);
        seconds = seconds_;
    }
    afterReading();
    return seconds;
}

void TestClockSource::set(long dayNumber, long secondsOfDay)
{
    std::lock_guard lock(mutex_);
    day_ = dayNumber;
    seconds_ = secondsOfDay;
}

void TestClockSource::advance(long seconds)
{
    std::lock_guard lock(mutex_);
    long total = seconds_ + seconds;
    long days = total / 86400;
    total %= 86400;
    // Division truncates towards zero, so going back over midnight leaves a negative remainder.
    // From 10 seconds, advance(-20) gives total -10 and days 0; the correction makes that 86390 on
    // the day before.
    if (total < 0) {
        total += 86400;
        --days;
    }
    day_ += days;
    seconds_ = total;
}

void TestClockSource::setAfterReading(std::function<void()> hook)
{
    std::lock_guard lock(mutex_);
    afterReading_ = std::move(hook);
}

void TestClockSource::afterReading()
{
    // Called on a copy after unlocking, so that the hook may itself call set or advance: the mutex
    // is not recursive.
    std::function<void()> hook;
    {
        std::lock_guard lock(mutex_);
        hook = afterReading_;
    }
    if (hook)
        hook();
}

} // namespace platform
