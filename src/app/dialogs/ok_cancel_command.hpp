#pragma once
// The OK and Cancel push buttons of a dialog that reports its result through a flag.
#include "platform/ievent.hpp"
#include "resources/resource_ids.hpp"

// OK (command 1) runs the dialog's `ok`; Cancel (command 2, also Esc) clears `flag` and closes the dialog.
// Other commands, and events of other windows, are left to the next handler.
template <class Dialog> bool okOrCancelCommand(ICommandEvent& event, void (Dialog::*ok)(), int Dialog::*flag)
{
    auto* dialog = dynamic_cast<Dialog*>(event.window());
    if (!dialog)
        return false;
    switch (event.commandId()) {
    case resources::command::ok:
        (dialog->*ok)();
        return true;
    case resources::command::cancel:
        dialog->*flag = 0;
        dialog->close();
        return true;
    default:
        return false;
    }
}
