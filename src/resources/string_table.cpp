#include "resources/string_table.hpp"

#include <algorithm>
#include <iterator>

namespace resources {
namespace {

struct Entry {
    unsigned long id;
    const char* text;
};

// Sorted by id; stringText looks entries up by binary search.
constexpr Entry table[] = {
    // Product name: main window, box and dialog titles, print document name.
    {1000, "Orlamber"},
    // Star database and city file: file names and start-up failure messages.
    {1002, "ORLM.DB"},
    {1003, "Cannot open star database file \"ORLM.DB\".  Program terminating."},
    {1004, "Star database file \"ORLM.DB\" is corrupted.  Program terminating."},
    {1005, "Failure reading star database file \"ORLM.DB\".  Program terminating."},
    {1006, "ORLM.CTY"},
    {1007, "Cannot open city file \"ORLM.CTY\"."},
    // Location dialog: empty city list.
    {1008, "City information unavailable."},
    // View direction text of the status line and the printed page.
    {1009, "Alt = "},
    {1010, ", Az = "},
    // Status line: before the chart's date and time.
    {1011, "  -  Local time: "},
    // Location caption of the printed page when no city is set.
    {1012, "Long = "},
    {1013, ", Lat = "},
    // Exception box title; invalid input in the date/time and rates dialogs.
    {1014, "Oops!  Something screwed Up!"},
    // Location dialog: title and range messages.
    {1015, "Set location"},
    {1016, "\"Long\" must be between -180:00 and 180:00"},
    {1017, "\"Lat\" must be between -90:00 and 90:00"},
    {1018, "\"TZ\" must be between -12:00 and 12:00"},
    // Close question of the main window.
    {1019, "Do you wish to end Orlamber?"},

    // Profile: file and application name, then key names (site).
    {1200, "ORLM.INI"},
    {1201, "ORLM"},
    {1202, "CITY"},
    {1203, "LONG"},
    {1204, "LAT"},
    {1205, "TZ"},
    {1206, "DST"},
    {1207, "MISC"},
    // Save commands: failure and confirmations.
    {1208, "Unable to write to \"ORLM.INI\"."},
    {1209, "Location data has been saved."},
    {1210, "User preferences have been saved."},
    {1211, "Window parameters have been saved."},
    // Profile key names: preferences, start count, window rectangle, colours, last printer.
    // TMSPEED and CLRDSKY are kept in the table but no key of that name is read or written.
    {1212, "CONST"},
    {1213, "GRID"},
    {1214, "NSKY"},
    {1215, "DSKY"},
    {1216, "UPDTPER"},
    {1217, "TMSPEED"},
    {1218, "LIMMAG"},
    {1219, "STARSZ"},
    {1220, "DFONTNM"},
    {1221, "DFONTAT"},
    {1222, "STARTUPS"},
    {1223, "WINLT"},
    {1224, "WINBT"},
    {1225, "WINWD"},
    {1226, "WINHT"},
    {1227, "CLRGRID"},
    {1228, "CLRSNMN"},
    {1229, "CLRPLNT"},
    {1230, "CLRCNST"},
    {1231, "CLRHORZ"},
    {1232, "CLRSTAR"},
    {1233, "CLRDSKY"},
    {1234, "LASTPNTR"},

    // Help: help file, help window title, failure message.
    {1300, "ORLM.HLP"},
    {1301, "Orlamber Help"},
    {1302, "Cannot open help file \"ORLM.HLP\".  Help disabled."},

    // Dialog titles (joined to the product name by the dialogs).
    {1400, "Set local date/time"},
    {1410, "Set time rates"},
    {1420, "Set star parameters"},
    {1430, "Set colors"},
    {1440, "Select objects"},
    // Find dialog titles, by find command.
    {1450, "Find constellation"},
    {1451, "Find star"},
    {1452, "Find deep sky object"},
    {1453, "Find solar system object"},
    // Print dialog: title and empty queue list; printing-progress dialog title.
    {1470, "Print star chart"},
    {1471, "No printers available"},
    {1473, "Printing..."},
    // Font dialog: its whole title.
    {1480, "Orlamber - Set font"},

    // Find dialog: question for an object that is not visible.
    {1510, "Object not visible under current settings.  Show location?"},
    // Horizon layer: compass labels for 0, 45, ... 315 degrees, split at the colons.
    {1520, "N:NE:E:SE:S:SW:W:NW"},

    // Solar-system body names (1703 is not a body).
    {1700, "Sun"},
    {1701, "Mercury"},
    {1702, "Venus"},
    {1703, "Earth"},
    {1704, "Mars"},
    {1705, "Jupiter"},
    {1706, "Saturn"},
    {1707, "Uranus"},
    {1708, "Neptune"},
    {1709, "Pluto"},
    {1710, "Moon"},
    // Colour names, 1720 + colour index: colours dialog.
    {1720, "white"},
    {1721, "blue"},
    {1722, "red"},
    {1723, "pink"},
    {1724, "green"},
    {1725, "cyan"},
    {1726, "yellow"},
    {1727, "black"},
    {1728, "dark gray"},
    {1729, "dark blue"},
    {1730, "dark red"},
    {1731, "dark pink"},
    {1732, "dark green"},
    {1733, "dark cyan"},
    {1734, "brown"},
    {1735, "pale gray"},
    // Object classes that take a colour, 1740 + colour slot: colours dialog.
    {1740, "Constellations"},
    {1741, "Planets"},
    {1742, "Sun"},
    {1743, "Moon"},
    {1744, "Celestial grid"},
    {1745, "Alt/Az grid"},
    {1746, "Horizon"},
    {1747, "Star names"},
    // Update periods: rates dialog.
    {1760, "1 second"},
    {1761, "2 seconds"},
    {1762, "4 seconds"},
    {1763, "8 seconds"},
    {1764, "15 seconds"},
    {1765, "30 seconds"},
    {1766, "1 minute"},
    {1767, "2 minutes"},
    // Time rates: rates dialog.
    {1770, "1X (normal speed)"},
    {1771, "10X (1 min -> 10 min)"},
    {1772, "60X (1 min -> 1 hour)"},
    {1773, "1440X (1 min -> 1 day)"},
    {1774, "10080X (1 min -> 1 week)"},
    {1775, "-10080X (1 min -> -1 week)"},
    {1776, "-1440X (1 min -> -1 day)"},
    {1777, "-60X (1 min -> -1 hour)"},
    {1778, "-10X (1 min -> -10 min)"},
    {1779, "-1X (1 min -> -1 min)"},
};

static_assert(std::adjacent_find(std::begin(table), std::end(table),
                                 [](const Entry& a, const Entry& b) { return a.id >= b.id; }) ==
                  std::end(table),
              "the string table must stay sorted by id, each id once");

} // namespace

const char* stringText(unsigned long id)
{
    auto it = std::lower_bound(std::begin(table), std::end(table), id,
                               [](const Entry& e, unsigned long key) { return e.id < key; });
    return it != std::end(table) && it->id == id ? it->text : nullptr;
}

} // namespace resources
