#pragma once
// Every choice that outlives a single command, and the observing site. One live object; the chart's
// per-frame snapshot and each print job's copy are whole copies of it.
#include "platform/ifont.hpp"
#include "platform/igeometry.hpp"
#include "platform/istring.hpp"
#include "settings/view_state.hpp"

class Settings : public ViewState {
  public:
    // What each colour slot colours.
    enum ColourSlot : int {
        slotConstellations = 0,
        slotPlanets = 1,
        slotSun = 2, // and the ecliptic
        slotMoon = 3,
        slotCelestialGrid = 4,
        slotAltAzGrid = 5,
        slotHorizon = 6,
        slotStarNames = 7,
        slotDeepSky = 8,
        slotStars = 9,
        slotBackground = 10,
    };
    static constexpr int colourSlots = slotBackground + 1;

    // The view defaults, the platform's default font and empty texts; the other members hold what a
    // load from an empty profile would give them until load() fills them.
    Settings();
    Settings(const Settings&) = default;
    Settings& operator=(const Settings&) = default;
    ~Settings() override;

    // Profile "ORLM.INI": load reads every key (missing ones take their defaults) and counts this start
    // in the profile at once; it never throws. Each save writes its keys in one change of the file, which
    // other programs sharing the profile neither undo nor see half done; when the profile cannot be
    // written it raises IAccessError and the file keeps every old value.
    void load();
    void savePreferences() const;
    void saveLocation() const;
    void saveWindowRect() const;

    // Sets (value true) or clears the bits of `mask` in `word`, leaving the others; answers `value`.
    static bool setFlagBits(bool value, int& word, int mask);

    bool showConstellationLines() const { return constellationFlags & 0x1; }
    bool setShowConstellationLines(bool on) { return setFlagBits(on, constellationFlags, 0x1); }
    bool showConstellationNames() const { return constellationFlags & 0x2; }
    bool setShowConstellationNames(bool on) { return setFlagBits(on, constellationFlags, 0x2); }
    bool fullConstellationNames() const { return constellationFlags & 0x4; }
    bool setFullConstellationNames(bool on) { return setFlagBits(on, constellationFlags, 0x4); }
    bool showStarNames() const { return constellationFlags & 0x20; }
    bool setShowStarNames(bool on) { return setFlagBits(on, constellationFlags, 0x20); }
    bool showCelestialGrid() const { return gridFlags & 0x1; }
    bool setShowCelestialGrid(bool on) { return setFlagBits(on, gridFlags, 0x1); }
    bool showAltAzGrid() const { return gridFlags & 0x4; }
    bool setShowAltAzGrid(bool on) { return setFlagBits(on, gridFlags, 0x4); }
    bool showHorizon() const { return gridFlags & 0x10; }
    bool setShowHorizon(bool on) { return setFlagBits(on, gridFlags, 0x10); }
    // The whole word counts; the switch moves only its lowest bit.
    bool showSolarSystem() const { return solarSystemFlag != 0; }
    bool setShowSolarSystem(bool on) { return setFlagBits(on, solarSystemFlag, 0x1); }
    bool showDeepSky() const { return deepSkyFlags & 0x1; }
    bool setShowDeepSky(bool on) { return setFlagBits(on, deepSkyFlags, 0x1); }
    bool showDeepSkyNames() const { return deepSkyFlags & 0x2; }
    bool setShowDeepSkyNames(bool on) { return setFlagBits(on, deepSkyFlags, 0x2); }
    bool daylightSaving() const { return daylightSavingWord & 0x1; }
    bool setDaylightSaving(bool on) { return setFlagBits(on, daylightSavingWord, 0x1); }
    bool twentyFourHour() const { return miscellaneousWord & 0x1; }
    bool setTwentyFourHour(bool on) { return setFlagBits(on, miscellaneousWord, 0x1); }

