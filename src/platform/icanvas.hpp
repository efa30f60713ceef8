#pragma once
// A plain child window to draw in. It has no default painting of its own: what it shows is what its
// presentation spaces have drawn (a new canvas shows its parent's background colour).
#include "platform/iwindow.hpp"

class ICanvas : public IWindow {
  public:
    // A canvas child of `parent`, owned by `owner` (where its unhandled commands go), placed at
    // `initial` in the parent's coordinates (an empty rectangle for one that its parent lays out).
    ICanvas(unsigned long windowId, IWindow* parent, IWindow* owner,
            const IRectangle& initial = IRectangle());
    ~ICanvas() override;
};
