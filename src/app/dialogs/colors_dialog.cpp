/*
 * Edits the colours of the object classes on a working copy, listPositions, which holds one
 * position in the colour list per class. The constructor loads the copy from the settings, the
 * select handler moves values between it and the two lists, and ok() writes it back; closing the
 * dialog any other way leaves the settings as they were. Black is left out of the colour list, so
 * list positions and colour indices differ above it, and values must be converted whenever they
 * cross between list and settings.
 */
#include "app/dialogs/colors_dialog.hpp"

#include "app/dialogs/ok_cancel_command.hpp"
#include "app/resource_string.hpp"
#include "platform/ipresentation_space.hpp"
#include "platform/ititle.hpp"
#include "resources/resource_ids.hpp"
#include "settings/settings.hpp"

namespace {

using namespace resources;

constexpr int colourCount = 16;

} // namespace

// Colours after black move up one place: index 6 stays at position 6, index 8 goes to position 7.
int colourIndexToPosition(int index)
{
    return index > CLR_BLACK ? index - 1 : index;
}

// The inverse for list entries: position 7 gives index 8, so no position yields black.
int colourPositionToIndex(int position)
{
    return position >= CLR_BLACK ? position + 1 : position;
}

ColorsDialog::ColorsDialog(IWindow* owner, Settings* liveSettings)
    : CenteredDialog(window::coloursDialog, owner), settings(liveSettings)
{
    ITitle(this, resourceString(string_id::productName), resourceString(string_id::coloursTitle));
    classList = std::make_unique<IListBox>(colours_control::classList, this);
    colourList = std::make_unique<IListBox>(colours_control::colourList, this);

    for (int i = 0; i < classCount; ++i) {
        classList->addAsLast(resourceString(string_id::firstColourClassName + static_cast<unsigned long>(i)));
        listPositions[i] = colourIndexToPosition(settings->colour(i));
    }
    classList->select(0);
    for (int n = 0; n < colourCount; ++n)
        if (n != CLR_BLACK)
            colourList->addAsLast(resourceString(string_id::firstColourName + static_cast<unsigned long>(n)));
    // The select handler is attached only further down, so the colour belonging to the first class
    // is selected here explicitly.
    colourList->select(listPositions[0]);

    commandHandler.handleEventsFor(this);
    selectHandler.handleEventsFor(this);
}

ColorsDialog::~ColorsDialog()
{
    commandHandler.stopHandlingEventsFor(this);
    selectHandler.stopHandlingEventsFor(this);
}

void ColorsDialog::ok()
{
    // Every class is written, including those the user did not touch.
    for (int i = 0; i < classCount; ++i)
        settings->setColour(i, colourPositionToIndex(listPositions[i]));
    changedFlag = 1;
    close();
}

bool ColorsCommandHandler::command(ICommandEvent& event)
{
    return okOrCancelCommand(event, &ColorsDialog::ok, &ColorsDialog::changedFlag);
}

bool ColorsSelectHandler::selected(IControlEvent& event)
{
    auto* dialog = dynamic_cast<ColorsDialog*>(event.window());
    if (!dialog)
        return false;
    // With Ctrl a click can leave a list without a selection: nothing to show or to store then.
    const int selectedClass = dialog->classList->selection();
    // Guards the index into listPositions, since the selection may be no class at all.
    const bool classSelected = selectedClass >= 0 && selectedClass < ColorsDialog::classCount;
    switch (event.controlId()) {
    case colours_control::classList:
        // Choosing a class only displays its working colour; the other list's case is where a
        // choice is recorded.
        if (classSelected)
            dialog->colourList->select(dialog->listPositions[selectedClass]);
        return true;
    case colours_control::colourList:
        if (classSelected && dialog->colourList->selection() != IListBox::notFound)
            dialog->listPositions[selectedClass] = dialog->colourList->selection();
        return true;
    default:
        return false;
    }
}
