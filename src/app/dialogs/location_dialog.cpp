/*
 * Lets the user set the observing site in two ways that share one set of fields. Selecting a city
 * copies its three values into the entry fields and makes OK City the default button; typing in a
 * field makes OK Coordinates the default. okCity takes its values from the list line, while
 * okCoordinates takes them from the fields after checking them. Both write the live settings, set
 * result_ to 1 and close. The program's own changes to the fields must not look like typing, so
 * the edit handler is attached late and switched off during a copy.
 */
#include "app/dialogs/location_dialog.hpp"

#include "app/resource_string.hpp"
#include "astronomy/city_list.hpp"
#include "platform/imessagebox.hpp"
#include "platform/ititle.hpp"
#include "resources/resource_ids.hpp"
#include "settings/settings.hpp"

namespace {

using namespace resources;

// Cuts blanks and tabs from both ends. In "  12 E " the first kept character is at 2 and the last
// at 5, so 5 - 2 + 1 = 4 characters remain: "12 E". A text of nothing but blanks gives an empty
// string, caught before the subtraction.
IString stripped(const IString& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == IString::npos)
        return IString();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

LocationDialog* dialogOf(IEvent& event)
{
    return dynamic_cast<LocationDialog*>(event.window());
}

} // namespace

LocationDialog::LocationDialog(IWindow* owner, const CityList* cities, Settings* liveSettings)
    : CenteredDialog(window::locationDialog, owner), cityList(cities), settings(liveSettings)
{
    ITitle(this, resourceString(string_id::productName), resourceString(string_id::locationTitle));

    okCityButton = std::make_unique<IPushButton>(location_control::okCity, this);
    okCoordinatesButton = std::make_unique<IPushButton>(location_control::okCoordinates, this);
    longitudeField = std::make_unique<IEntryField>(location_control::longitude, this);
    latitudeField = std::make_unique<IEntryField>(location_control::latitude, this);
    timeZoneField = std::make_unique<IEntryField>(location_control::timeZone, this);
    cityListBox = std::make_unique<IListBox>(location_control::cityList, this);
    daylightSavingBox = std::make_unique<ICheckBox>(location_control::daylightSaving, this);

    if (cityList && cityList->count() > 0) {
        int index = settings->cityIndex();
        cityListBox->disableUpdate();
        const IString city = settings->cityName();
        for (int k = 0; k < cityList->count(); ++k) {
            const IString& line = cityList->line(k);
            cityListBox->addAsLast(line);
            if (index < 0 && cityNameText(line) == city)
                index = k;
        }
        cityListBox->enableUpdate();
        if (index < 0)
            index = 0;
        // The list handler is not attached yet, so this selection does not copy the city's values
        // into the fields. The default button is therefore set here by hand.
        cityListBox->select(index);
        if (cityListBox->selection() != IListBox::notFound)
            okCityButton->enableDefault();
    } else {
        // Without cities, coordinates are the only way in; the list then holds just a notice and
        // is disabled.
        longitudeField->setFocus();
        okCoordinatesButton->enableDefault();
        okCityButton->disable();
        cityListBox->addAsLast(resourceString(string_id::noCities));
        cityListBox->disable();
    }

    // The fields show the saved site, which can differ from the selected city after typed
    // coordinates. Filling them before the edit handler is attached leaves the default button as
    // chosen above.
    longitudeField->setText(settings->longitudeText());
    latitudeField->setText(settings->latitudeText());
    timeZoneField->setText(settings->timeZoneText());
    if (settings->daylightSaving())
        daylightSavingBox->select();

    commandHandler.handleEventsFor(this);
    listHandler.handleEventsFor(this);
    editHandler.handleEventsFor(this);
}

LocationDialog::~LocationDialog()
{
    commandHandler.stopHandlingEventsFor(this);
    listHandler.stopHandlingEventsFor(this);
    editHandler.stopHandlingEventsFor(this);
}

int LocationDialog::selectedIndex() const
{
    return cityListBox->selection();
}

