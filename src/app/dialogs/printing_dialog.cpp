#include "app/dialogs/printing_dialog.hpp"

#include "app/resource_string.hpp"
#include "platform/ititle.hpp"
#include "resources/resource_ids.hpp"

namespace {

using namespace resources;

PrintingDialog* dialogOf(IEvent& event)
{
    return dynamic_cast<PrintingDialog*>(event.window());
}

} // namespace

PrintingDialog::PrintingDialog(IWindow* owner, PrintRequest* request)
    : CenteredDialog(window::printingDialog, owner)
{
    ITitle(this, resourceString(string_id::productName), resourceString(string_id::printingTitle));
    cancelButton = std::make_unique<IPushButton>(command::cancel, this);

    request->continueFlag = &continuePrinting;
    request->progressWindow = handle();
    // Handled once the caller's modal loop runs: the job starts with this dialog on the screen. The chart
    // takes no commands, so the command goes on to its owner, the main window.
    if (owner)
        owner->postEvent(WM_COMMAND, IEventData(command::startPrintJob), IEventData(request));

    commandHandler.handleEventsFor(this);
}

PrintingDialog::~PrintingDialog()
{
    commandHandler.stopHandlingEventsFor(this);
}

bool PrintingCommandHandler::command(ICommandEvent& event)
{
    PrintingDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    switch (event.commandId()) {
    case command::printJobEnded:
        dialog->close();
        return true;
    case command::cancel:
        // The dialog stays until the job has ended; the layers stop at their next test of the flag.
        dialog->continuePrinting.store(0);
        dialog->cancelButton->disable();
        return true;
    default:
        return false;
    }
}
