/*
 * Describes the program's dialogs as constant tables and finds one by its window id. Each dialog
 * has an array of controls, and a row in templates joins that array to the id, title, frame and
 * size; dialogTemplate searches those rows. The order inside an array matters: it is the tab
 * order, and a control with the group style opens a group that runs until the next one with it.
 * Moving or inserting a row can therefore change how the keyboard travels through a dialog.
 */
#include "resources/dialog_templates.hpp"

#include "resources/program_icon.hpp"
#include "resources/resource_ids.hpp"

namespace resources {
namespace {

// Shared by all the templates: a title bar and a border that does not size the dialog.
// frameSystemMenu is left out, so no dialog asks for a system menu.
constexpr unsigned long dialogFrame = frameTitleBar | frameDialogBorder | frameSaveBits | frameClipSiblings;

// The icon gives 0 for width and height and so takes its own size. The texts and the button are
// centred in the dialog's 190 units: 10 + 170 + 10 for a text, 75 + 40 + 75 for the button.
constexpr DialogControl productInformation[] = {
    {unnamedControl, ControlClass::staticIcon, "", visible, 85, 75, 0, 0, nullptr, 0, programIconId},
    {unnamedControl, ControlClass::staticText, "O r l a m b e r", visible | group | textCentred, 10, 60, 170,
     10},
    {unnamedControl, ControlClass::staticText, "Version 2.2", visible | group | textCentred, 10, 50, 170, 10},
    {unnamedControl, ControlClass::staticText, "OS/2 Astronomy Program", visible | group | textCentred, 10,
     30, 170, 10},
    {command::ok, ControlClass::pushButton, "OK", visible | tabStop | group | defaultButton, 75, 10, 40, 14},
};

// Used by the city list and by the heading above it. Both need the same fixed-width font, because
// the heading's columns are set with spaces and would otherwise drift from those of the list.
constexpr const char* monospaced = "10.System Monospaced";

// Offers two ways to give a place, each with its own button: okCity and okCoordinates have
// separate ids in place of command::ok, and neither is a default button. Heights count from the
// bottom, so the list at 73, 64 high, ends at 137 and its heading starts right above at 138. The
// last number of an entry field is its text limit: 11 for the longitude, 10 for the latitude and
// the time zone.
constexpr DialogControl location[] = {
    {unnamedControl, ControlClass::staticText, "Select city:", visible, 10, 148, 122, 8},
    {unnamedControl, ControlClass::staticText, "City                        Long    Lat     TZ", visible, 13,
     138, 264, 8, monospaced},
    {location_control::cityList, ControlClass::listBox, "", visible | tabStop | group, 12, 73, 264, 64,
     monospaced},
    {unnamedControl, ControlClass::staticText, "or specify coordinates:", visible, 10, 59, 157, 8},
    {unnamedControl, ControlClass::staticText, "Long:", visible, 13, 44, 26, 8},
    {unnamedControl, ControlClass::staticText, "Lat:", visible, 109, 44, 20, 8},
    {unnamedControl, ControlClass::staticText, "TZ:", visible, 202, 44, 20, 8},
    {location_control::longitude, ControlClass::entryField, "", visible | autoScroll | tabStop, 46, 44, 39, 8,
     nullptr, 11},
    {location_control::latitude, ControlClass::entryField, "", visible | autoScroll | tabStop, 136, 44, 39, 8,
     nullptr, 10},
    {location_control::timeZone, ControlClass::entryField, "", visible | autoScroll | tabStop, 228, 44, 38, 8,
     nullptr, 10},
    {location_control::daylightSaving, ControlClass::checkBox, "Daylight savings time",
     visible | automatic | tabStop, 10, 27, 257, 10},
    {location_control::okCity, ControlClass::pushButton, "OK City", visible | tabStop | group, 10, 8, 65, 13},
    {location_control::okCoordinates, ControlClass::pushButton, "OK Coordinates", visible | tabStop, 90, 8,
     78, 13},
    {command::cancel, ControlClass::pushButton, "Cancel", visible | tabStop, 184, 8, 38, 13},
    {location_control::help, ControlClass::pushButton, "Help", visible | helpButton | noPointerFocus, 238, 8,
     38, 13},
};

// A spin button that shows numbers and is read only. Whether it is a master or a servant is added
// in each row, since that depends on its place in the group.
constexpr unsigned long numericSpin = visible | numeric | readOnly | rightAligned;

// The spin buttons form two groups, each with its master last: month and day are servants of year,
// hour is a servant of minute. The group style on month and hour keeps them apart, so the arrows
// at minute never spin the date. Month lacks the numeric style because its items are texts. AM and
// PM make a group in which only AM is a tab stop, and the daylight savings box ends that group by
// starting another.
constexpr DialogControl dateTime[] = {
    {unnamedControl, ControlClass::staticText, "Date", visible | textVerticallyCentred, 10, 80, 25, 12},
    {date_time_control::month, ControlClass::spinButton, "",
     visible | readOnly | rightAligned | servant | tabStop | group, 41, 80, 73, 12},
    {date_time_control::day, ControlClass::spinButton, "", numericSpin | servant | tabStop, 117, 80, 21, 12},
    {date_time_control::year, ControlClass::spinButton, "", numericSpin | master | tabStop, 141, 80, 45, 12},
    {unnamedControl, ControlClass::staticText, "Hr:Mn", visible | textVerticallyCentred, 10, 62, 27, 12},
    {unnamedControl, ControlClass::staticText, ":", visible | textCentred, 66, 63, 4, 8},
    {date_time_control::hour, ControlClass::spinButton, "", numericSpin | servant | tabStop | group, 41, 62,
     23, 12},
    {date_time_control::minute, ControlClass::spinButton, "", numericSpin | padWithZeros | master | tabStop,
     72, 62, 30, 12},
    {date_time_control::am, ControlClass::radioButton, "AM", visible | automatic | tabStop | group, 118, 63,
     27, 10},
    {date_time_control::pm, ControlClass::radioButton, "PM", visible | automatic, 151, 63, 27, 10},
    {date_time_control::daylightSaving, ControlClass::checkBox, "Daylight savings time",
     visible | automatic | tabStop | group, 11, 47, 109, 10},
    {date_time_control::twentyFourHour, ControlClass::checkBox, "24 hour", visible | automatic | tabStop, 131,
     47, 53, 10},
    {date_time_control::computerClock, ControlClass::pushButton, "Set to computer date/time",
     visible | tabStop, 11, 28, 174, 14},
    {command::ok, ControlClass::pushButton, "OK", visible | defaultButton | tabStop | group, 11, 7, 40, 14},
    {command::cancel, ControlClass::pushButton, "Cancel", visible | tabStop, 78, 7, 40, 14},
    {date_time_control::help, ControlClass::pushButton, "Help", visible | helpButton | noPointerFocus, 145, 7,
     40, 14},
};

// A spin button over text items that is master of a group of its own, so its arrows spin nothing
// but itself.
constexpr unsigned long textSpin = visible | readOnly | master | tabStop | group;

// Both spin buttons choose among texts, not numbers. OK opens a new group, which separates the
// buttons from the second spin button.
constexpr DialogControl timeRates[] = {
    {unnamedControl, ControlClass::staticText, "Update display every", visible, 10, 88, 180, 8},
    {time_rates_control::updatePeriod, ControlClass::spinButton, "", textSpin, 10, 75, 180, 12},
    {unnamedControl, ControlClass::staticText, "Advance time at", visible, 10, 58, 180, 8},
    {time_rates_control::timeRate, ControlClass::spinButton, "", textSpin, 10, 45, 180, 12},
    {command::ok, ControlClass::pushButton, "OK", visible | defaultButton | tabStop | group, 10, 10, 44, 14},
    {command::cancel, ControlClass::pushButton, "Cancel", visible | tabStop, 78, 10, 44, 14},
    {time_rates_control::help, ControlClass::pushButton, "Help", visible | helpButton | noPointerFocus, 146,
     10, 44, 14},
};

// The seven star symbols under the sliders' positions, largest at the left: a strip of cells as wide as
// the distance between two ticks, each cell centred under its tick.
constexpr int symbolCell = 22;
constexpr int symbolStripX = 38;
constexpr int symbolStripY = 78;
constexpr int symbolHeight = 10;
// Puts the first tick over the middle of the first cell. The slider starts at 38 + 6 = 44, and
// half of the 10 extra units in its width brings the tick to 49; the cell runs from 38 to 60, with
// its middle at 49 too.
constexpr int sizeSliderX = symbolStripX + 6;
// Seven positions have six gaps between them: 6 * 22 + 10 = 142. The last tick falls at 49 + 132 =
// 181, the middle of the last cell, which runs from 170 to 192. A change to the number of
// positions must be made here, in the sliders and in the cells together.
constexpr int sizeSliderWidth = 6 * symbolCell + 10;

// Builds the cell under slider position `position`, which must be 0 to 6. The bitmap ids run
// against the positions: position 0 takes firstStarSymbol + 6 and position 6 takes firstStarSymbol
// itself. A larger position would reach an id below the first symbol.
constexpr DialogControl symbolCellAt(int position)
{
    return {unnamedControl,
            ControlClass::bitmap,
            "",
            visible,
            symbolStripX + position * symbolCell,
            symbolStripY,
            symbolCell,
            symbolHeight,
            nullptr,
            0,
            bitmap::firstStarSymbol + 6 - static_cast<unsigned long>(position)};
}

// One strip of symbols serves both sliders: it fills heights 78 to 88, with the slider for the
// brightest stars above it at 91 and the one for the dimmest below it, ending at 75. The filled
// rectangle covers the same 7 * 22 = 154 units as the seven cells and gives them a common ground.
// Position 0 of either slider stands for the largest symbol, so a higher position means a smaller
// star.
constexpr DialogControl starParameters[] = {
    {unnamedControl, ControlClass::staticText, "Limiting magnitude", visible | textVerticallyCentred, 38, 131,
     90, 12},
    {star_parameters_control::limitingMagnitude, ControlClass::spinButton, "", textSpin | textCentred, 132,
     131, 40, 12},
    {unnamedControl, ControlClass::groupBox, "Size", visible, 8, 34, 214, 90},
    {unnamedControl, ControlClass::staticText, "Brightest", visible, symbolStripX, 106, 80, 8},
    {star_parameters_control::brightestSize, ControlClass::slider, "",
     visible | snapToIncrement | tabStop | group, sizeSliderX, 91, sizeSliderWidth, 14, nullptr, 0, 0, 7},
    {unnamedControl, ControlClass::filledRectangle, "", visible, symbolStripX, symbolStripY, 7 * symbolCell,
     symbolHeight},
    symbolCellAt(0),
    symbolCellAt(1),
    symbolCellAt(2),
    symbolCellAt(3),
    symbolCellAt(4),
    symbolCellAt(5),
    symbolCellAt(6),
    {star_parameters_control::dimmestSize, ControlClass::slider, "",
     visible | snapToIncrement | tabStop | group, sizeSliderX, 61, sizeSliderWidth, 14, nullptr, 0, 0, 7},
    {unnamedControl, ControlClass::staticText, "Dimmest", visible, symbolStripX, 50, 80, 8},
    {command::ok, ControlClass::pushButton, "OK", visible | defaultButton | tabStop | group, 24, 10, 44, 14},
    {command::cancel, ControlClass::pushButton, "Cancel", visible | tabStop, 93, 10, 44, 14},
    {star_parameters_control::help, ControlClass::pushButton, "Help", visible | helpButton | noPointerFocus,
     162, 10, 44, 14},
};

// A box that changes its own state when clicked and can be reached with Tab.
constexpr unsigned long autoCheck = visible | automatic | tabStop;

// The rows lie 12 units apart, from 146 down to 38. Controls at 30 or further right refine the box
// above them: Names belongs to the deep sky objects, Full and Abbr. to the constellation names.
// Those two radio buttons need a group to themselves, which is why celestialGrid starts another
// right after them.
constexpr DialogControl selectObjects[] = {
    {select_objects_control::starNames, ControlClass::checkBox, "Star names", autoCheck | group, 16, 146, 150,
     10},
    {select_objects_control::solarSystem, ControlClass::checkBox, "Planets, Sun, Moon", autoCheck, 16, 134,
     150, 10},
    {select_objects_control::deepSky, ControlClass::checkBox, "Deep sky objects", autoCheck, 16, 122, 150,
     10},
    {select_objects_control::deepSkyNames, ControlClass::checkBox, "Names", autoCheck, 30, 110, 136, 10},
    {select_objects_control::constellationLines, ControlClass::checkBox, "Constellation lines", autoCheck, 16,
     98, 150, 10},
    {select_objects_control::constellationNames, ControlClass::checkBox, "Constellation names", autoCheck, 16,
     86, 150, 10},
    {select_objects_control::fullNames, ControlClass::radioButton, "Full",
     visible | automatic | tabStop | group, 30, 74, 44, 10},
    {select_objects_control::abbreviatedNames, ControlClass::radioButton, "Abbr.", visible | automatic, 78,
     74, 50, 10},
    {select_objects_control::celestialGrid, ControlClass::checkBox, "Celestial grid", autoCheck | group, 16,
     62, 150, 10},
    {select_objects_control::altAzGrid, ControlClass::checkBox, "Altitude/Azimuth grid", autoCheck, 16, 50,
     150, 10},
    {select_objects_control::horizon, ControlClass::checkBox, "Horizon", autoCheck, 16, 38, 150, 10},
    {command::ok, ControlClass::pushButton, "OK", visible | defaultButton | tabStop | group, 16, 10, 44, 14},
    {command::cancel, ControlClass::pushButton, "Cancel", visible | tabStop, 83, 10, 44, 14},
    {select_objects_control::help, ControlClass::pushButton, "Help", visible | helpButton | noPointerFocus,
     150, 10, 44, 14},
};

// A template has no place for list items, so both lists start empty and must be filled when the
// dialog is set up. Each list is a group of its own, so arrow keys do not run from one into the
// other.
constexpr DialogControl colours[] = {
    {unnamedControl, ControlClass::staticText, "Object", visible, 10, 112, 80, 8},
    {colours_control::classList, ControlClass::listBox, "", visible | tabStop | group, 10, 32, 80, 78},
    {unnamedControl, ControlClass::staticText, "Color", visible, 100, 112, 80, 8},
    {colours_control::colourList, ControlClass::listBox, "", visible | tabStop | group, 100, 32, 80, 78},
    {command::ok, ControlClass::pushButton, "OK", visible | defaultButton | tabStop | group, 10, 10, 44, 14},
    {command::cancel, ControlClass::pushButton, "Cancel", visible | tabStop, 73, 10, 44, 14},
    {colours_control::help, ControlClass::pushButton, "Help", visible | helpButton | noPointerFocus, 136, 10,
     44, 14},
};

// The three buttons share the list's edges: the list spans 10 to 230, the first button starts at
// 10 and the last ends at 186 + 44 = 230.
constexpr DialogControl findObject[] = {
    {find_object_control::objectList, ControlClass::listBox, "", visible | tabStop | group, 10, 32, 220, 110},
    {command::ok, ControlClass::pushButton, "OK", visible | defaultButton | tabStop | group, 10, 10, 44, 14},
    {command::cancel, ControlClass::pushButton, "Cancel", visible | tabStop, 98, 10, 44, 14},
    {find_object_control::help, ControlClass::pushButton, "Help", visible | helpButton | noPointerFocus, 186,
     10, 44, 14},
};

// The button marked Print carries command::ok, so code for this dialog has to look for that id. It
// is the default button although Job Properties comes before it in tab order.
constexpr DialogControl print[] = {
    {unnamedControl, ControlClass::staticText, "Select printer", visible, 10, 104, 150, 8},
    {print_control::queueList, ControlClass::listBox, "", visible | tabStop | group, 10, 30, 230, 72},
    {print_control::jobProperties, ControlClass::pushButton, "Job Properties...", visible | tabStop | group,
     10, 8, 76, 14},
    {command::ok, ControlClass::pushButton, "Print", visible | tabStop | defaultButton, 94, 8, 44, 14},
    {command::cancel, ControlClass::pushButton, "Cancel", visible | tabStop, 146, 8, 44, 14},
    {print_control::help, ControlClass::pushButton, "Help", visible | helpButton | noPointerFocus, 198, 8, 42,
     14},
};

// Cancel is the only button here, and it is not a default button.
constexpr DialogControl printing[] = {
    {unnamedControl, ControlClass::staticText, "Printing in progress...", visible | textCentred, 10, 32, 170,
     8},
    {command::cancel, ControlClass::pushButton, "Cancel", visible | tabStop | group, 73, 8, 44, 14},
};

// Each row gives id, title, frame style, position, size and controls. The size is that of the
// inside, so a control must end within it: in the location dialog the Help button ends at 238 + 38
// = 276 of 288. A new dialog needs its row here, or dialogTemplate will not find it.
constexpr DialogTemplate templates[] = {
    {window::productInformation, "O r l a m b e r", dialogFrame, 32, 32, 190, 98, productInformation},
    {window::locationDialog, "Location", dialogFrame, 0, 0, 288, 162, location},
    {window::dateTimeDialog, "Set local date/time", dialogFrame, 0, 0, 199, 101, dateTime},
    {window::timeRatesDialog, "Set time increment", dialogFrame, 0, 0, 200, 104, timeRates},
    {window::starParametersDialog, "Set star parameters", dialogFrame, 0, 0, 230, 150, starParameters},
    {window::selectObjectsDialog, "Select objects", dialogFrame, 0, 0, 210, 164, selectObjects},
    {window::coloursDialog, "Set colors", dialogFrame, 0, 0, 190, 128, colours},
    {window::findObjectDialog, "Find object", dialogFrame, 0, 0, 240, 152, findObject},
    {window::printDialog, "Print", dialogFrame, 0, 0, 250, 118, print},
    {window::printingDialog, "Printing", dialogFrame, 0, 0, 190, 50, printing},
};

} // namespace

const DialogTemplate* dialogTemplate(unsigned long id)
{
    // The loop variable is a reference, so the address returned is that of the table's own row. It
    // stays valid for the whole run, and the caller must not delete it.
    for (const DialogTemplate& t : templates)
        if (t.id == id)
            return &t;
    return nullptr;
}

} // namespace resources
