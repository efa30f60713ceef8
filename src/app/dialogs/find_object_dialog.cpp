/*
 * Fills a list box from the source the Find command picks and turns the chosen line into a right
 * ascension and declination for the caller. One command id, fixed at construction, steers the
 * title, fillList and ok, so their switches have to agree. The line number is what links a list
 * entry to its source. List events switch the OK button on and off, and its command comes back
 * through okOrCancelCommand to ok, which stores the position, may ask a question and then closes.
 */
#include "app/dialogs/find_object_dialog.hpp"

#include "app/dialogs/ok_cancel_command.hpp"
#include "app/resource_string.hpp"
#include "astronomy/simulation_clock.hpp"
#include "astronomy/star_database.hpp"
#include "platform/imessagebox.hpp"
#include "platform/ititle.hpp"
#include "resources/resource_ids.hpp"
#include "settings/settings.hpp"

#include <cstring>

namespace {

using namespace resources;

// Taken from the record's declaration, so the bound follows the field when its size changes.
constexpr std::size_t deepSkyNameLength = sizeof(DeepSkyRecord::name);

unsigned long titleFor(unsigned long commandId)
{
    switch (commandId) {
    case command::findConstellation:
        return string_id::findConstellationTitle;
    case command::findStar:
        return string_id::findStarTitle;
    case command::findDeepSky:
        return string_id::findDeepSkyTitle;
    default:
        return string_id::findSolarSystemTitle;
    }
}

} // namespace

FindObjectDialog::FindObjectDialog(IWindow* owner, const Settings* liveSettings, const StarDatabase* database,
                                   SimulationClock* simulationClock, unsigned long findCommand)
    : CenteredDialog(window::findObjectDialog, owner), settings(liveSettings), starDatabase(database),
      commandId(findCommand), clock(simulationClock)
{
    ITitle(this, resourceString(string_id::productName), resourceString(titleFor(commandId)));
    objectList = std::make_unique<IListBox>(find_object_control::objectList, this);
    okButton = std::make_unique<IPushButton>(command::ok, this);
    okButton->disable();

    // Holds back repainting while the lines go in one by one; a star list can be long.
    objectList->disableUpdate();
    fillList();
    objectList->enableUpdate();

    // Attached last, so events raised while the list is being filled do not reach the handlers.
    commandHandler.handleEventsFor(this);
    listHandler.handleEventsFor(this);
}

FindObjectDialog::~FindObjectDialog()
{
    // The handlers are members and are destroyed after this body, so they must be detached here
    // first.
    commandHandler.stopHandlingEventsFor(this);
    listHandler.stopHandlingEventsFor(this);
}

// In source order, so that a line's index is the row, name entry, record or body it stands for.
void FindObjectDialog::fillList()
{
    switch (commandId) {
    case command::findConstellation:
        // Made only for its own command; ok dereferences it under the same case label, as it does
        // solarSystem.
        constellations = std::make_unique<ConstellationList>();
        for (int i = 0; i < constellations->count(); ++i)
            objectList->addAsLast(constellations->fullName(i));
        break;
    case command::findStar:
        for (int i = 0; i < starDatabase->nameCount(); ++i)
            objectList->addAsLast(starDatabase->starDisplayName(i));
        break;
    case command::findDeepSky:
        for (int i = 0; i < starDatabase->deepSkyCount(); ++i) {
            // Trailing blanks kept; the field has no terminator of its own.
            const char* name = starDatabase->deepSkyObjects()[i].name;
            // The length is bounded by the field: a zero byte at offset 5 gives 5 characters, and
            // a completely filled field gives deepSkyNameLength.
            objectList->addAsLast(IString(name, strnlen(name, deepSkyNameLength)));
        }
        break;
    case command::findSolarSystem:
        solarSystem = std::make_unique<SolarSystem>();
        for (int i = 0; i < solarSystem->count(); ++i)
            objectList->addAsLast(solarSystem->name(i));
        break;
    // An unknown command leaves the list empty, so ok finds no selection and returns.
    default:
        break;
    }
}

void FindObjectDialog::ok()
{
    const int i = objectList->selection();
    if (i == IListBox::notFound)
        return;
    // Stays true for constellations, which have no display setting tested here.
    bool visible = true;
    switch (commandId) {
    case command::findConstellation:
        constellations->labelPosition(i, objectRightAscension, objectDeclination);
        break;
    case command::findStar:
        if (const StarRecord* star = starDatabase->namedStar(i)) {
            objectRightAscension = star->rightAscension;
            objectDeclination = star->declination;
            // Larger magnitudes are fainter: with a limit of 5.0, a star of 5.0 counts as visible
            // and one of 6.2 brings up the question.
            visible = star->magnitude <= settings->limitingMagnitude();
        }
        break;
    case command::findDeepSky:
        if (i < starDatabase->deepSkyCount()) {
            const DeepSkyRecord& object = starDatabase->deepSkyObjects()[i];
            objectRightAscension = object.rightAscension;
            objectDeclination = object.declination;
        }
        visible = settings->showDeepSky();
        break;
    case command::findSolarSystem:
        // The date is read at this moment, so the position fits the clock when OK is pressed, not
        // when the dialog opened.
        solarSystem->position(i, clock->julianDate(), objectRightAscension, objectDeclination);
        visible = settings->showSolarSystem();
        break;
    default:
        return;
    }
    // The box appears only for an object that is not drawn. Any answer but Yes keeps the dialog
    // open with objectFound still 0, although the position members are already overwritten; they
    // count only once found() is true.
    if (!visible && IMessageBox(this).show(resourceString(string_id::notVisible),
                                           IMessageBox::yesNoButton | IMessageBox::queryIcon |
                                               IMessageBox::moveable) != IMessageBox::yes)
        return;
    objectFound = 1;
    close();
}

bool FindCommandHandler::command(ICommandEvent& event)
{
    // Both members are private; this class is a friend and can form the pointers, which the
    // template then uses without access of its own.
    return okOrCancelCommand(event, &FindObjectDialog::ok, &FindObjectDialog::objectFound);
}

namespace {

// The dialog of an event from its object list; none for another control.
FindObjectDialog* listDialogOf(IControlEvent& event)
{
    auto* dialog = dynamic_cast<FindObjectDialog*>(event.window());
    return dialog && event.controlId() == find_object_control::objectList ? dialog : nullptr;
}

} // namespace

bool FindListHandler::selected(IControlEvent& event)
{
    FindObjectDialog* dialog = listDialogOf(event);
    if (!dialog)
        return false;
    dialog->okButton->enable();
    return true;
}

bool FindListHandler::deselected(IControlEvent& event)
{
    FindObjectDialog* dialog = listDialogOf(event);
    if (!dialog)
        return false;
    dialog->okButton->disable();
    return true;
}

bool FindListHandler::enter(IControlEvent& event)
{
    FindObjectDialog* dialog = listDialogOf(event);
    if (!dialog)
        return false;
    // Goes through the button instead of calling ok directly, so Enter takes the same command path
    // as a press.
    dialog->okButton->click();
    return true;
}
