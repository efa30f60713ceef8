#pragma once
// The handle of a window: a small value that names a window without pointing at it.
//
// A handle stays valid to hold after its window is gone: it is never given to another window, and
// messages posted or sent to it are dropped. That makes a handle the safe way for another thread, or an
// object that may outlive the window, to reach it.
#include "platform/ievent_data.hpp"

class IWindow;

class IWindowHandle {
  public:
    using Value = unsigned long;

    constexpr IWindowHandle() = default;
    constexpr explicit IWindowHandle(Value value) : value_(value) {}

    constexpr Value asUnsigned() const { return value_; }
    // Whether the handle names a window at all (0 names none); not whether that window still exists.
    constexpr bool isValid() const { return value_ != 0; }
    constexpr bool operator==(const IWindowHandle&) const = default;

    // Queues a message for the window; safe from any thread. The message is handled later on the
    // user-interface thread, in the order posted; a window that is gone by then drops it.
    // Returns false when the handle names no window at the time of the call.
    bool postEvent(unsigned long eventId, const IEventParameter1& parameter1 = 0,
                   const IEventParameter2& parameter2 = 0) const;

    // Handles the message at once and returns its result (0 when the window does not exist).
    // On another thread the caller waits until the user-interface thread has handled it.
    IEventResult sendEvent(unsigned long eventId, const IEventParameter1& parameter1 = 0,
                           const IEventParameter2& parameter2 = 0) const;

  private:
    Value value_ = 0;
};
