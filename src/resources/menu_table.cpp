/*
 * Holds the main window's menu as one constant list and hands it out by resource id. The tree is
 * encoded only by order and depth: a reader walks the entries from first to last, and an entry of
 * lower depth ends the submenus deeper than itself. The ids come from the same constants that key
 * the window's help subtable, so a renumbering there reaches both tables.
 */
#include "resources/menu_table.hpp"

#include "resources/resource_ids.hpp"

namespace resources {
namespace {

using K = MenuEntryKind;

// Moving an entry can change its parent, since no entry names one. Find has depth 1 and the four
// depth-2 entries after it are its items; the depth-1 separator that follows belongs to View
// again. The kind must be looked at before the id or text: a separator has a null text, and
// Close's id 0x8004 is a system command. The key hints after the tabs are text and bind no key by
// themselves.
constexpr MenuEntry mainMenu[] = {
    {0, K::submenu, command::fileMenu, "~File", true},
    {1, K::command, command::saveLocation, "Save ~location", true},
    {1, K::command, command::savePreferences, "~Save preferences", true},
    {1, K::command, command::saveWindowPlacement, "Save ~window size/position", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::command, command::print, "~Print...", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::systemCommand, system_command::close, "Close\tF3", true},

    {0, K::submenu, command::setMenu, "~Set", true},
    {1, K::command, command::setLocation, "~Location...", true},
    {1, K::command, command::setFont, "~Font...", true},
    {1, K::command, command::setStars, "~Stars...", true},
    {1, K::command, command::setColours, "~Colors...", true},

    {0, K::submenu, command::viewMenu, "~View", true},
    {1, K::command, command::selectObjects, "~Select objects...", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::submenu, command::findMenu, "Find", true},
    {2, K::command, command::findConstellation, "Constellation...", true},
    {2, K::command, command::findStar, "Star...", true},
    {2, K::command, command::findDeepSky, "Deep sky...", true},
    {2, K::command, command::findSolarSystem, "Solar system...", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::submenu, command::directionMenu, "Direction", true},
    {2, K::command, command::north, "North\tn", true},
    {2, K::command, command::south, "South\ts", true},
    {2, K::command, command::east, "East\te", true},
    {2, K::command, command::west, "West\tw", true},
    {2, K::command, command::zenith, "Zenith\tCtrl-z", true},
    {2, K::command, command::horizon, "Horizon\tCtrl-h", true},
    {2, K::command, command::nadir, "Nadir\tCtrl-n", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::command, command::zoomIn, "Zoom ~in\tz", true},
    {1, K::command, command::zoomOut, "Zoom ~out\tShift-z", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::command, command::previousView, "Previous view\tp", true},
    {1, K::command, command::previousZoom, "Previous zoom\tShift-p", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::command, command::fullScreen, "~Full screen\tCtrl-f", true},

    {0, K::submenu, command::timeMenu, "~Time", true},
    {1, K::command, command::setDateTime, "~Set date/time...", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::command, command::freeze, "~Freeze", true},
    // The clock starts running, so there is nothing to thaw yet.
    {1, K::command, command::thaw, "~Thaw", false},
    {1, K::separator, 0, nullptr, true},
    {1, K::command, command::timeRates, "~Rates...", true},

    {0, K::submenu, command::helpMenu, "~Help", true},
    {1, K::systemCommand, system_command::generalHelp, "~General help", true},
    {1, K::command, command::usingHelp, "~Using help", true},
    {1, K::systemCommand, system_command::keysHelp, "~Keys help", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::command, command::productInformation, "~Product information", true},
};

} // namespace

// The span views the const array itself, so a change of state while the program runs, such as
// enabling Thaw, has to be made in the menu built from it.
std::span<const MenuEntry> menuTemplate(unsigned long menuId)
{
    if (menuId == mainWindowId)
        return mainMenu;
    return {};
}

} // namespace resources
