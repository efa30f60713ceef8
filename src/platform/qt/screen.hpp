#pragma once
// Private to the platform layer: the screen as Qt sees it.
#include "platform/ipresentation_space.hpp"

#include <QRect>

namespace platform {

// Whether the caller runs on the thread of the application object (the user-interface thread).
bool isUserInterfaceThread();

// The primary screen's geometry in Qt's coordinates (empty without a GUI application).
QRect desktopGeometry();

// The display's capabilities, as the windows' presentation spaces answer them.
IDeviceCaps queryScreenCaps();

} // namespace platform
