/*
 * Takes the current time of day from the local clock source.
 */
#include "platform/itime.hpp"

#include "platform/local_clock.hpp"

ITime::ITime() : seconds_(platform::localClockSource().secondsOfDay()) {}

ITime ITime::now()
{
    return ITime();
}
