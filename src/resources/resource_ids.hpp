#pragma once
// The ids of the program's resources and commands, named once for the tables here and for the code that
// posts, handles and loads them.
#include <cstdint>

namespace resources {

// The main window's menu bar, accelerator table, icon, help table and help subtable share its id.
inline constexpr unsigned long mainWindowId = 100;

// System commands (WM_SYSCOMMAND) of the menus and keys; the platform's SC_CLOSE, SC_HELPEXTENDED and
// SC_HELPKEYS (checked there).
namespace system_command {
inline constexpr unsigned long close = 0x8004;
inline constexpr unsigned long keysHelp = 0x8012;
inline constexpr unsigned long generalHelp = 0x8014;
} // namespace system_command

// Commands (WM_COMMAND): menu items, accelerators, and those the program posts to itself.
namespace command {
inline constexpr unsigned long ok = 1;
inline constexpr unsigned long cancel = 2; // also Esc in a dialog

inline constexpr unsigned long fileMenu = 101;
inline constexpr unsigned long saveLocation = 102;
inline constexpr unsigned long savePreferences = 103;
inline constexpr unsigned long saveWindowPlacement = 104;
inline constexpr unsigned long print = 105;
inline constexpr unsigned long setMenu = 107;
inline constexpr unsigned long setLocation = 108;
inline constexpr unsigned long setFont = 109;
inline constexpr unsigned long setStars = 110;
inline constexpr unsigned long setColours = 111;
inline constexpr unsigned long viewMenu = 112;
inline constexpr unsigned long selectObjects = 113;
inline constexpr unsigned long zoomIn = 114;
inline constexpr unsigned long zoomOut = 115;
inline constexpr unsigned long fullScreen = 117;
inline constexpr unsigned long timeMenu = 118;
inline constexpr unsigned long setDateTime = 119;
inline constexpr unsigned long freeze = 120;
inline constexpr unsigned long thaw = 121;
inline constexpr unsigned long timeRates = 122;
inline constexpr unsigned long helpMenu = 123;
inline constexpr unsigned long productInformation = 124;
// Updates the status line.
inline constexpr unsigned long statusLine = 127;
inline constexpr unsigned long findMenu = 128;
inline constexpr unsigned long findConstellation = 129;
inline constexpr unsigned long findStar = 130;
inline constexpr unsigned long findDeepSky = 131;
inline constexpr unsigned long findSolarSystem = 132;
inline constexpr unsigned long usingHelp = 141;
// The arrow and page keys: 1 degree, then 15 degrees with Ctrl (or the page keys).
inline constexpr unsigned long tiltUp = 142;
inline constexpr unsigned long tiltDown = 143;
inline constexpr unsigned long panRight = 144;
inline constexpr unsigned long panLeft = 145;
inline constexpr unsigned long tiltUpFar = 146;
inline constexpr unsigned long tiltDownFar = 147;
inline constexpr unsigned long panRightFar = 148;
inline constexpr unsigned long panLeftFar = 149;
// Esc: drops the rubber band being dragged.
inline constexpr unsigned long cancelRubberBand = 150;
inline constexpr unsigned long previousView = 151;
inline constexpr unsigned long previousZoom = 152;
inline constexpr unsigned long directionMenu = 153;
inline constexpr unsigned long north = 154;
inline constexpr unsigned long south = 155;
inline constexpr unsigned long east = 156;
inline constexpr unsigned long west = 157;
inline constexpr unsigned long horizon = 158;
inline constexpr unsigned long zenith = 159;
inline constexpr unsigned long nadir = 160;
// Keys taken so that no window acts on them.
inline constexpr unsigned long ignoredKey = 161;
// Posted by the printing dialog with the print request; posted back when the job has ended.
inline constexpr unsigned long startPrintJob = 162;
inline constexpr unsigned long printJobEnded = 163;
// Posted by the chart: the pop-up menu at the chart point in parameter 2.
inline constexpr unsigned long popUpMenu = 164;
// Posted after a menu has ended.
inline constexpr unsigned long menuEnded = 165;
} // namespace command

// Windows and dialog templates; each also names its help subtable and extended-help panel.
namespace window {
inline constexpr unsigned long main = mainWindowId;
inline constexpr unsigned long productInformation = 124;
inline constexpr unsigned long locationDialog = 200;
inline constexpr unsigned long fontDialog = 300;
inline constexpr unsigned long dateTimeDialog = 310;
inline constexpr unsigned long timeRatesDialog = 350;
inline constexpr unsigned long starParametersDialog = 380;
inline constexpr unsigned long selectObjectsDialog = 400;
inline constexpr unsigned long printDialog = 440;
inline constexpr unsigned long printingDialog = 450;
inline constexpr unsigned long coloursDialog = 500;
inline constexpr unsigned long findObjectDialog = 510;
} // namespace window

// The controls of the dialog templates that code refers to, a namespace for each dialog; OK and Cancel
// are command::ok and command::cancel. A help button shows the dialog's help panel and issues no command.
namespace location_control {
inline constexpr unsigned long cityList = 201;
inline constexpr unsigned long longitude = 202;
inline constexpr unsigned long latitude = 203;
inline constexpr unsigned long timeZone = 204;
inline constexpr unsigned long daylightSaving = 205;
inline constexpr unsigned long okCity = 206;
inline constexpr unsigned long okCoordinates = 207;
inline constexpr unsigned long help = 208;
} // namespace location_control

namespace date_time_control {
inline constexpr unsigned long month = 311;
inline constexpr unsigned long day = 312;
inline constexpr unsigned long year = 313;
inline constexpr unsigned long hour = 314;
inline constexpr unsigned long minute = 315;
inline constexpr unsigned long am = 316;
inline constexpr unsigned long pm = 317;
inline constexpr unsigned long twentyFourHour = 318;
inline constexpr unsigned long daylightSaving = 319;
inline constexpr unsigned long help = 320;
inline constexpr unsigned long computerClock = 321; // "Set to computer date/time"
} // namespace date_time_control

namespace time_rates_control {
inline constexpr unsigned long updatePeriod = 351;
inline constexpr unsigned long timeRate = 352;
inline constexpr unsigned long help = 353;
} // namespace time_rates_control

namespace star_parameters_control {
inline constexpr unsigned long limitingMagnitude = 381;
inline constexpr unsigned long brightestSize = 382;
inline constexpr unsigned long dimmestSize = 383;
inline constexpr unsigned long help = 384;
} // namespace star_parameters_control

namespace select_objects_control {
inline constexpr unsigned long starNames = 402;
inline constexpr unsigned long solarSystem = 403;
inline constexpr unsigned long deepSky = 404;
inline constexpr unsigned long deepSkyNames = 405;
inline constexpr unsigned long constellationLines = 406;
inline constexpr unsigned long constellationNames = 407;
inline constexpr unsigned long fullNames = 408;
inline constexpr unsigned long abbreviatedNames = 409;
inline constexpr unsigned long celestialGrid = 410;
inline constexpr unsigned long altAzGrid = 411;
inline constexpr unsigned long horizon = 412;
inline constexpr unsigned long help = 413;
} // namespace select_objects_control

namespace print_control {
inline constexpr unsigned long queueList = 441;
inline constexpr unsigned long jobProperties = 442;
inline constexpr unsigned long help = 443;
} // namespace print_control

namespace colours_control {
inline constexpr unsigned long classList = 501;
inline constexpr unsigned long colourList = 502;
inline constexpr unsigned long help = 503;
} // namespace colours_control

namespace find_object_control {
inline constexpr unsigned long objectList = 512;
inline constexpr unsigned long help = 513;
} // namespace find_object_control

// Help panels that are not simply the id of their menu item or window.
namespace help_panel {
inline constexpr unsigned long main = mainWindowId;
inline constexpr unsigned long close = 106;
inline constexpr unsigned long keysHelp = 125;
// The Direction submenu and its seven items.
inline constexpr unsigned long direction = command::directionMenu;
} // namespace help_panel

// Strings loaded by the program's windows and layers.
namespace string_id {
inline constexpr unsigned long productName = 1000;
// The data files' names and the boxes of the start-up when one cannot be used.
inline constexpr unsigned long starDatabaseFile = 1002;       // "ORLM.DB"
inline constexpr unsigned long starDatabaseMissing = 1003;    // "Cannot open star database file ..."
inline constexpr unsigned long starDatabaseCorrupted = 1004;  // "... is corrupted. ..."
inline constexpr unsigned long starDatabaseUnreadable = 1005; // "Failure reading ..."
inline constexpr unsigned long cityFile = 1006;               // "ORLM.CTY"
inline constexpr unsigned long cityFileMissing = 1007;        // "Cannot open city file ..."
inline constexpr unsigned long noCities = 1008;               // "City information unavailable."
inline constexpr unsigned long altitudeCaption = 1009;        // "Alt = "
inline constexpr unsigned long azimuthCaption = 1010;         // ", Az = "
inline constexpr unsigned long exceptionTitle = 1014;
inline constexpr unsigned long invalidInput = exceptionTitle; // the same text, as the message of a box
inline constexpr unsigned long localTimeCaption = 1011;       // "  -  Local time: "
inline constexpr unsigned long longitudeCaption = 1012;       // "Long = "
inline constexpr unsigned long latitudeCaption = 1013;        // ", Lat = "
inline constexpr unsigned long locationTitle = 1015;
inline constexpr unsigned long longitudeRange = 1016;
inline constexpr unsigned long latitudeRange = 1017;
inline constexpr unsigned long timeZoneRange = 1018;
inline constexpr unsigned long confirmEnd = 1019;
inline constexpr unsigned long profileWriteFailed = 1208;
inline constexpr unsigned long locationSaved = 1209;
inline constexpr unsigned long preferencesSaved = 1210;
inline constexpr unsigned long windowPlacementSaved = 1211;
inline constexpr unsigned long helpFile = 1300;
inline constexpr unsigned long helpTitle = 1301;
inline constexpr unsigned long helpFileMissing = 1302;
inline constexpr unsigned long dateTimeTitle = 1400;
inline constexpr unsigned long timeRatesTitle = 1410;
inline constexpr unsigned long starParametersTitle = 1420;
inline constexpr unsigned long coloursTitle = 1430;
inline constexpr unsigned long selectObjectsTitle = 1440;
// The Find dialog's titles for its four classes, in command order (129-132).
inline constexpr unsigned long findConstellationTitle = 1450;
inline constexpr unsigned long findStarTitle = 1451;
inline constexpr unsigned long findDeepSkyTitle = 1452;
inline constexpr unsigned long findSolarSystemTitle = 1453;
inline constexpr unsigned long printTitle = 1470;
inline constexpr unsigned long noPrinters = 1471; // "No printers available"
inline constexpr unsigned long printingTitle = 1473;
inline constexpr unsigned long fontDialogTitle = 1480;
inline constexpr unsigned long notVisible = 1510;    // "Object not visible under current settings. ..."
inline constexpr unsigned long compassLabels = 1520; // "N:NE:E:SE:S:SW:W:NW"
// The solar system's bodies (1703, the Earth, is none of the chart's).
inline constexpr unsigned long sunName = 1700;
inline constexpr unsigned long mercuryName = 1701;
inline constexpr unsigned long venusName = 1702;
inline constexpr unsigned long marsName = 1704;
inline constexpr unsigned long jupiterName = 1705;
inline constexpr unsigned long saturnName = 1706;
inline constexpr unsigned long uranusName = 1707;
inline constexpr unsigned long neptuneName = 1708;
inline constexpr unsigned long plutoName = 1709;
inline constexpr unsigned long moonName = 1710;
inline constexpr unsigned long firstColourName = 1720;      // + colour index
inline constexpr unsigned long firstColourClassName = 1740; // + colour slot
inline constexpr unsigned long firstUpdatePeriodLabel = 1760;
inline constexpr unsigned long firstTimeRateLabel = 1770;
} // namespace string_id

// Symbol bitmaps.
namespace bitmap {
// The seven star sizes, smallest first, then the deep-sky symbol.
inline constexpr unsigned long firstStarSymbol = 133;
inline constexpr unsigned long deepSkySymbol = 140;
} // namespace bitmap

} // namespace resources
