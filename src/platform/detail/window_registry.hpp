#pragma once
// Private to the platform layer: every live window by its handle. Safe from any thread. Handles are never
// given out twice, so a handle outlives its window without ever naming another one.
#include "platform/iwindow_handle.hpp"

#include <functional>

class IWindow;

namespace platform::window_registry {

// A new handle for `window`.
IWindowHandle add(IWindow* window);
// Forgets `handle`, then shows each window still registered to `eachRemaining` (under the registry's lock:
// it must not call back here).
void remove(const IWindowHandle& handle, const std::function<void(IWindow*)>& eachRemaining);
// The window with that handle, or nullptr.
IWindow* find(const IWindowHandle& handle);
bool contains(const IWindowHandle& handle);

} // namespace platform::window_registry
