/*
 * Checks Settings objects in memory; no profile is loaded or saved here. The flag tests drive the
 * shared bit helper and then cross each switch with the others. The value tests cover numbers
 * packed into one word, colour slots, the window rectangle and copying, and the location tests
 * cover the parsing of site texts and the caption. Each case works on a new Settings, so nothing
 * carries over from one to the next.
 */
#include "settings/settings.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SettingsFlags, SetFlagBitsMovesOnlyTheMaskAndAnswersTheValue)
{
    // True ORs the mask in, so 0x10 with 0x21 gives 0x31; false clears it, so 0xFF loses 0x05 and
    // becomes 0xFA. Bits that already have the wanted state must stay as they are.
    struct Case {
        bool value;
        int word, mask;
        int expected;
    };
    const Case cases[] = {
        {true, 0x00, 0x05, 0x05},  {false, 0xFF, 0x05, 0xFA}, {true, 0x05, 0x05, 0x05},
        {false, 0x00, 0x03, 0x00}, {true, 0x10, 0x21, 0x31},  {false, -1, 0x1, -2},
    };
    for (const Case& c : cases) {
        int word = c.word;
        EXPECT_EQ(Settings::setFlagBits(c.value, word, c.mask), c.value);
        EXPECT_EQ(word, c.expected) << std::hex << c.word << " mask " << c.mask;
    }
}

TEST(SettingsFlags, EachSwitchMovesItsOwnBitAlone)
{
    using Getter = bool (Settings::*)() const;
    using Setter = bool (Settings::*)(bool);
    struct Flag {
        const char* name;
        Getter get;
        Setter set;
    };
    const Flag flags[] = {
        {"constellation lines", &Settings::showConstellationLines, &Settings::setShowConstellationLines},
        {"constellation names", &Settings::showConstellationNames, &Settings::setShowConstellationNames},
        {"full names", &Settings::fullConstellationNames, &Settings::setFullConstellationNames},
        {"star names", &Settings::showStarNames, &Settings::setShowStarNames},
        {"celestial grid", &Settings::showCelestialGrid, &Settings::setShowCelestialGrid},
        {"alt/az grid", &Settings::showAltAzGrid, &Settings::setShowAltAzGrid},
        {"horizon", &Settings::showHorizon, &Settings::setShowHorizon},
        {"solar system", &Settings::showSolarSystem, &Settings::setShowSolarSystem},
        {"deep sky", &Settings::showDeepSky, &Settings::setShowDeepSky},
        {"deep-sky names", &Settings::showDeepSkyNames, &Settings::setShowDeepSkyNames},
        {"daylight saving", &Settings::daylightSaving, &Settings::setDaylightSaving},
        {"24-hour time", &Settings::twentyFourHour, &Settings::setTwentyFourHour},
    };
    // Both backgrounds are needed: over all off, a setter that also sets a neighbour's bit shows
    // up; over all on, one that also clears a neighbour's bit does.
    for (bool background : {false, true}) {
        for (const Flag& flag : flags) {
            SCOPED_TRACE(::testing::Message() << flag.name << " over all " << (background ? "on" : "off"));
            Settings s;
            for (const Flag& other : flags)
                (s.*other.set)(background);
            EXPECT_EQ((s.*flag.set)(!background), !background);
            // Rows are told apart by address, which works because both loops take references into
            // the same array.
            for (const Flag& other : flags)
                EXPECT_EQ((s.*other.get)(), &other == &flag ? !background : background) << other.name;
        }
    }
}

