#pragma once
// A handler for one window timer: it starts, re-arms and stops the timer and passes only the WM_TIMER
// messages of its own timer id to tick, which derived classes override.
#include "platform/ievent.hpp"
#include "platform/ihandler.hpp"
#include "platform/iwindow_handle.hpp"

// The view of a WM_TIMER message that tick gets.
class TimerEvent : public IEvent {
  public:
    explicit TimerEvent(const IEvent& event) : IEvent(event) {}
    ~TimerEvent() override;
    // The low 16 bits of parameter 1.
    unsigned long timerId() const { return parameter1().number1(); }
};

class TimerHandler : public IHandler {
  public:
    // Attaching the handler to `window` is the owner's business; a non-zero `start` starts the timer.
    TimerHandler(const IWindowHandle& window, unsigned long timerId, unsigned long interval, int start);
    ~TimerHandler() override;

    void start();
    // Records the interval; a running timer is re-armed with it at once, so its next tick comes one full
    // new interval later.
    void setInterval(unsigned long interval);
    void stop();
    bool isRunning() const { return running != 0; }

  protected:
    bool dispatchHandlerEvent(IEvent& event) override;
    // Answers whether the tick was handled; this version does not handle it.
    virtual bool tick(TimerEvent& event);

  private:
    int running;
    IWindowHandle window;
    unsigned long timerId;  // only its low 16 bits can match a message
    unsigned long interval; // milliseconds
};
