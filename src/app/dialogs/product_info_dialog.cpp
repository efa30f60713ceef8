#include "app/dialogs/product_info_dialog.hpp"

#include "resources/resource_ids.hpp"

bool ProductInfoCommandHandler::command(ICommandEvent& event)
{
    // OK, Enter and Esc (command 2) alike; the dialog has no result.
    if (auto* frame = dynamic_cast<IFrameWindow*>(event.window()))
        frame->close();
    return true;
}

ProductInfoDialog::ProductInfoDialog(IWindow* owner)
    : CenteredDialog(resources::window::productInformation, owner)
{
    commandHandler.handleEventsFor(this);
}

ProductInfoDialog::~ProductInfoDialog()
{
    commandHandler.stopHandlingEventsFor(this);
}
