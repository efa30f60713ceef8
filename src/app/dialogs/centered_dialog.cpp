#include "app/dialogs/centered_dialog.hpp"

IPoint centredPosition(const ISize& size, const IPoint& ownerPosition, const ISize& ownerSize,
                       const ISize& desktop)
{
    // Integer halves truncate toward zero.
    int x = ownerPosition.x + (ownerSize.width - size.width) / 2;
    int y = ownerPosition.y + (ownerSize.height - size.height) / 2;
    if (x < 0)
        x = 0;
    else if (x + size.width > desktop.width)
        x = desktop.width - size.width;
    if (y < 0)
        y = 0;
    else if (y + size.height > desktop.height)
        y = desktop.height - size.height;
    return IPoint(x, y);
}

CenteredDialog::CenteredDialog(unsigned long resourceId, IWindow* owner) : IFrameWindow(resourceId, owner)
{
    IPoint ownerPosition;
    ISize ownerSize;
    if (owner) {
        ownerSize = owner->size();
        // A frame's position is on the desktop already. Any other window's (the chart's, a client of the
        // main frame) is in the window that holds it: its place on the desktop is where its corner lies.
        ownerPosition = dynamic_cast<IFrameWindow*>(owner)
                            ? owner->position()
                            : IWindow::mapPoint(IPoint(0, 0), owner->handle(), desktopWindow()->handle());
    }
    moveTo(centredPosition(size(), ownerPosition, ownerSize, desktopWindow()->size()));
    show();
}

CenteredDialog::~CenteredDialog() = default;
