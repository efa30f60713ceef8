/*
 * Shows the display settings as check boxes and a pair of radio buttons, and writes them back
 * together on OK. The constructor copies settings to controls and ok copies controls to settings,
 * so a new option needs a line in both. Two boxes govern other controls: deep-sky objects enable
 * their names, and constellation names enable the choice between full and abbreviated forms. That
 * dependence is set once at opening and again whenever either box changes.
 */
#include "app/dialogs/select_objects_dialog.hpp"

#include "app/dialogs/ok_cancel_command.hpp"
#include "app/resource_string.hpp"
#include "platform/ititle.hpp"
#include "resources/resource_ids.hpp"
#include "settings/settings.hpp"

namespace {

using namespace resources;

} // namespace

SelectObjectsDialog::SelectObjectsDialog(IWindow* owner, Settings* liveSettings)
    : CenteredDialog(window::selectObjectsDialog, owner), settings(liveSettings)
{
    ITitle(this, resourceString(string_id::productName), resourceString(string_id::selectObjectsTitle));
    starNamesBox = std::make_unique<ICheckBox>(select_objects_control::starNames, this);
    solarSystemBox = std::make_unique<ICheckBox>(select_objects_control::solarSystem, this);
    deepSkyBox = std::make_unique<ICheckBox>(select_objects_control::deepSky, this);
    deepSkyNamesBox = std::make_unique<ICheckBox>(select_objects_control::deepSkyNames, this);
    constellationLinesBox = std::make_unique<ICheckBox>(select_objects_control::constellationLines, this);
    constellationNamesBox = std::make_unique<ICheckBox>(select_objects_control::constellationNames, this);
    celestialGridBox = std::make_unique<ICheckBox>(select_objects_control::celestialGrid, this);
    altAzGridBox = std::make_unique<ICheckBox>(select_objects_control::altAzGrid, this);
    horizonBox = std::make_unique<ICheckBox>(select_objects_control::horizon, this);
    fullNamesButton = std::make_unique<IRadioButton>(select_objects_control::fullNames, this);
    abbreviatedNamesButton = std::make_unique<IRadioButton>(select_objects_control::abbreviatedNames, this);

    starNamesBox->select(settings->showStarNames());
    solarSystemBox->select(settings->showSolarSystem());
    deepSkyBox->select(settings->showDeepSky());
    deepSkyNamesBox->select(settings->showDeepSkyNames());
    constellationLinesBox->select(settings->showConstellationLines());
    constellationNamesBox->select(settings->showConstellationNames());
    // One setting drives two radio buttons; exactly one of them is selected here, so the pair
    // starts in a definite state.
    if (settings->fullConstellationNames())
        fullNamesButton->select();
    else
        abbreviatedNamesButton->select();
    celestialGridBox->select(settings->showCelestialGrid());
    altAzGridBox->select(settings->showAltAzGrid());
    horizonBox->select(settings->showHorizon());

    // The select handler is not attached yet, so the box settings above have not adjusted the
    // dependent controls. These calls do it once by hand and must come after the boxes are filled.
    enableDeepSkyNames();
    enableNameForms();

    commandHandler.handleEventsFor(this);
    selectHandler.handleEventsFor(this);
}

SelectObjectsDialog::~SelectObjectsDialog()
{
    // Detached before the handler members are destroyed, which happens after this body.
    commandHandler.stopHandlingEventsFor(this);
    selectHandler.stopHandlingEventsFor(this);
}

void SelectObjectsDialog::enableDeepSkyNames()
{
    // Changes only whether the box can be used, not its check mark. Turning deep-sky objects off
    // and on again brings back the earlier choice of names.
    deepSkyNamesBox->enable(deepSkyBox->isSelected());
}

// Enables or disables both radio buttons together, leaving the selected one as it is.
void SelectObjectsDialog::enableNameForms()
{
    const bool names = constellationNamesBox->isSelected();
    fullNamesButton->enable(names);
    abbreviatedNamesButton->enable(names);
}

void SelectObjectsDialog::ok()
{
    settings->setShowStarNames(starNamesBox->isSelected());
    settings->setShowSolarSystem(solarSystemBox->isSelected());
    settings->setShowDeepSky(deepSkyBox->isSelected());
    // Stored even while the box is disabled: with deep-sky objects off and names checked, the
    // settings keep names on for the next time objects are shown.
    settings->setShowDeepSkyNames(deepSkyNamesBox->isSelected());
    settings->setShowConstellationLines(constellationLinesBox->isSelected());
    settings->setShowConstellationNames(constellationNamesBox->isSelected());
    // The full-names button alone is read; when it is not selected, the abbreviated form is what
    // gets stored.
    settings->setFullConstellationNames(fullNamesButton->isSelected());
    settings->setShowCelestialGrid(celestialGridBox->isSelected());
    settings->setShowAltAzGrid(altAzGridBox->isSelected());
    settings->setShowHorizon(horizonBox->isSelected());
    // Set on every OK, even when no box was changed, so it means confirmed rather than different.
    changedFlag = 1;
    close();
}

bool SelectObjectsCommandHandler::command(ICommandEvent& event)
{
    // Cancel has no settings to restore, because the boxes are copied only in ok.
    return okOrCancelCommand(event, &SelectObjectsDialog::ok, &SelectObjectsDialog::changedFlag);
}

// Only the two boxes with dependent controls are handled; a change to another box returns false
// and waits in its control until OK.
bool SelectObjectsSelectHandler::selected(IControlEvent& event)
{
    auto* dialog = dynamic_cast<SelectObjectsDialog*>(event.window());
    if (!dialog)
        return false;
    switch (event.controlId()) {
    case select_objects_control::deepSky:
        dialog->enableDeepSkyNames();
        return true;
    case select_objects_control::constellationNames:
        dialog->enableNameForms();
        return true;
    default:
        return false;
    }
}
