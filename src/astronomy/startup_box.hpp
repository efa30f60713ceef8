#pragma once
// The error box of the start-up readers, raised before any window exists.

namespace astronomy {

// Shows string `messageId` in a box owned by the desktop and titled with the product name (OK, error icon,
// moveable), after making the thread ready for the user interface. Returns when the user has closed it.
void showStartupError(unsigned long messageId);

} // namespace astronomy
