/*
 * Makes a canvas from a plain QWidget that takes the keyboard focus on a mouse click but not
 * through Tab.
 */
#include "platform/icanvas.hpp"

#include "platform/qt/control_factory.hpp"

namespace {

void setUpCanvas(QWidget& widget, platform::WindowCore&)
{
    widget.setFocusPolicy(Qt::ClickFocus);
}

} // namespace

ICanvas::ICanvas(unsigned long windowId, IWindow* parent, IWindow* owner, const IRectangle& initial)
    : IWindow(platform::makeControl<QWidget>(parent, initial, setUpCanvas), windowId, parent, owner)
{
}

ICanvas::~ICanvas() = default;
