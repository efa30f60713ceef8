#pragma once
// Private to the platform layer: what only the X window manager can tell, asked over a connection of
// our own (Qt's connection delivers its events to Qt alone). User-interface thread only. On any other
// platform, or when the X server cannot be reached, nothing is known.
#include <QMargins>
#include <chrono>
#include <cstdint>
#include <optional>

namespace platform::window_manager {

// The borders and title bar that the window manager puts around the native window `window` (created,
// not necessarily shown): zero margins when no window manager runs, nothing when it does not answer
// within `timeout`.
std::optional<QMargins> frameExtents(unsigned long window,
                                     std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));

// The X server's time now, in its milliseconds (a 32-bit count that wraps), or nothing.
std::optional<std::uint32_t> serverTime();

// Whether server time `a` lies at or before `b`, across a wrap.
constexpr bool notLaterThan(std::uint32_t a, std::uint32_t b)
{
    return static_cast<std::int32_t>(a - b) <= 0;
}

} // namespace platform::window_manager
