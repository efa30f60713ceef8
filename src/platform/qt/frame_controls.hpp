#pragma once
// Private to the platform layer: the frame's own controls, which the frame lays out around its client
// and extensions: the menu bar across the top, the vertical scroll bar right of the client, the
// horizontal scroll bar below it. They count in IFrameWindow::frameRectFor like the title bar.
#include "platform/iframe_window.hpp"

class QWidget;

namespace platform {

enum class FrameControl { menuBar, verticalScrollBar, horizontalScrollBar };

// Makes `widget` a child of the frame's widget and lays it out as that control; nullptr takes the
// control out of the layout (the widget itself is left alone).
void setFrameControl(IFrameWindow* frame, FrameControl control, QWidget* widget);
QWidget* frameControl(const IFrameWindow* frame, FrameControl control);

// Turns the accelerator table `tableId` of the resources into keys of the frame's window: each posts
// its command (or system command) to the frame. Defined with the accelerator support.
void installAccelerators(IFrameWindow* frame, unsigned long tableId);

} // namespace platform
