#pragma once
// The base of the program's dialogs: a frame from a dialog template, owned by the window that opens it,
// centred on that window and kept on the desktop. A derived dialog holds the wrappers of its controls as
// members: they go after its destructor has detached its handlers, and before this frame.
#include "platform/iframe_window.hpp"

class CenteredDialog : public IFrameWindow {
  public:
    CenteredDialog(unsigned long resourceId, IWindow* owner);
    ~CenteredDialog() override;
};

// Where a dialog of `size` goes: centred on the owner (`ownerPosition` on the desktop, `ownerSize`),
// then moved onto a desktop of `desktop` where it would stick out, left and bottom edges first.
IPoint centredPosition(const ISize& size, const IPoint& ownerPosition, const ISize& ownerSize,
                       const ISize& desktop);
