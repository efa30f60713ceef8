/*
 * Builds the radio buttons of a dialog template and lets the program read and set them. Qt's own
 * exclusivity is off, so the click handler does the work of keeping an automatic group to one
 * selection.
 */
#include "platform/iradio_button.hpp"

#include "platform/icontrol_event.hpp"
#include "platform/qt/control_factory.hpp"
#include "platform/qt/dialog.hpp"
#include "platform/qt/text.hpp"

#include <QRadioButton>

namespace platform {

std::unique_ptr<WindowCore> makeTemplateRadioButton(IWindow* dialog, const resources::DialogControl& control,
                                                    const IRectangle& rectangle)
{
    return makeControl<DialogButton<QRadioButton>>(
        dialog, rectangle, [&](QRadioButton& button, WindowCore& core) {
            button.setText(toQString(control.text));
            button.setFont(templateFont(control.font, widgetOf(dialog)->font()));
            button.setFocusPolicy(focusPolicyFor(control));
            // The group is the template's; select and deselect may leave none of it selected.
            button.setAutoExclusive(false);
            core.letWidgetHandleMouse();
            const bool automatic = control.style & resources::automatic;
            // Qt has already toggled the button, and `checked` is its new state. An automatic
            // button is set again, since a second click would have cleared it; any other gets its
            // old state back (was unselected: `checked` is true, false is set).
            QObject::connect(&button, &QRadioButton::clicked, [&core, &button, automatic](bool checked) {
                if (automatic) {
                    button.setChecked(true);
                    // Every button listed is cleared, so the list must not hold the clicked one.
                    // setChecked does not emit clicked, so this handler is not entered again.
                    for (IWindow* other : groupRadioButtons(core.window()))
                        if (auto* otherButton = controlWidget<QRadioButton>(other))
                            otherButton->setChecked(false);
                } else {
                    button.setChecked(!checked);
                }
                notifyDialog(core.window(), CN_SELECT);
            });
        });
}

} // namespace platform

IRadioButton::IRadioButton(unsigned long id, IWindow* dialog) : IControl(id, dialog) {}

IRadioButton::~IRadioButton() = default;

IRadioButton& IRadioButton::select(bool selected)
{
    if (auto* button = platform::controlWidget<QRadioButton>(this))
        button->setChecked(selected);
    return *this;
}

bool IRadioButton::isSelected() const
{
    auto* button = platform::controlWidget<QRadioButton>(this);
    return button && button->isChecked();
}
