/*
 * Ties one window timer to the handler's lifetime and turns its messages into tick calls. The
 * running flag follows start and stop, so setInterval and the destructor know whether there is a
 * timer to touch. Messages of other kinds or other timers are reported as not handled.
 */
#include "chart/timer_handler.hpp"

#include "platform/iwindow.hpp"

TimerEvent::~TimerEvent() = default;

TimerHandler::TimerHandler(const IWindowHandle& window, unsigned long timerId, unsigned long interval,
                           int start)
    : running(start), window(window), timerId(timerId), interval(interval)
{
    if (start != 0)
        this->start();
}

TimerHandler::~TimerHandler()
{
    if (running != 0)
        stop();
}

void TimerHandler::start()
{
    running = 1;
    IWindow::startTimer(window, timerId, interval);
}

void TimerHandler::setInterval(unsigned long newInterval)
{
    interval = newInterval;
    // Starting a running timer again re-arms it.
    if (running != 0)
        IWindow::startTimer(window, timerId, interval);
}

void TimerHandler::stop()
{
    running = 0;
    IWindow::stopTimer(window, timerId);
}

bool TimerHandler::tick(TimerEvent&)
{
    return false;
}

bool TimerHandler::dispatchHandlerEvent(IEvent& event)
{
    if (event.eventId() != WM_TIMER)
        return false;
    TimerEvent timerEvent(event);
    // Messages carry 16-bit timer ids.
    if (timerEvent.timerId() != (timerId & 0xFFFF))
        return false;
    bool handled = tick(timerEvent);
    // The result is written only for a handled tick; otherwise this method leaves the event's
    // result alone.
    if (handled)
        event.setResult(0);
    return handled;
}
