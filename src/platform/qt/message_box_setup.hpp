#pragma once
// How a message box's style and texts become a Qt box, apart from showing it.
#include "platform/imessagebox.hpp"

class QMessageBox;

namespace platform {

// Title and text (code page 850), buttons, default button and icon from the style bits.
void setUpMessageBox(QMessageBox& box, const IString& title, const IString& text, unsigned long style);
// The answer for the button that closed the box (a QMessageBox::StandardButton).
IMessageBox::Response messageBoxResponse(int button);

} // namespace platform