// The brightest size sits in the high 16 bits and the dimmest in the low byte, so each setter must
// keep the other's part.
TEST(SettingsValues, StarSizesShareOneWord)
{
    Settings s;
    s.setBrightestStarSize(7);
    s.setDimmestStarSize(2);
    s.setBrightestStarSize(5);
    EXPECT_EQ(s.brightestStarSize(), 5);
    EXPECT_EQ(s.dimmestStarSize(), 2);
    s.setDimmestStarSize(3);
    EXPECT_EQ(s.brightestStarSize(), 5);
    EXPECT_EQ(s.dimmestStarSize(), 3);

    s.setDimmestStarSize(0x1FF); // eight bits only
    EXPECT_EQ(s.dimmestStarSize(), 0xFF);
    s.setBrightestStarSize(-1); // the high half keeps its sign
    EXPECT_EQ(s.brightestStarSize(), -1);
    EXPECT_EQ(s.dimmestStarSize(), 0xFF);
}

TEST(SettingsValues, ColoursAreBytesAndUnknownSlotsAreLeftAlone)
{
    Settings s;
    s.setColour(3, 0x10F);
    EXPECT_EQ(s.colour(3), 0x0F);
    // Slot 10 is the last one. Writes to 11 and -1 are dropped, and reads there answer 0.
    s.setColour(10, 1);
    EXPECT_EQ(s.colour(10), 1);
    s.setColour(11, 4);
    s.setColour(-1, 4);
    EXPECT_EQ(s.colour(11), 0);
    EXPECT_EQ(s.colour(-1), 0);
    // A dropped write must not land in another slot either; 4 is a value that no valid slot was
    // given above.
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_NE(s.colour(slot), 4) << slot;
}

TEST(SettingsValues, WindowRectIsStoredAsEdgesAndSize)
{
    Settings s;
    // Starts as a real rectangle, to prove that windowRect overwrites it even when it answers
    // false.
    IRectangle rect(5, 6, 50, 60);
    EXPECT_FALSE(s.windowRect(rect)) << "nothing stored";
    EXPECT_EQ(rect, IRectangle());

    // The size is 800 by 600, and the far edges come back as -10 + 800 = 790 and 20 + 600 = 620.
    s.setWindowRect(IRectangle(-10, 20, 790, 620));
    ASSERT_TRUE(s.windowRect(rect));
    EXPECT_EQ(rect, IRectangle(-10, 20, 790, 620));

    s.setWindowRect(IRectangle(100, 200, 100, 500)); // no width
    EXPECT_FALSE(s.windowRect(rect));
    EXPECT_EQ(rect, IRectangle(100, 200, 100, 500)) << "filled even when not usable";
}

TEST(SettingsValues, CopiesCarryEveryMemberAndTheCommandLine)
{
    // A member that a copy leaves out shows only if its value here differs from a new object's, so
    // keep that true when adding one.
    Settings live;
    live.setTimeSpeed(-60);
    live.setLimitingMagnitude(450);
    live.setColour(2, 9);
    live.setLongitude("12:30");
    live.setCityName("Somewhere");
    live.setCityIndex(4);
    live.setShowDeepSky(true);
    live.setDisplayFont(IFont("Courier", 14).setBold());
    live.setThickLines();
    live.disablePrintThread();
    live.setIdlePaint(1);
    live.zoomBy(1.5);

    auto expectSame = [&](const Settings& copy) {
        EXPECT_EQ(copy.timeSpeed(), -60);
        EXPECT_EQ(copy.limitingMagnitude(), 450);
        EXPECT_EQ(copy.colour(2), 9);
        EXPECT_EQ(copy.longitude(), 12.5);
        EXPECT_EQ(copy.longitudeText(), "12:30");
        EXPECT_EQ(copy.cityName(), "Somewhere");
        EXPECT_EQ(copy.cityIndex(), 4);
        EXPECT_TRUE(copy.showDeepSky());
        EXPECT_EQ(copy.displayFont(), IFont("Courier", 14).setBold());
        EXPECT_EQ(copy.thickLines(), 1);
        EXPECT_FALSE(copy.printThreadEnabled());
        EXPECT_TRUE(copy.paintThreadEnabled());
        EXPECT_EQ(copy.idlePaint(), 1);
        EXPECT_EQ(copy.zoom(), 1.5);
    };
    // Construction and assignment are separate paths; the second has to overwrite values that the
    // target already holds.
    Settings copied(live);
    expectSame(copied);
    Settings assigned;
    assigned = live;
    expectSame(assigned);
}

