#include "resources/help_table.hpp"

namespace resources {
namespace {

constexpr HelpWindowEntry mainHelpTable[] = {
    {100, 100, 100},
    // The product-information and printing-progress windows share the main window's help.
    {124, 100, 100},
    {200, 200, 200},
    {300, 300, 300},
    {310, 310, 310},
    {350, 350, 350},
    {380, 380, 380},
    {400, 400, 400},
    {440, 440, 440},
    {450, 100, 100},
    {500, 500, 500},
    {510, 510, 510},
};

constexpr HelpItemEntry mainSubtable[] = {
    {102, 102},
    {103, 103},
    {104, 104},
    {105, 105},
    {32772, 106}, // Close
    {108, 108},
    {109, 109},
    {110, 110},
    {111, 111},
    {113, 113},
    {114, 114},
    {115, 115},
    {117, 117},
    {119, 119},
    {120, 120},
    {121, 121},
    {122, 122},
    {128, 128},
    {129, 129},
    {130, 130},
    {131, 131},
    {132, 132},
    {151, 151},
    {152, 152},
    // The Direction submenu and its items share one panel.
    {153, 153},
    {154, 153},
    {155, 153},
    {156, 153},
    {157, 153},
    {158, 153},
    {159, 153},
    {160, 153},
};

} // namespace

std::span<const HelpWindowEntry> helpTable(unsigned long tableId)
{
    if (tableId == 100)
        return mainHelpTable;
    return {};
}

std::span<const HelpItemEntry> helpSubtable(unsigned long subtableId)
{
    if (subtableId == 100)
        return mainSubtable;
    return {};
}

} // namespace resources
