#include "platform/icanvas.hpp"

#include "platform/qt_bridge.hpp"

namespace {

using CanvasWidget = platform::Bridged<QWidget>;

std::unique_ptr<platform::WindowCore> makeCanvas(IWindow* parent, const IRectangle& initial)
{
    auto* widget =
        new CanvasWidget(platform::widgetOf(parent == IWindow::desktopWindow() ? nullptr : parent));
    widget->setFocusPolicy(Qt::ClickFocus);
    auto core = std::make_unique<platform::WindowCore>(widget);
    if (!initial.isEmpty()) {
        const int parentHeight = widget->parentWidget() ? widget->parentWidget()->height() : 0;
        widget->setGeometry(platform::toQtRect(initial, parentHeight));
        core->setCachedSize(initial.size());
    }
    return core;
}

} // namespace

ICanvas::ICanvas(unsigned long windowId, IWindow* parent, IWindow* owner, const IRectangle& initial)
    : IWindow(makeCanvas(parent, initial), windowId, parent, owner)
{
    // Like a child made with the visible style: it shows with its parent, or at once when the parent
    // is already on the screen.
    QWidget* widget = platform::widgetOf(this);
    if (widget->parentWidget() && widget->parentWidget()->isVisible())
        widget->show();
}

ICanvas::~ICanvas() = default;
