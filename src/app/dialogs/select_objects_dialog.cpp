#include "app/dialogs/select_objects_dialog.hpp"

#include "app/dialogs/ok_cancel_command.hpp"
#include "platform/iresource.hpp"
#include "platform/ititle.hpp"
#include "resources/resource_ids.hpp"
#include "settings/settings.hpp"

namespace {

using namespace resources;

constexpr unsigned long starNamesId = 402;
constexpr unsigned long solarSystemId = 403;
constexpr unsigned long deepSkyId = 404;
constexpr unsigned long deepSkyNamesId = 405;
constexpr unsigned long constellationLinesId = 406;
constexpr unsigned long constellationNamesId = 407;
constexpr unsigned long fullNamesId = 408;
constexpr unsigned long abbreviatedNamesId = 409;
constexpr unsigned long celestialGridId = 410;
constexpr unsigned long altAzGridId = 411;
constexpr unsigned long horizonId = 412;

IString loadString(unsigned long id)
{
    return IResourceLibrary().loadString(id);
}

} // namespace

SelectObjectsDialog::SelectObjectsDialog(IWindow* owner, Settings* liveSettings)
    : CenteredDialog(window::selectObjectsDialog, owner), settings(liveSettings)
{
    ITitle(this, loadString(string_id::productName), loadString(string_id::selectObjectsTitle));
    starNamesBox = new ICheckBox(starNamesId, this);
    solarSystemBox = new ICheckBox(solarSystemId, this);
    deepSkyBox = new ICheckBox(deepSkyId, this);
    deepSkyNamesBox = new ICheckBox(deepSkyNamesId, this);
    constellationLinesBox = new ICheckBox(constellationLinesId, this);
    constellationNamesBox = new ICheckBox(constellationNamesId, this);
    celestialGridBox = new ICheckBox(celestialGridId, this);
    altAzGridBox = new ICheckBox(altAzGridId, this);
    horizonBox = new ICheckBox(horizonId, this);
    fullNamesButton = new IRadioButton(fullNamesId, this);
    abbreviatedNamesButton = new IRadioButton(abbreviatedNamesId, this);

    starNamesBox->select(settings->showStarNames());
    solarSystemBox->select(settings->showSolarSystem());
    deepSkyBox->select(settings->showDeepSky());
    deepSkyNamesBox->select(settings->showDeepSkyNames());
    constellationLinesBox->select(settings->showConstellationLines());
    constellationNamesBox->select(settings->showConstellationNames());
    if (settings->fullConstellationNames())
        fullNamesButton->select();
    else
        abbreviatedNamesButton->select();
    celestialGridBox->select(settings->showCelestialGrid());
    altAzGridBox->select(settings->showAltAzGrid());
    horizonBox->select(settings->showHorizon());

    enableDeepSkyNames();
    enableNameForms();

    commandHandler.handleEventsFor(this);
    selectHandler.handleEventsFor(this);
}

SelectObjectsDialog::~SelectObjectsDialog()
{
    delete starNamesBox;
    delete solarSystemBox;
    delete deepSkyBox;
    delete deepSkyNamesBox;
    delete constellationLinesBox;
    delete constellationNamesBox;
    delete celestialGridBox;
    delete altAzGridBox;
    delete horizonBox;
    delete fullNamesButton;
    delete abbreviatedNamesButton;
    commandHandler.stopHandlingEventsFor(this);
    selectHandler.stopHandlingEventsFor(this);
}

void SelectObjectsDialog::enableDeepSkyNames()
{
    deepSkyNamesBox->enable(deepSkyBox->isSelected());
}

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
    settings->setShowDeepSkyNames(deepSkyNamesBox->isSelected());
    settings->setShowConstellationLines(constellationLinesBox->isSelected());
    settings->setShowConstellationNames(constellationNamesBox->isSelected());
    settings->setFullConstellationNames(fullNamesButton->isSelected());
    settings->setShowCelestialGrid(celestialGridBox->isSelected());
    settings->setShowAltAzGrid(altAzGridBox->isSelected());
    settings->setShowHorizon(horizonBox->isSelected());
    changedFlag = 1;
    close();
}

bool SelectObjectsCommandHandler::command(ICommandEvent& event)
{
    return okOrCancelCommand(event, &SelectObjectsDialog::ok, &SelectObjectsDialog::changedFlag);
}

bool SelectObjectsSelectHandler::selected(IControlEvent& event)
{
    auto* dialog = dynamic_cast<SelectObjectsDialog*>(event.window());
    if (!dialog)
        return false;
    switch (event.controlId()) {
    case deepSkyId:
        dialog->enableDeepSkyNames();
        return true;
    case constellationNamesId:
        dialog->enableNameForms();
        return true;
    default:
        return false;
    }
}
