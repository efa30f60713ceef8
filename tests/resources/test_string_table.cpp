/*
 * Checks the texts the program looks up by number, through resources::stringText and, for one
 * known id and one gap, through IResourceLibrary. The first tests compare fixed texts and
 * consecutive lists exactly, using two small helpers that turn a null answer into a visible
 * marker. The later ones look from the other side: a sweep over the ids finds texts where none
 * belong, and chosen gaps must give null. Lists and gaps work together, since a list test alone
 * would not notice one name too many.
 */
#include "platform/iresource.hpp"
#include "resources/string_table.hpp"

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A std::string must not be built from null, so an id without a text becomes "(missing)" and the
// comparison fails with a readable message.
std::string text(unsigned long id)
{
    const char* t = resources::stringText(id);
    return t ? t : "(missing)";
}

// Both ends are included: texts(1202, 1207) gives six strings. A gap still adds "(missing)", so
// the names after it keep their places in the list.
std::vector<std::string> texts(unsigned long first, unsigned long last)
{
    std::vector<std::string> result;
    for (unsigned long id = first; id <= last; ++id)
        result.push_back(text(id));
    return result;
}

TEST(StringTableTest, MessagesAreExact)
{
    struct Case {
        unsigned long id;
        const char* text;
    };
    // Blanks count: several texts have two blanks between sentences or around a hyphen.
    const Case cases[] = {
        {1000, "Orlamber"},
        {1003, "Cannot open star database file \"ORLM.DB\".  Program terminating."},
        {1004, "Star database file \"ORLM.DB\" is corrupted.  Program terminating."},
        {1005, "Failure reading star database file \"ORLM.DB\".  Program terminating."},
        {1007, "Cannot open city file \"ORLM.CTY\"."},
        {1009, "Alt = "},
        {1010, ", Az = "},
        {1011, "  -  Local time: "},
        {1014, "Oops!  Something screwed Up!"},
        {1016, "\"Long\" must be between -180:00 and 180:00"},
        {1019, "Do you wish to end Orlamber?"},
        {1208, "Unable to write to \"ORLM.INI\"."},
        {1302, "Cannot open help file \"ORLM.HLP\".  Help disabled."},
        {1480, "Orlamber - Set font"},
        {1510, "Object not visible under current settings.  Show location?"},
        {1520, "N:NE:E:SE:S:SW:W:NW"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.id), c.text) << "string " << c.id;
}

TEST(StringTableTest, NameListsAreCompleteAndInOrder)
{
    struct List {
        unsigned long first;
        std::vector<std::string> names;
    };
    const List lists[] = {
        {1700,
         {"Sun", "Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto",
          "Moon"}},
        {1720,
         {"white", "blue", "red", "pink", "green", "cyan", "yellow", "black", "dark gray", "dark blue",
          "dark red", "dark pink", "dark green", "dark cyan", "brown", "pale gray"}},
        {1740,
         {"Constellations", "Planets", "Sun", "Moon", "Celestial grid", "Alt/Az grid", "Horizon",
          "Star names"}},
        {1760,
         {"1 second", "2 seconds", "4 seconds", "8 seconds", "15 seconds", "30 seconds", "1 minute",
          "2 minutes"}},
        {1770,
         {"1X (normal speed)", "10X (1 min -> 10 min)", "60X (1 min -> 1 hour)", "1440X (1 min -> 1 day)",
          "10080X (1 min -> 1 week)", "-10080X (1 min -> -1 week)", "-1440X (1 min -> -1 day)",
          "-60X (1 min -> -1 hour)", "-10X (1 min -> -10 min)", "-1X (1 min -> -1 min)"}},
    };
    // The last id follows from the number of names: eleven from 1700 end at 1710. The id after
    // that, 1711, is one of the gaps tested further down.
    for (const auto& list : lists)
        EXPECT_EQ(texts(list.first, list.first + list.names.size() - 1), list.names)
            << "list at " << list.first;
}

TEST(StringTableTest, ProfileNamesAndKeys)
{
    EXPECT_EQ(text(1200), "ORLM.INI");
    EXPECT_EQ(text(1201), "ORLM");
    EXPECT_EQ(texts(1202, 1207), (std::vector<std::string>{"CITY", "LONG", "LAT", "TZ", "DST", "MISC"}));
    // The 23 keys must fill 1212 to 1234 without a gap, in this order.
    EXPECT_EQ(texts(1212, 1234),
              (std::vector<std::string>{"CONST",   "GRID",    "NSKY",    "DSKY",    "UPDTPER",  "TMSPEED",
                                        "LIMMAG",  "STARSZ",  "DFONTNM", "DFONTAT", "STARTUPS", "WINLT",
                                        "WINBT",   "WINWD",   "WINHT",   "CLRGRID", "CLRSNMN",  "CLRPLNT",
                                        "CLRCNST", "CLRHORZ", "CLRSTAR", "CLRDSKY", "LASTPNTR"}));
}

// Ids outside the program's groups, and gaps inside them, have no text; every text is non-empty.
TEST(StringTableTest, OnlyTheProgramsIdsHaveTexts)
{
    struct Range {
        unsigned long first, last;
    };
    // These are outer bounds, both included, not a promise that each id inside has a text: 1001
    // lies in the first range and has none.
    const Range groups[] = {{1000, 1019}, {1200, 1234}, {1300, 1302}, {1400, 1480},
                            {1510, 1510}, {1520, 1520}, {1700, 1779}};
    auto inGroup = [&](unsigned long id) {
        for (const auto& g : groups)
            if (id >= g.first && id <= g.last)
                return true;
        return false;
    };
    // Going past 65535 also catches an id cut to 16 bits: 66536 would then answer with the text of
    // 1000 and be reported as stray.
    for (unsigned long id = 0; id < 70000; ++id) {
        const char* t = resources::stringText(id);
        if (t) {
            EXPECT_TRUE(inGroup(id)) << "stray string " << id;
            EXPECT_NE(*t, '\0') << "empty string " << id;
        }
    }
    // The sweep accepts null as well as a text inside a group, so these ids need a check of their
    // own.
    for (unsigned long gap : {1001ul, 1401ul, 1472ul, 1711ul, 1736ul, 1748ul, 1768ul})
        EXPECT_EQ(resources::stringText(gap), nullptr) << gap;
    // The largest possible id must not wrap round into a valid one.
    EXPECT_EQ(resources::stringText(~0ul), nullptr);
}

TEST(ResourceLibraryTest, LoadsTextsByIdAndEmptyForUnknownIds)
{
    IResourceLibrary library;
    EXPECT_EQ(library.loadString(1300), "ORLM.HLP");
    EXPECT_TRUE(library.hasString(1300));
    // An empty string stands for an unknown id here, where stringText gives null; hasString
    // answers the question directly.
    EXPECT_EQ(library.loadString(1001), "");
    EXPECT_FALSE(library.hasString(1001));
}

} // namespace
