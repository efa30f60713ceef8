/*
 * Supplies the steps of makeControl that do not depend on the widget class, and carries a
 * control's notifications to its owner as WM_CONTROL messages, handled before notifyOwner returns.
 */
#include "platform/qt/control_factory.hpp"

#include "platform/qt/coordinates.hpp"

namespace platform {

QWidget* parentWidgetFor(IWindow* parent)
{
    return parent == IWindow::desktopWindow() ? nullptr : widgetOf(parent);
}

void placeControl(WindowCore& core, const IRectangle& initial)
{
    QWidget* widget = core.widget();
    if (!initial.isEmpty()) {
        placeChild(widget, initial);
        core.setCachedSize(initial.size());
    }
    // Comes after the placing, so that the control has its geometry by the time it shows.
    core.showWithParentOnAttach();
}

IEventResult notifyOwner(const IWindow* control, std::uint16_t code)
{
    return control ? notifyOwner(control, code, IEventParameter2(control->handle().asUnsigned()))
                   : IEventResult();
}

IEventResult notifyOwner(const IWindow* control, std::uint16_t code, const IEventParameter2& parameter2)
{
    if (!control || !control->owner())
        return IEventResult();
    // Only the low 16 bits of the id travel: 65537 would arrive as 1.
    return control->owner()->sendEvent(
        WM_CONTROL, IEventParameter1(static_cast<std::uint16_t>(control->id()), code), parameter2);
}

} // namespace platform
