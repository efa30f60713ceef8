/*
 * Builds the Qt push button of a dialog template and gives the program a handle on it. The factory
 * ties the clicked signal to a command or a help request, so mouse, keyboard and click() all end
 * in that one handler. The handle keeps no state of its own: its methods look the widget up on
 * each call.
 */
#include "platform/ipush_button.hpp"

#include "platform/ihelp_window.hpp"
#include "platform/qt/control_factory.hpp"
#include "platform/qt/dialog.hpp"
#include "platform/qt/text.hpp"

#include <QPushButton>

namespace platform {

std::unique_ptr<WindowCore> makeTemplatePushButton(IWindow* dialog, const resources::DialogControl& control,
                                                   const IRectangle& rectangle)
{
    return makeControl<DialogButton<QPushButton>>(
        dialog, rectangle, [&](QPushButton& button, WindowCore& core) {
            button.setText(toQString(control.text));
            button.setFont(templateFont(control.font, widgetOf(dialog)->font()));
            button.setFocusPolicy(focusPolicyFor(control));
            // Enter belongs to the dialog, which presses the default push button.
            button.setAutoDefault(false);
            core.letWidgetHandleMouse();
            const bool help = control.style & resources::helpButton;
            // The window is asked for at each click, while the choice between help and command is
            // fixed here from the template's style.
            QObject::connect(&button, &QPushButton::clicked, [&core, help] {
                IWindow* window = core.window();
                if (help)
                    IHelpWindow::helpRequested(window->owner());
                else
                    sendCommand(window);
            });
        });
}

} // namespace platform

IPushButton::IPushButton(unsigned long id, IWindow* dialog) : IControl(id, dialog) {}

IPushButton::~IPushButton() = default;

IPushButton& IPushButton::enableDefault()
{
    platform::setDefaultButton(owner(), platform::controlWidget<QPushButton>(this));
    return *this;
}

bool IPushButton::isDefault() const
{
    auto* button = platform::controlWidget<QPushButton>(this);
    return button && button->isDefault();
}

IPushButton& IPushButton::click()
{
    // Emits clicked before it returns, so the handler above has run by then; without a widget
    // nothing happens.
    if (auto* button = platform::controlWidget<QPushButton>(this); button && button->isEnabled())
        button->click();
    return *this;
}
