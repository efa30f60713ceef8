#pragma once
// Private to the platform layer: the queue that carries work from any thread to the user-interface thread.
//
// What is handed over travels through a queue of our own under a std::mutex. Another thread wakes the
// user-interface thread through an eventfd, watched there by a socket notifier, and never calls into Qt:
// thread checkers, which do not see the synchronisation inside Qt, thus see every hand-over whole. Only the
// user-interface thread posts Qt events, the wake-ups for what it queues itself and the paints.
#include "platform/iwindow_handle.hpp"

#include <functional>

namespace platform::cross_thread {

using Task = std::function<void()>;

// Whether there is a queue at all (there is none before the application object exists, nor after).
bool available();

// Whether the caller runs on the application object's thread, without asking Qt; any thread.
bool onUserInterfaceThread();

// Runs `task` on the user-interface thread, after what was queued before it; any thread. False when
// there is no queue.
bool enqueue(Task task);

// User-interface thread: a WM_PAINT for `target`, once the other queued messages are handled. False on
// another thread, or when there is no queue.
bool schedulePaint(IWindowHandle target);

} // namespace platform::cross_thread
