#pragma once
// Private to the platform layer: the active window as it was when a button went down.
//
// A window manager activates a frame on a press and only then lets the press through, so by the time
// the press arrives the frame is active already. The press made the frame active when it happened at
// or before the latest change of the active window (X server times); while such a press is dispatched,
// IWindow::activeWindow answers the window that was active before that change.
#include "platform/iwindow_handle.hpp"

#include <cstdint>
#include <optional>

namespace platform::activation {

// Follows the changes of the active window from now on; user-interface thread, once is enough.
void follow();

// The window active when a press at server time `pressTime` was made, when that differs from the
// active window now (a null handle: none of the program's windows); nothing otherwise.
std::optional<IWindowHandle> activeAtPress(std::uint32_t pressTime);

// While it lives, activeWindow answers `active` (when given).
class PressScope {
  public:
    explicit PressScope(std::optional<IWindowHandle> active);
    ~PressScope();
    PressScope(const PressScope&) = delete;
    PressScope& operator=(const PressScope&) = delete;

  private:
    std::optional<IWindowHandle> saved_;
};

// The active window that PressScope puts in place, if any.
const std::optional<IWindowHandle>& activeOverride();

} // namespace platform::activation
