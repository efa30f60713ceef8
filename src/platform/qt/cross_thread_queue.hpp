#pragma once
// Private to the platform layer: the queue that carries work from any thread to the user-interface thread.
//
// What other threads hand over travels through a queue of our own under a std::mutex; Qt carries only
// wake-up events, which the queue never reads. That keeps every hand-over visible to thread checkers, which
// do not see the synchronisation inside Qt.
#include "platform/iwindow_handle.hpp"

#include <functional>

namespace platform::cross_thread {

using Task = std::function<void()>;

// Whether there is a queue at all (there is none before the application object exists).
bool available();

// Runs `task` on the user-interface thread, after what was queued before it; any thread. False when
// there is no queue.
bool enqueue(Task task);

// User-interface thread: a WM_PAINT for `target`, once the other queued messages are handled.
bool schedulePaint(IWindowHandle target);

} // namespace platform::cross_thread
