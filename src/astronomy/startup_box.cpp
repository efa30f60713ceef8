/*
 * Turns a message id into text from the resource library and holds the caller until the box is
 * done.
 */
#include "astronomy/startup_box.hpp"

#include "platform/icurrent_thread.hpp"
#include "platform/imessagebox.hpp"
#include "platform/iresource.hpp"
#include "platform/iwindow.hpp"
#include "resources/resource_ids.hpp"

namespace astronomy {

void showStartupError(unsigned long messageId)
{
    // Has to come before the desktop window and the box are used.
    ICurrentThread::initializeGUI(30);
    IResourceLibrary resources;
    IMessageBox box(IWindow::desktopWindow());
    box.setTitle(resources.loadString(resources::string_id::productName));
    box.show(resources.loadString(messageId),
             IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
}

} // namespace astronomy