// Gives an empty text when no line is selected, so itemText is never asked for notFound.
IString LocationDialog::selectedLine() const
{
    const int index = selectedIndex();
    return index == IListBox::notFound ? IString() : cityListBox->itemText(index);
}

void LocationDialog::okCity()
{
    // Ctrl+Space or a Ctrl+click leaves no line selected: there is no city to take.
    if (selectedIndex() == IListBox::notFound)
        return;
    const IString line = selectedLine();
    // The values come from the list line, not from the entry fields, so anything typed there is
    // ignored by OK City.
    settings->setCityName(cityNameText(line));
    settings->setCityIndex(selectedIndex());
    // The city file's reader admits only lines whose three values are in range.
    settings->setLongitude(stripped(cityLongitudeText(line)));
    settings->setLatitude(stripped(cityLatitudeText(line)));
    settings->setTimeZone(stripped(cityTimeZoneText(line)));
    settings->setDaylightSaving(daylightSavingBox->isSelected());
    result_ = 1;
    close();
}

void LocationDialog::okCoordinates()
{
    // The typed texts are checked on a scratch object, so that a failure leaves the live settings alone.
    Settings scratch;
    unsigned long failure = 0;
    // The chain stops at the first text refused, so one message appears even when several fields
    // are wrong. The dialog then stays open with the typed texts intact.
    if (!scratch.setLongitude(longitudeField->text()))
        failure = string_id::longitudeRange;
    else if (!scratch.setLatitude(latitudeField->text()))
        failure = string_id::latitudeRange;
    else if (!scratch.setTimeZone(timeZoneField->text()))
        failure = string_id::timeZoneRange;
    if (failure) {
        IMessageBox(this).show(resourceString(failure),
                               IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
        return;
    }
    settings->setLongitude(scratch.longitudeText());
    settings->setLatitude(scratch.latitudeText());
    settings->setTimeZone(scratch.timeZoneText());
    settings->setCityName("");
    // The index is kept although the name is cleared: the next opening can select the same line
    // again while the fields show the typed coordinates.
    settings->setCityIndex(selectedIndex());
    settings->setDaylightSaving(daylightSavingBox->isSelected());
    result_ = 1;
    close();
}

bool LocationCommandHandler::command(ICommandEvent& event)
{
    LocationDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    switch (event.commandId()) {
    case command::cancel:
        // Nothing needs undoing, since the live settings are written only in the two OK methods.
        dialog->result_ = 0;
        dialog->close();
        return true;
    case location_control::okCity:
        dialog->okCity();
        return true;
    case location_control::okCoordinates:
        dialog->okCoordinates();
        return true;
    default:
        return false;
    }
}

bool CityListHandler::selected(IControlEvent& event)
{
    LocationDialog* dialog = dialogOf(event);
    if (!dialog || event.controlId() != location_control::cityList)
        return false;
    const IString line = dialog->selectedLine();
    // These three changes are the program's, not the user's typing.
    dialog->editHandler.disable();
    dialog->longitudeField->setText(stripped(cityLongitudeText(line)));
    dialog->latitudeField->setText(stripped(cityLatitudeText(line)));
    dialog->timeZoneField->setText(stripped(cityTimeZoneText(line)));
    // Must follow every disable; otherwise later typing would no longer make OK Coordinates the
    // default.
    dialog->editHandler.enable();
    dialog->okCityButton->enableDefault();
    return true;
}

bool CityListHandler::enter(IControlEvent& event)
{
    LocationDialog* dialog = dialogOf(event);
    if (!dialog || event.controlId() != location_control::cityList)
        return false;
    dialog->okCityButton->click();
    return true;
}

// Reacts to the three coordinate fields only; edits in other controls are left to the next
// handler.
bool CoordinateEditHandler::edit(IControlEvent& event)
{
    LocationDialog* dialog = dialogOf(event);
    const unsigned long id = event.controlId();
    if (!dialog || (id != location_control::longitude && id != location_control::latitude &&
                    id != location_control::timeZone))
        return false;
    dialog->okCoordinatesButton->enableDefault();
    return true;
}
