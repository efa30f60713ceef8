// Entry point of the planetarium: builds the long-lived objects in order, runs the message loop and
// takes everything down again in reverse order.
#include "app/command_line.hpp"
#include "app/main_window.hpp"
#include "app/resource_string.hpp"
#include "astronomy/city_list.hpp"
#include "astronomy/star_database.hpp"
#include "platform/iapplication.hpp"
#include "platform/iexception.hpp"
#include "platform/ihelp_window.hpp"
#include "platform/imessagebox.hpp"
#include "resources/resource_ids.hpp"
#include "settings/settings.hpp"

namespace {

using namespace resources;

constexpr unsigned long mainResourceId = mainWindowId;
constexpr unsigned long helpTableId = mainWindowId;

} // namespace

int main(int argc, char** argv)
{
    // The application object first, so that a handler's exception ends the message loop cleanly.
    IApplication& application = IApplication::current();

    // Ends the process with exit code 1, after its box, when the file cannot be used.
    StarDatabase starDatabase;
    CityList cityList;
    int helpAvailable = 1;
    Settings settings;
    settings.load();
    parseCommandLine(argc, argv, settings);

    IString title = resourceString(string_id::productName);
    MainWindow mainWindow(title, mainResourceId, &cityList, &starDatabase, &settings);
    IHelpWindow helpWindow(helpTableId, &mainWindow);
    try {
        helpWindow.addLibraries(resourceString(string_id::helpFile));
        helpWindow.setTitle(resourceString(string_id::helpTitle));
    } catch (const IException&) {
        IMessageBox box(&mainWindow);
        box.setTitle(resourceString(string_id::helpTitle));
        box.show(resourceString(string_id::helpFileMissing),
                 IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
        helpAvailable = 0;
    }

    mainWindow.show();
    mainWindow.setFocus();
    if (settings.startCount() < 2u && helpAvailable == 1)
        helpWindow.show(IHelpWindow::general);

    try {
        application.run();
    } catch (const IException& exception) {
        IMessageBox box(&mainWindow);
        box.setTitle(resourceString(string_id::exceptionTitle));
        box.show(exception.text(), IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
    }
    // The locals go in reverse order; the chart stops its paint thread before it goes.
    return 0;
}
