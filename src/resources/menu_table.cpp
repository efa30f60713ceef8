#include "resources/menu_table.hpp"

namespace resources {
namespace {

using K = MenuEntryKind;

constexpr MenuEntry mainMenu[] = {
    {0, K::submenu, 101, "~File", true},
    {1, K::command, 102, "Save ~location", true},
    {1, K::command, 103, "~Save preferences", true},
    {1, K::command, 104, "Save ~window size/position", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::command, 105, "~Print...", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::systemCommand, 32772, "Close\tF3", true},

    {0, K::submenu, 107, "~Set", true},
    {1, K::command, 108, "~Location...", true},
    {1, K::command, 109, "~Font...", true},
    {1, K::command, 110, "~Stars...", true},
    {1, K::command, 111, "~Colors...", true},

    {0, K::submenu, 112, "~View", true},
    {1, K::command, 113, "~Select objects...", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::submenu, 128, "Find", true},
    {2, K::command, 129, "Constellation...", true},
    {2, K::command, 130, "Star...", true},
    {2, K::command, 131, "Deep sky...", true},
    {2, K::command, 132, "Solar system...", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::submenu, 153, "Direction", true},
    {2, K::command, 154, "North\tn", true},
    {2, K::command, 155, "South\ts", true},
    {2, K::command, 156, "East\te", true},
    {2, K::command, 157, "West\tw", true},
    {2, K::command, 159, "Zenith\tCtrl-z", true},
    {2, K::command, 158, "Horizon\tCtrl-h", true},
    {2, K::command, 160, "Nadir\tCtrl-n", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::command, 114, "Zoom ~in\tz", true},
    {1, K::command, 115, "Zoom ~out\tShift-z", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::command, 151, "Previous view\tp", true},
    {1, K::command, 152, "Previous zoom\tShift-p", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::command, 117, "~Full screen\tCtrl-f", true},

    {0, K::submenu, 118, "~Time", true},
    {1, K::command, 119, "~Set date/time...", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::command, 120, "~Freeze", true},
    // The clock starts running, so there is nothing to thaw yet.
    {1, K::command, 121, "~Thaw", false},
    {1, K::separator, 0, nullptr, true},
    {1, K::command, 122, "~Rates...", true},

    {0, K::submenu, 123, "~Help", true},
    {1, K::systemCommand, 32788, "~General help", true},
    {1, K::command, 141, "~Using help", true},
    {1, K::systemCommand, 32786, "~Keys help", true},
    {1, K::separator, 0, nullptr, true},
    {1, K::command, 124, "~Product information", true},
};

} // namespace

std::span<const MenuEntry> menuTemplate(unsigned long menuId)
{
    if (menuId == 100)
        return mainMenu;
    return {};
}

} // namespace resources