// The order matters: position plus one is the number preset for that field in the test below.
enum class Site { longitude, latitude, timeZone };

TEST(SettingsLocation, SettersTakeOnlyTextsWithinTheirRange)
{
    // The sign covers the whole text: -105:10 is -(105 + 10/60), and -0:30 is -0.5 although its
    // hours are zero. 180 and 90 themselves are accepted, but one second past 180 is refused.
    struct Case {
        Site site;
        const char* text;
        bool accepted;
        double value;
    };
    const Case cases[] = {
        {Site::longitude, "-105:10", true, -105.0 - 10.0 / 60.0},
        {Site::longitude, "180:00", true, 180.0},
        {Site::longitude, "180:00:01", false, 0},
        {Site::longitude, "-180", true, -180.0},
        {Site::latitude, "40:06", true, 40.1},
        {Site::latitude, "90:00", true, 90.0},
        {Site::latitude, "90:01", false, 0},
        {Site::latitude, "95", false, 0},
        {Site::latitude, "", false, 0},
        {Site::timeZone, "-7:00", true, -7.0},
        {Site::timeZone, "-0:30", true, -0.5},
        {Site::timeZone, "-12:30", false, 0},
        {Site::timeZone, "13", false, 0},
        {Site::timeZone, "5.5", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s;
        // Presets 1, 2 and 3, so that a refused text can be seen to leave the old text and value.
        // Their sum of 6 lets the last check cover the two fields not under test.
        ASSERT_TRUE(s.setLongitude("1:00") && s.setLatitude("2:00") && s.setTimeZone("3:00"));
        bool accepted = false;
        IString text;
        double value = 0;
        switch (c.site) {
        case Site::longitude:
            accepted = s.setLongitude(c.text);
            text = s.longitudeText();
            value = s.longitude();
            break;
        case Site::latitude:
            accepted = s.setLatitude(c.text);
            text = s.latitudeText();
            value = s.latitude();
            break;
        case Site::timeZone:
            accepted = s.setTimeZone(c.text);
            text = s.timeZoneText();
            value = s.timeZone();
            break;
        }
        EXPECT_EQ(accepted, c.accepted);
        const int before = static_cast<int>(c.site) + 1; // the 1:00, 2:00 or 3:00 set above
        EXPECT_EQ(text, c.accepted ? IString(c.text) : std::to_string(before) + ":00");
        EXPECT_NEAR(value, c.accepted ? c.value : before, 1e-12);
        // The other two are untouched.
        EXPECT_NEAR(s.longitude() + s.latitude() + s.timeZone() - value, 6.0 - before, 1e-9);
    }
}

TEST(SettingsLocation, ATextWithAZeroByteIsRefusedWhole)
{
    Settings s;
    ASSERT_TRUE(s.setLatitude("10"));
    // The length of 10 keeps the zero byte and the junk in the string. Read as a C string it would
    // end at 40:06, which is a valid latitude.
    EXPECT_FALSE(s.setLatitude(IString("40:06\0junk", 10)));
    EXPECT_EQ(s.latitudeText(), "10");
    EXPECT_EQ(s.latitude(), 10.0);
}

TEST(SettingsLocation, CaptionIsTheCityOrTheCoordinates)
{
    struct Case {
        IString city;
        IString caption;
    };
    // Only an empty name falls back to the coordinates; blanks count as a name and are kept. The
    // coordinates appear as the texts that were set.
    const Case cases[] = {
        {"Pelko, Colorado          ", "Pelko, Colorado          "},
        {"   ", "   "},
        {"", "Long = -105:10, Lat = 40:06"},
    };
    for (const Case& c : cases) {
        Settings s;
        s.setLongitude("-105:10");
        s.setLatitude("40:06");
        s.setCityName(c.city);
        EXPECT_EQ(s.locationCaption(), c.caption) << '"' << c.city << '"';
    }
}

} // namespace
