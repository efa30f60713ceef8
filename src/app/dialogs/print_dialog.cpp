/*
 * Lists the spooler's queues, lets the user adjust a queue's job properties and starts a print
 * job. The queue records are kept in the same order as the list lines, so one index serves both.
 * Job properties change the record itself, and print later points the device data at that same
 * record. The print request refers to members of this dialog, which is why the dialog object has
 * to outlive the modal progress dialog run inside print.
 */
#include "app/dialogs/print_dialog.hpp"

#include "app/dialogs/printing_dialog.hpp"
#include "app/resource_string.hpp"
#include "platform/ialarm.hpp"
#include "platform/ititle.hpp"
#include "resources/resource_ids.hpp"
#include "settings/settings.hpp"

namespace {

using namespace resources;

PrintDialog* dialogOf(IEvent& event)
{
    return dynamic_cast<PrintDialog*>(event.window());
}

} // namespace

PrintDialog::PrintDialog(IWindow* owner, Settings* liveSettings)
    : CenteredDialog(window::printDialog, owner), settings(liveSettings)
{
    ITitle(this, resourceString(string_id::productName), resourceString(string_id::printTitle));
    printButton = std::make_unique<IPushButton>(command::ok, this);
    queueList = std::make_unique<IListBox>(print_control::queueList, this);
    jobPropertiesButton = std::make_unique<IPushButton>(print_control::jobProperties, this);

    // The spooler gives its default queue by the queue's whole name: one named "Office;" matches as it is.
    const IString defaultQueue = ISpooler::defaultQueue();
    lastPrinterName = settings->lastPrinter();
    queueInfo = ISpooler::queues();

    int defaultIndex = IListBox::notFound;
    int lastIndex = IListBox::notFound;
    queueList->disableUpdate();
    for (int i = 0; i < static_cast<int>(queueInfo.size()); ++i) {
        const IPrinterQueue& queue = queueInfo[static_cast<std::size_t>(i)];
        queueList->addAsLast(queue.comment.empty() ? queue.name : queue.comment);
        // Exact, case-sensitive; a later equal name wins.
        if (queue.name == defaultQueue)
            defaultIndex = i;
        if (queue.name == lastPrinterName)
            lastIndex = i;
    }
    queueList->enableUpdate();

    if (lastIndex != IListBox::notFound) {
        queueList->select(lastIndex);
    } else if (defaultIndex != IListBox::notFound) {
        queueList->select(defaultIndex);
    } else {
        // Enabled again by the first selection.
        printButton->disable();
        jobPropertiesButton->disable();
    }

    if (queueInfo.empty()) {
        queueList->addAsLast(resourceString(string_id::noPrinters));
        queueList->disable();
        jobPropertiesButton->disable();
        printButton->disable();
    }

    commandHandler.handleEventsFor(this);
    listHandler.handleEventsFor(this);
}

PrintDialog::~PrintDialog()
{
    commandHandler.stopHandlingEventsFor(this);
    listHandler.stopHandlingEventsFor(this);
}

int PrintDialog::selectedIndex() const
{
    const int index = queueList->selection();
    return index >= 0 && index < static_cast<int>(queueInfo.size()) ? index : IListBox::notFound;
}

// Takes the record by reference so that changes stay in queueInfo. Only DPDM_ERROR sounds the
// alarm; other results pass silently.
void PrintDialog::showJobProperties(IPrinterQueue& queue)
{
    // The queue's page set-up dialog edits its driver data in place; a Print in this dialog uses it.
    if (ISpooler::showJobProperties(this, queue) == ISpooler::DPDM_ERROR)
        IAlarm::sound(WA_ERROR);
}

void PrintDialog::print()
{
    const int index = selectedIndex();
    if (index == IListBox::notFound || printed)
        return;
    // Set before the nested modal loop starts, so a second Print command handled during that loop
    // returns at once.
    printed = true;
    IPrinterQueue& queue = queueInfo[static_cast<std::size_t>(index)];

    // Leaves the screen now; the object lives on until the dispatcher's command returns.
    close();

    // The setting is written only when the queue differs from the one remembered at opening.
    if (queue.name != lastPrinterName)
        settings->setLastPrinter(queue.name);

    // The driver's own name: what stands before the first ".".
    queue.driverName = queue.driverName.substr(0, queue.driverName.find('.'));

    // Starts from a fresh object, so no field keeps an older value.
    openData = IDeviceOpenData();
    openData.logicalAddress = queue.name;
    openData.driverName = queue.driverName;
    // Points into queueInfo, so the vector must not be resized or refilled while the job uses it.
    openData.driverData = &queue.driverData;
    openData.dataType = "PM_Q_STD";
    openData.comment = resourceString(string_id::productName);
    request.deviceOpenData = &openData;

    // The owner is the parent because this dialog has just closed. showModally holds print here
    // until the progress dialog ends, which keeps the local object and the request's pointers
    // valid.
    PrintingDialog progress(owner(), &request);
    progress.showModally();
}

bool PrintCommandHandler::command(ICommandEvent& event)
{
    PrintDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    switch (event.commandId()) {
    case command::ok:
        dialog->print();
        return true;
    case print_control::jobProperties:
        // With no queue selected the command still counts as handled, but nothing is shown.
        if (const int index = dialog->selectedIndex(); index != IListBox::notFound)
            dialog->showJobProperties(dialog->queueInfo[static_cast<std::size_t>(index)]);
        return true;
    case command::cancel:
        dialog->close();
        return true;
    default:
        return false;
    }
}

bool PrinterListHandler::selected(IControlEvent& event)
{
    PrintDialog* dialog = dialogOf(event);
    if (!dialog || event.controlId() != print_control::queueList)
        return false;
    // Undoes the disabling done at opening when no queue was preselected.
    dialog->printButton->enable();
    dialog->jobPropertiesButton->enable();
    return true;
}

bool PrinterListHandler::enter(IControlEvent& event)
{
    PrintDialog* dialog = dialogOf(event);
    if (!dialog || event.controlId() != print_control::queueList)
        return false;
    // The same as pressing Print.
    dialog->printButton->click();
    return true;
}
