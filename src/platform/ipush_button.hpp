#pragma once
// A push button of a dialog. Pressing it (click, Space, or Enter while it is the default push button or
// has the focus) sends its id as a command to the dialog; a help button instead shows the help panel of
// the dialog (see IHelpWindow::helpRequested).
#include "platform/icontrol.hpp"

class IPushButton : public IControl {
  public:
    IPushButton(unsigned long id, IWindow* dialog);
    ~IPushButton() override;

    // Makes this the dialog's default push button, the one Enter presses; the former one stops being it.
    IPushButton& enableDefault();
    bool isDefault() const;
    // As if the user had pressed it: the command is sent to the dialog at once. Nothing for a disabled
    // button.
    IPushButton& click();
};