    // Stored as given; the dialogs keep to the ranges.
    int updatePeriod() const { return updatePeriodMs; }
    void setUpdatePeriod(int milliseconds) { updatePeriodMs = milliseconds; }
    int timeSpeed() const { return timeSpeedFactor; }
    void setTimeSpeed(int factor) { timeSpeedFactor = factor; }
    // Magnitude times 100.
    int limitingMagnitude() const { return limitingMagnitude100; }
    void setLimitingMagnitude(int magnitudeTimes100) { limitingMagnitude100 = magnitudeTimes100; }
    // The star sizes share one word: the brightest in the high half, the dimmest in the low half.
    int brightestStarSize() const { return starSizes >> 16; }
    void setBrightestStarSize(int size);
    int dimmestStarSize() const { return starSizes & 0xFFFF; }
    // Takes the low 8 bits of `size`.
    void setDimmestStarSize(int size);

    // Degrees east and north, hours east.
    double longitude() const { return longitudeDeg; }
    double latitude() const { return latitudeDeg; }
    double timeZone() const { return timeZoneHours; }
    // Accept a text only when it parses as an angle within -180..180, -90..90 or -12..12; then the text
    // and its value change together, otherwise neither does.
    bool setLongitude(const IString& text);
    bool setLatitude(const IString& text);
    bool setTimeZone(const IString& text);
    IString longitudeText() const { return longitudeText_; }
    IString latitudeText() const { return latitudeText_; }
    IString timeZoneText() const { return timeZoneText_; }
    IString cityName() const { return cityName_; }
    void setCityName(const IString& name) { cityName_ = name; }
    // The city name, or "Long = <longitude>, Lat = <latitude>" when there is none.
    IString locationCaption() const;
    int cityIndex() const { return cityIndex_; }
    void setCityIndex(int index) { cityIndex_ = index; }

    unsigned startCount() const { return startCount_; }

    IString lastPrinter() const { return lastPrinter_; }
    // Writes the name to the profile at once and keeps it only when that worked; a profile that cannot
    // be written is not an error here (the next print to the same queue tries again).
    void setLastPrinter(const IString& queueName);

    const IFont& displayFont() const { return displayFont_; }
    void setDisplayFont(const IFont& font) { displayFont_ = font; }

    // The saved frame rectangle in desktop coordinates. windowRect fills `rect` in any case and answers
    // whether a placement is stored (width and height above 0).
    bool windowRect(IRectangle& rect) const;
    void setWindowRect(IRectangle rect);

    // The colour index of a slot (see ColourSlot). Values are taken as 8-bit colour indices.
    int colour(int slot) const;
    void setColour(int slot, int colourIndex);

    // Command-line options; never stored in the profile.
    int idlePaint() const { return idlePaintWord; }
    void setIdlePaint(int value) { idlePaintWord = value; }
    void disablePaintThread() { paintThreadOff = 1; }
    bool paintThreadEnabled() const { return paintThreadOff == 0; }
    void disablePrintThread() { printThreadOff = 1; }
    bool printThreadEnabled() const { return printThreadOff == 0; }
    void setThickLines() { thickLinesWord = 1; }
    int thickLines() const { return thickLinesWord; }
    void setOption1() { option1 = 1; }
    void setOption2() { option2 = 1; }

  private:
    IFont displayFont_;
    int constellationFlags = 0x7;
    int gridFlags = 0x10;
    int solarSystemFlag = 1;
    int deepSkyFlags = 0;
    int updatePeriodMs = 60000;
    int timeSpeedFactor = 1;
    int limitingMagnitude100 = 600;
    int starSizes = (7 << 16) | 1;
    int daylightSavingWord = 0;
    int miscellaneousWord = 0;
    unsigned startCount_ = 0;
    int windowLeft = 0;
    int windowBottom = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    IString cityName_;
    IString longitudeText_;
    IString latitudeText_;
    IString timeZoneText_;
    double longitudeDeg = 0.0;
    double latitudeDeg = 0.0;
    double timeZoneHours = 0.0;
    int cityIndex_ = -1;
    IString lastPrinter_;
    int colours[colourSlots] = {12, 5, 6, 15, 5, 15, 13, 13, 15, 0, 7};
    int idlePaintWord = 0;
    int paintThreadOff = 0;
    int printThreadOff = 0;
    int thickLinesWord = 0;
    int option1 = 0;
    int option2 = 0;
};
