#pragma once
// Private to the platform layer: Qt's keys and mouse buttons as the messages name them.
#include "platform/ievent.hpp"

#include <Qt>

namespace platform {

// The virtual key of a Qt key code (noVirtualKey for a key that has none).
IKeyboardEvent::VirtualKey virtualKeyFor(int key);

// Button 1 (left), 2 (right) or 3 (middle); 0 for any other.
int buttonIndex(Qt::MouseButton button);

} // namespace platform
