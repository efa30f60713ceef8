/*
 * Hands a template control's window core back and forth between its dialog and the object that
 * wraps it. While nothing wraps the control, the slot's holder owns the core. Constructing a
 * wrapper takes the core out and drops the holder; destroying the wrapper puts the core into a new
 * holder. The slot's window pointer follows whichever object has the core.
 */
#include "platform/icontrol.hpp"

#include "platform/icontrol_event.hpp"
#include "platform/iexception.hpp"
#include "platform/qt/dialog.hpp"
#include "platform/qt/window_core.hpp"

#include <string>

namespace {

// Moving a control's window between holder and wrapper leaves it shown or hidden as it was (attaching a
// window to its new object shows it with a visible parent).
bool explicitlyHidden(const QWidget* widget)
{
    // A child widget that was never shown also reports isHidden, so the attribute is needed to
    // tell a deliberate hide.
    return widget && widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void keepHidden(QWidget* widget, bool hidden)
{
    if (widget && hidden && !widget->isHidden())
        widget->hide();
}

} // namespace

std::unique_ptr<platform::WindowCore> IControl::takeTemplateControl(unsigned long id, IWindow* dialog)
{
    platform::DialogState* state = platform::dialogStateOf(dialog);
    if (state)
        for (platform::DialogControlSlot& slot : state->controls)
            if (slot.control->id == id && id != resources::unnamedControl && slot.holder) {
                // The core leaves the holder before the reset; otherwise it would be destroyed
                // along with the holder.
                std::unique_ptr<platform::WindowCore> core = std::move(slot.holder->core_);
                slot.hidden = explicitlyHidden(core ? core->widget() : nullptr);
                slot.holder.reset();
                // The null marks the slot that the constructor has to fill in.
                slot.window = nullptr;
                return core;
            }
    throw IInvalidParameter("No control " + std::to_string(id) + " to wrap in this dialog");
}

IControl::IControl(unsigned long id, IWindow* dialog)
    : IWindow(takeTemplateControl(id, dialog), id, dialog, dialog), wrapsTemplateControl_(true)
{
    // Not null here: takeTemplateControl ran first, in the base initializer, and throws when there
    // is no state.
    platform::DialogState* state = platform::dialogStateOf(dialog);
    for (platform::DialogControlSlot& slot : state->controls)
        if (slot.control->id == id && !slot.window) {
            slot.window = this;
            keepHidden(core().widget(), slot.hidden);
        }
}

IControl::IControl(std::unique_ptr<platform::WindowCore> core, unsigned long id, IWindow* parent,
                   IWindow* owner)
    : IWindow(std::move(core), id, parent, owner)
{
}

IControl::~IControl()
{
    if (!wrapsTemplateControl_)
        return;
    // The control stays with its dialog: a holder keeps it from now on.
    platform::DialogControlSlot* slot = platform::slotOf(this);
    if (!slot)
        return;
    // Read before the core is moved out, since core_ is empty afterwards.
    const bool hidden = explicitlyHidden(core_ ? core_->widget() : nullptr);
    slot->holder = platform::makeControlHolder(std::move(core_), id(), owner());
    slot->window = slot->holder.get();
    keepHidden(platform::widgetOf(slot->window), hidden);
}

bool IControl::deliver(IWindow* window, IEvent& event)
{
    return window->dispatch(event);
}

IControlEvent::~IControlEvent() = default;

IWindow* IControlEvent::controlWindow() const
{
    return IWindow::windowWithHandle(controlHandle());
}
