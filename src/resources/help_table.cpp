/*
 * Answers two lookups from constant tables: what help a window has, and which panel belongs to an
 * item of its menus. A lookup goes in two steps: the row for the window id in the span from
 * helpTable gives a subtable id, and helpSubtable turns that into the rows for the items. The
 * spans view static arrays, so they stay valid for the whole run and nobody frees them.
 */
#include "resources/help_table.hpp"

#include "resources/resource_ids.hpp"

namespace resources {
namespace {

// The font dialog's row gives 300 twice, and helpSubtable(300) is empty, so that row leads to the
// extended-help panel alone. The printing dialog's row (450) gives 100 twice and so leads on to
// the main menu's items.
constexpr HelpWindowEntry mainHelpTable[] = {
    {window::main, mainWindowId, help_panel::main},
    // The product-information and printing-progress windows share the main window's help.
    {window::productInformation, mainWindowId, help_panel::main},
    // Each dialog has the subtable and extended-help panel of its own id.
    {window::locationDialog, window::locationDialog, window::locationDialog},
    {window::fontDialog, window::fontDialog, window::fontDialog},
    {window::dateTimeDialog, window::dateTimeDialog, window::dateTimeDialog},
    {window::timeRatesDialog, window::timeRatesDialog, window::timeRatesDialog},
    {window::starParametersDialog, window::starParametersDialog, window::starParametersDialog},
    {window::selectObjectsDialog, window::selectObjectsDialog, window::selectObjectsDialog},
    {window::printDialog, window::printDialog, window::printDialog},
    {window::printingDialog, mainWindowId, help_panel::main},
    {window::coloursDialog, window::coloursDialog, window::coloursDialog},
    {window::findObjectDialog, window::findObjectDialog, window::findObjectDialog},
};

// Each menu item has the panel of its own id, but for Close and the Direction items.
constexpr HelpItemEntry mainSubtable[] = {
    {command::saveLocation, command::saveLocation},
    {command::savePreferences, command::savePreferences},
    {command::saveWindowPlacement, command::saveWindowPlacement},
    {command::print, command::print},
    {system_command::close, help_panel::close},
    {command::setLocation, command::setLocation},
    {command::setFont, command::setFont},
    {command::setStars, command::setStars},
    {command::setColours, command::setColours},
    {command::selectObjects, command::selectObjects},
    {command::zoomIn, command::zoomIn},
    {command::zoomOut, command::zoomOut},
    {command::fullScreen, command::fullScreen},
    {command::setDateTime, command::setDateTime},
    {command::freeze, command::freeze},
    {command::thaw, command::thaw},
    {command::timeRates, command::timeRates},
    {command::findMenu, command::findMenu},
    {command::findConstellation, command::findConstellation},
    {command::findStar, command::findStar},
    {command::findDeepSky, command::findDeepSky},
    {command::findSolarSystem, command::findSolarSystem},
    {command::previousView, command::previousView},
    {command::previousZoom, command::previousZoom},
    // The Direction submenu and its items share one panel.
    {command::directionMenu, help_panel::direction},
    {command::north, help_panel::direction},
    {command::south, help_panel::direction},
    {command::east, help_panel::direction},
    {command::west, help_panel::direction},
    {command::horizon, help_panel::direction},
    {command::zenith, help_panel::direction},
    {command::nadir, help_panel::direction},
};

} // namespace

std::span<const HelpWindowEntry> helpTable(unsigned long tableId)
{
    if (tableId == mainWindowId)
        return mainHelpTable;
    return {};
}

// The rows follow no id order: Close (0x8004) stands between 105 and 108. An item has to be found
// by a linear scan, not by binary search.
std::span<const HelpItemEntry> helpSubtable(unsigned long subtableId)
{
    if (subtableId == mainWindowId)
        return mainSubtable;
    // Ids that the window table does name, such as 200 or 510, also end here, so an empty result
    // does not mean a bad id.
    return {};
}

} // namespace resources
