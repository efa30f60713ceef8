#include "app/dialogs/product_info_dialog.hpp"

namespace {
constexpr unsigned long productInfoTemplate = 124;
}

bool ProductInfoCommandHandler::command(ICommandEvent& event)
{
    // OK, Enter and Esc (command 2) alike; the dialog has no result.
    if (auto* frame = dynamic_cast<IFrameWindow*>(event.window()))
        frame->close();
    return true;
}

ProductInfoDialog::ProductInfoDialog(IWindow* owner) : CenteredDialog(productInfoTemplate, owner)
{
    commandHandler.handleEventsFor(this);
}

ProductInfoDialog::~ProductInfoDialog()
{
    commandHandler.stopHandlingEventsFor(this);
}
