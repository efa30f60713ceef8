#include "astronomy/startup_box.hpp"

#include "platform/icurrent_thread.hpp"
#include "platform/imessagebox.hpp"
#include "platform/iresource.hpp"
#include "platform/iwindow.hpp"

namespace astronomy {

void showStartupError(unsigned long messageId)
{
    constexpr unsigned long productNameId = 1000;
    ICurrentThread::initializeGUI(30);
    IResourceLibrary resources;
    IMessageBox box(IWindow::desktopWindow());
    box.setTitle(resources.loadString(productNameId));
    box.show(resources.loadString(messageId),
             IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
}

} // namespace astronomy
