#include "settings/settings.hpp"

#include "platform/iexception.hpp"
#include "platform/iprofile.hpp"
#include "platform/iresource.hpp"
#include "resources/resource_ids.hpp"
#include "settings/angle_parser.hpp"

#include <cstdint>
#include <memory>
#include <optional>

namespace {

// String-table ids of the profile's file, application and key names.
enum ProfileString : unsigned long {
    profileFileName = 1200,
    applicationName = 1201,
    keyCity = 1202,
    keyLongitude = 1203,
    keyLatitude = 1204,
    keyTimeZone = 1205,
    keyDaylightSaving = 1206,
    keyMiscellaneous = 1207,
    keyConstellations = 1212,
    keyGrids = 1213,
    keySolarSystem = 1214,
    keyDeepSky = 1215,
    keyUpdatePeriod = 1216,
    keyLimitingMagnitude = 1218,
    keyStarSizes = 1219,
    keyFontName = 1220,
    keyFontAttributes = 1221,
    keyStartCount = 1222,
    keyWindowLeft = 1223,
    keyWindowBottom = 1224,
    keyWindowWidth = 1225,
    keyWindowHeight = 1226,
    keyGridColours = 1227,
    keySunMoonColours = 1228,
    keyPlanetColour = 1229,
    keyConstellationColour = 1230,
    keyHorizonColour = 1231,
    keyStarColours = 1232,
    keyLastPrinter = 1234,
};

// The default site; the name is padded to the city file's 25-character name column.
const char* const defaultCity = "Pelko, Colorado          ";
const char* const defaultLongitude = "-105:10";
const char* const defaultLatitude = "40:06";
const char* const defaultTimeZone = "-7:00";

// The platform's face names hold 31 characters.
constexpr size_t maximumFaceNameLength = 31;

enum FontAttribute : std::uint32_t {
    fontBold = 0x1,
    fontItalic = 0x2,
    fontUnderscore = 0x4,
    fontStrikeout = 0x8,
    fontOutline = 0x10,
};

// Profile integers are 32-bit words; a wider stored number keeps its low 32 bits.
int word(long value)
{
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

long packed(int high, int low)
{
    return word(
        static_cast<long>((static_cast<std::uint32_t>(high) << 16) + static_cast<std::uint32_t>(low)));
}

int lowByte(int value)
{
    return value & 0xFF;
}

int highByte(int value)
{
    return (value >> 16) & 0xFF;
}

// The profile under the program's application name, for one operation.
class OpenProfile {
  public:
    OpenProfile() : profile_(name(profileFileName))
    {
        profile_.setDefaultApplicationName(name(applicationName));
    }

    bool contains(ProfileString key) const { return profile_.containsKeyName(name(key)); }
    long integer(ProfileString key) const { return profile_.integerWithKey(name(key)); }
    IString text(ProfileString key) const { return profile_.elementWithKey(name(key)); }
    void write(ProfileString key, long value) { profile_.addOrReplaceElementWithKey(name(key), value); }
    void write(ProfileString key, const IString& value)
    {
        profile_.addOrReplaceElementWithKey(name(key), value);
    }
    // The writes between these are one change of the file, made under the lock that other programs
    // sharing the profile take too, from the file as it is now: so they are not lost to a program
    // saving at the same moment, nor put back what it saved.
    void beginUpdate() { profile_.beginUpdate(); }
    void commit() { profile_.commitUpdate(); }
    void abandon() { profile_.abandonUpdate(); }

  private:
    static IString name(ProfileString id) { return IResourceLibrary().loadString(id); }

    IProfile profile_;
};

// What the load reads: nothing at all when the profile could not be opened.
class ProfileReader {
  public:
    ProfileReader()
    {
        try {
            profile_ = std::make_unique<OpenProfile>();
        } catch (const IException&) {
            profile_.reset();
        }
    }

    OpenProfile* profile() const { return profile_.get(); }

    // The stored integer, or nothing when the key is missing or holds no integer.
    std::optional<long> integer(ProfileString key) const { return stored(key, &OpenProfile::integer); }
    int integer(ProfileString key, long fallback) const { return word(integer(key).value_or(fallback)); }

    std::optional<IString> text(ProfileString key) const { return stored(key, &OpenProfile::text); }
    IString text(ProfileString key, const char* fallback) const
    {
        return text(key).value_or(IString(fallback));
    }

  private:
    // What `read` gives for the key, or nothing when the key is missing or cannot be read so.
    template <class Value>
    std::optional<Value> stored(ProfileString key, Value (OpenProfile::*read)(ProfileString) const) const
    {
        try {
            if (profile_ && profile_->contains(key))
                return (profile_.get()->*read)(key);
        } catch (const IException&) {
        }
        return std::nullopt;
    }

    std::unique_ptr<OpenProfile> profile_;
};

bool acceptAngle(const IString& text, int lowest, int highest, IString& textMember, double& valueMember)
{
    // A zero byte would end the text early for the parser while the whole text was kept.
    if (text.find('\0') != IString::npos)
        return false;
    double value = 0.0;
    if (parseAngle(text.c_str(), value, lowest, highest) != angleValid)
        return false;
    textMember = text;
    valueMember = value;
    return true;
}

} // namespace

Settings::Settings() = default;

Settings::~Settings() = default;

bool Settings::setFlagBits(bool value, int& flagWord, int mask)
{
    if (value)
        flagWord |= mask;
    else
        flagWord &= ~mask;
    return value;
}

void Settings::setBrightestStarSize(int size)
{
    starSizes = word(static_cast<long>((static_cast<std::uint32_t>(size) << 16) |
                                       (static_cast<std::uint32_t>(starSizes) & 0xFFFFu)));
}

void Settings::setDimmestStarSize(int size)
{
    starSizes = static_cast<int>((static_cast<std::uint32_t>(starSizes) & 0xFFFF0000u) |
                                 (static_cast<std::uint32_t>(size) & 0xFFu));
}

bool Settings::setLongitude(const IString& text)
{
    return acceptAngle(text, -180, 180, longitudeText_, longitudeDeg);
}

bool Settings::setLatitude(const IString& text)
{
    return acceptAngle(text, -90, 90, latitudeText_, latitudeDeg);
}

bool Settings::setTimeZone(const IString& text)
{
    return acceptAngle(text, -12, 12, timeZoneText_, timeZoneHours);
}

IString Settings::locationCaption() const
{
    if (!cityName_.empty())
        return cityName_;
    IResourceLibrary resources;
    return resources.loadString(resources::string_id::longitudeCaption) + longitudeText_ +
           resources.loadString(resources::string_id::latitudeCaption) + latitudeText_;
}

bool Settings::windowRect(IRectangle& rect) const
{
    rect.moveTo(IPoint(windowLeft, windowBottom));
    rect.sizeTo(ISize(windowWidth, windowHeight));
    return windowWidth > 0 && windowHeight > 0;
}

void Settings::setWindowRect(IRectangle rect)
{
    windowLeft = rect.left();
    windowBottom = rect.bottom();
    windowWidth = rect.width();
    windowHeight = rect.height();
}

int Settings::colour(int slot) const
{
    return slot >= 0 && slot < colourSlots ? colours[slot] : 0;
}

void Settings::setColour(int slot, int colourIndex)
{
    if (slot >= 0 && slot < colourSlots)
        colours[slot] = lowByte(colourIndex);
}

void Settings::load()
{
    ProfileReader in;

    constellationFlags = in.integer(keyConstellations, 0x7);
    gridFlags = in.integer(keyGrids, 0x10);
    solarSystemFlag = in.integer(keySolarSystem, 1);
    deepSkyFlags = in.integer(keyDeepSky, 0);
    updatePeriodMs = in.integer(keyUpdatePeriod, 60000);
    timeSpeedFactor = 1;
    limitingMagnitude100 = in.integer(keyLimitingMagnitude, 600);
    starSizes = in.integer(keyStarSizes, packed(7, 1));

    // Without its keys the display font stays the platform's default.
    if (auto face = in.text(keyFontName))
        displayFont_.setName(face->substr(0, maximumFaceNameLength));
    if (auto stored = in.integer(keyFontAttributes)) {
        int attributes = word(*stored);
        int points = attributes >> 16;
        displayFont_.setPointSize(points < 1 ? 1 : points);
        displayFont_.setBold(attributes & fontBold);
        displayFont_.setItalic(attributes & fontItalic);
        displayFont_.setUnderscore(attributes & fontUnderscore);
        displayFont_.setStrikeout(attributes & fontStrikeout);
        displayFont_.setOutline(attributes & fontOutline);
    }

    auto countFromProfile = [&] {
        auto count = in.integer(keyStartCount);
        startCount_ = count ? static_cast<std::uint32_t>(*count) + 1u : 1u;
    };
    countFromProfile();
    // Counting the start must not stop it. An unreadable profile is not written at all, so that what
    // could not be read is not replaced by a file holding the count alone. The count is read again in
    // the update, so that programs starting at the same moment each count.
    if (OpenProfile* profile = in.profile()) {
        try {
            profile->beginUpdate();
            countFromProfile();
            profile->write(keyStartCount, static_cast<long>(startCount_));
            profile->commit();
        } catch (const IException&) {
            profile->abandon();
        }
    }

    windowLeft = in.integer(keyWindowLeft, 0);
    windowBottom = in.integer(keyWindowBottom, 0);
    windowWidth = in.integer(keyWindowWidth, 0);
    windowHeight = in.integer(keyWindowHeight, 0);

    cityName_ = in.text(keyCity, defaultCity);
    // A stored text the parser refuses stays as the text, beside the value of the default text.
    auto site = [&](ProfileString key, const char* fallback, IString& textMember,
                    bool (Settings::*setter)(const IString&)) {
        (this->*setter)(fallback);
        textMember = in.text(key, fallback);
        (this->*setter)(textMember);
    };
    site(keyLongitude, defaultLongitude, longitudeText_, &Settings::setLongitude);
    site(keyLatitude, defaultLatitude, latitudeText_, &Settings::setLatitude);
    site(keyTimeZone, defaultTimeZone, timeZoneText_, &Settings::setTimeZone);

    daylightSavingWord = in.integer(keyDaylightSaving, 0);
    miscellaneousWord = in.integer(keyMiscellaneous, 0);

    int grid = in.integer(keyGridColours, packed(15, 5));
    colours[slotCelestialGrid] = lowByte(grid);
    colours[slotAltAzGrid] = highByte(grid);
    int sunMoon = in.integer(keySunMoonColours, packed(6, 15));
    colours[slotSun] = highByte(sunMoon);
    colours[slotMoon] = lowByte(sunMoon);
    colours[slotPlanets] = lowByte(in.integer(keyPlanetColour, 5));
    colours[slotConstellations] = lowByte(in.integer(keyConstellationColour, 12));
    colours[slotHorizon] = lowByte(in.integer(keyHorizonColour, 13));
    int stars = in.integer(keyStarColours, packed(13, 0));
    colours[slotStars] = lowByte(stars);
    colours[slotStarNames] = highByte(stars);

    lastPrinter_ = in.text(keyLastPrinter, "");

    colours[slotBackground] = 7;
    colours[slotStars] = 0;
    colours[slotDeepSky] = 15;
    cityIndex_ = -1;
    idlePaintWord = 0;
    paintThreadOff = 0;
    printThreadOff = 0;
    thickLinesWord = 0;
    option1 = 0;
    option2 = 0;
}

void Settings::savePreferences() const
{
    OpenProfile out;
    out.beginUpdate();
    out.write(keyConstellations, constellationFlags);
    out.write(keyGrids, gridFlags);
    out.write(keySolarSystem, solarSystemFlag);
    out.write(keyDeepSky, deepSkyFlags);
    out.write(keyUpdatePeriod, updatePeriodMs);
    out.write(keyLimitingMagnitude, limitingMagnitude100);
    out.write(keyStarSizes, starSizes);
    out.write(keyMiscellaneous, miscellaneousWord);
    out.write(keyFontName, displayFont_.name());
    std::uint32_t attributes =
        (displayFont_.isBold() ? fontBold : 0u) | (displayFont_.isItalic() ? fontItalic : 0u) |
        (displayFont_.isUnderscore() ? fontUnderscore : 0u) |
        (displayFont_.isStrikeout() ? fontStrikeout : 0u) | (displayFont_.isOutline() ? fontOutline : 0u);
    out.write(keyFontAttributes, packed(displayFont_.pointSize(), static_cast<int>(attributes)));
    out.write(keyGridColours, packed(colours[slotAltAzGrid], colours[slotCelestialGrid]));
    out.write(keySunMoonColours, packed(colours[slotSun], colours[slotMoon]));
    out.write(keyPlanetColour, colours[slotPlanets]);
    out.write(keyConstellationColour, colours[slotConstellations]);
    out.write(keyHorizonColour, colours[slotHorizon]);
    out.write(keyStarColours, packed(colours[slotStarNames], colours[slotStars]));
    out.commit();
}

void Settings::saveLocation() const
{
    OpenProfile out;
    out.beginUpdate();
    out.write(keyCity, cityName_);
    out.write(keyLongitude, longitudeText_);
    out.write(keyLatitude, latitudeText_);
    out.write(keyTimeZone, timeZoneText_);
    out.write(keyDaylightSaving, daylightSavingWord);
    out.commit();
}

void Settings::saveWindowRect() const
{
    OpenProfile out;
    out.beginUpdate();
    out.write(keyWindowLeft, windowLeft);
    out.write(keyWindowBottom, windowBottom);
    out.write(keyWindowWidth, windowWidth);
    out.write(keyWindowHeight, windowHeight);
    out.commit();
}

void Settings::setLastPrinter(const IString& queueName)
{
    try {
        OpenProfile out;
        out.write(keyLastPrinter, queueName);
        lastPrinter_ = queueName;
    } catch (const IAccessError&) {
        // Remembering the queue is a convenience; printing goes on.
    }
}
