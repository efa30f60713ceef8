/*
 * Builds the check box of a dialog template and gives programs access to its state. A user's click
 * reaches the dialog as CN_SELECT, while select and isSelected work directly on the Qt widget.
 */
#include "platform/icheck_box.hpp"

#include "platform/icontrol_event.hpp"
#include "platform/qt/control_factory.hpp"
#include "platform/qt/dialog.hpp"
#include "platform/qt/text.hpp"

#include <QCheckBox>

namespace platform {

std::unique_ptr<WindowCore> makeTemplateCheckBox(IWindow* dialog, const resources::DialogControl& control,
                                                 const IRectangle& rectangle)
{
    return makeControl<DialogButton<QCheckBox>>(dialog, rectangle, [&](QCheckBox& box, WindowCore& core) {
        box.setText(toQString(control.text));
        box.setFont(templateFont(control.font, widgetOf(dialog)->font()));
        box.setFocusPolicy(focusPolicyFor(control));
        core.letWidgetHandleMouse();
        const bool automatic = control.style & resources::automatic;
        // Qt has already toggled the box when clicked arrives, so a box that is not automatic is
        // set back before the dialog is told. A handler that asks isSelected then reads the state
        // from before the click.
        QObject::connect(&box, &QCheckBox::clicked, [&core, &box, automatic](bool checked) {
            // One that is not automatic leaves its state to the program.
            if (!automatic)
                box.setChecked(!checked);
            notifyDialog(core.window(), CN_SELECT);
        });
    });
}

} // namespace platform

ICheckBox::ICheckBox(unsigned long id, IWindow* dialog) : IControl(id, dialog) {}

ICheckBox::~ICheckBox() = default;

ICheckBox& ICheckBox::select(bool checked)
{
    // setChecked does not emit clicked, so a change made here sends no CN_SELECT and a handler may
    // call it without looping.
    if (auto* box = platform::controlWidget<QCheckBox>(this))
        box->setChecked(checked);
    return *this;
}

bool ICheckBox::isSelected() const
{
    auto* box = platform::controlWidget<QCheckBox>(this);
    return box && box->isChecked();
}
