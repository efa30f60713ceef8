// The generated ORLM.DB and the shipped ORLM.CTY, read through the program's own readers and checked
// against published facts.
#include "astronomy/city_list.hpp"
#include "astronomy/star_database.hpp"
#include "platform/imessagebox.hpp"
#include "settings/angle_parser.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string runDir = ORLM_RUN_DIR;

// The full circle of 24 hours is 2 pi, so one hour is pi/12: hours(6, 45.1) is 6.7517 hours, about
// 1.768 radians.
double hours(int h, double m)
{
    return (h + m / 60.0) * std::numbers::pi / 12.0;
}

// The sign comes from d alone and is applied after the minutes are added: degrees(-16, 43.0)
// builds 16.7167 and negates it, where a plain sum would give -15.28. An int has no negative zero,
// so an angle between 0 and -1 degree cannot be passed.
double degrees(int d, double m)
{
    double value = std::abs(d) + m / 60.0;
    return (d < 0 ? -value : value) * std::numbers::pi / 180.0;
}

// Spherical law of cosines on angles in radians.
double separationArcminutes(double ra1, double dec1, double ra2, double dec2)
{
    double c = std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    // Rounding can lift the cosine of two nearly equal places just above 1, where acos returns NaN
    // and the comparison in the test would fail.
    return std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / std::numbers::pi * 60.0;
}

std::string trimmed(const std::string& text)
{
    auto first = text.find_first_not_of(' ');
    // A text of blanks alone must leave here, because substr with npos as its start throws.
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The name fills a fixed-width field padded with blanks, so its length comes from sizeof and not
// from a terminator. Zero bytes stay in the result, which lets the deep-sky test find them. For an
// all-blank field find_last_not_of gives npos, npos + 1 wraps to 0, and the name is empty.
std::string deepSkyName(const DeepSkyRecord& record)
{
    std::string name(record.name, sizeof record.name);
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

// The database is loaded once for the whole suite and shared by its tests, which reach it through
// the const db().
class DataFiles : public ::testing::Test {
  protected:
    // A damaged file must fail the test, not end the test program or wait on a box.
    static void SetUpTestSuite()
    {
        // The text is kept because the box appears during suite setup, while SetUp reports it
        // later for each test.
        IMessageBox::setTestHook([](const IMessageBox::Record& box) {
            boxText() = box.text;
            return IMessageBox::ok;
        });
        // Throwing leaves the StarDatabase constructor at the point of refusal. The catch below
        // then leaves the pointer empty, which SetUp turns into a failure.
        StarDatabase::setExitHandler([](int) { throw std::runtime_error("the star database was refused"); });
        try {
            database() = std::make_unique<StarDatabase>(runDir + "/ORLM.DB");
        } catch (const std::exception&) {
            database().reset();
        }
        // Both handlers are set through static calls and would outlast the loading, so they are
        // cleared on the success and the failure path alike.
        StarDatabase::setExitHandler(nullptr);
        IMessageBox::setTestHook({});
    }

    static void TearDownTestSuite() { database().reset(); }

    // A fatal failure in SetUp makes GoogleTest skip the test body, so db() does not dereference
    // an empty pointer.
    void SetUp() override { ASSERT_TRUE(database()) << "ORLM.DB was refused: " << boxText(); }

    // Returns a reference to the owning pointer itself, so that setup can fill it and teardown can
    // empty it.
    static std::unique_ptr<StarDatabase>& database()
    {
        static std::unique_ptr<StarDatabase> db;
        return db;
    }
    static std::string& boxText()
    {
        static std::string text;
        return text;
    }
    const StarDatabase& db() const { return *database(); }

    // The name entry whose display text is exactly `text`, or -1.
    int nameEntry(const std::string& text) const
    {
        // The text must match in full, designation included: "Sirius" alone does not find "Sirius
        // (Alpha CMa)".
        for (int i = 0; i < db().nameCount(); ++i)
            if (db().starDisplayName(i) == text)
                return i;
        return -1;
    }
};

TEST_F(DataFiles, StarsToMagnitudeSevenBrightestFirst)
{
    // About 15,500 stars of the Hipparcos-based list reach magnitude 7.0.
    EXPECT_GT(db().starCount(), 15000);
    EXPECT_LT(db().starCount(), 16500);
    const StarRecord* stars = db().stars();
    for (int i = 0; i < db().starCount(); ++i) {
        // Magnitudes are stored in hundredths, so 700 stands for 7.0. The assertions stop at the
        // first bad star instead of reporting thousands.
        ASSERT_LE(stars[i].magnitude, 700) << "star " << i;
        if (i > 0) {
            // Smaller magnitudes are brighter, so the values must not fall; equal neighbours are
            // allowed.
            ASSERT_LE(stars[i - 1].magnitude, stars[i].magnitude) << "star " << i;
        }
        ASSERT_GE(stars[i].rightAscension, 0.0) << "star " << i;
        ASSERT_LT(stars[i].rightAscension, 2 * std::numbers::pi) << "star " << i;
        ASSERT_LE(std::abs(stars[i].declination), std::numbers::pi / 2) << "star " << i;
    }
    // The faintest stars reach the limit: the list is not cut short.
    EXPECT_GE(stars[db().starCount() - 1].magnitude, 690);
}

TEST_F(DataFiles, SiriusIsTheBrightestStarAndCarriesItsNames)
{
    int entry = nameEntry("Sirius (Alpha CMa)");
    ASSERT_GE(entry, 0);
    EXPECT_EQ(db().starName(entry), "Sirius");
    // namedStar gives a pointer into the star array, so equality with its start means record 0,
    // the brightest one in the sorted list.
    EXPECT_EQ(db().namedStar(entry), db().stars());
    // Accepts -151 to -141, that is magnitudes -1.51 to -1.41.
    EXPECT_NEAR(db().stars()[0].magnitude, -146, 5);
}

TEST_F(DataFiles, NamedStarsLieAtTheirPublishedPlaces)
{
    // J2000 positions and visual magnitudes as the almanacs give them.
    struct Case {
        const char* displayName;
        int raHours;
        double raMinutes;
        int decDegrees;
        // Given without a sign; degrees() takes the sign from decDegrees.
        double decMinutes;
        double magnitude;
    };
    const Case cases[] = {
        {"Sirius (Alpha CMa)", 6, 45.1, -16, 43.0, -1.46},
        {"Polaris (Alpha UMi)", 2, 31.8, 89, 15.8, 1.98},
        {"Vega (Alpha Lyr)", 18, 36.9, 38, 47.0, 0.03},
        {"Canopus (Alpha Car)", 6, 24.0, -52, 41.7, -0.74},
        {"Rigil Kentaurus (Alpha1 Cen)", 14, 39.6, -60, 50.0, -0.01},
        {"Betelgeuse (Alpha Ori)", 5, 55.2, 7, 24.4, 0.50},
        {"Bessel's Star (61 Cyg)", 21, 6.9, 38, 44.5, 6.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayName);
        int entry = nameEntry(c.displayName);
        // A missing name ends the whole test, not just this case, since the index is used right
        // after.
        ASSERT_GE(entry, 0);
        const StarRecord* star = db().namedStar(entry);
        ASSERT_NE(star, nullptr);
        // The table rounds right ascension to a tenth of a minute of time, which is up to 0.75
        // arcminutes at the equator; the limit of 3 leaves room for that.
        EXPECT_LT(separationArcminutes(star->rightAscension, star->declination, hours(c.raHours, c.raMinutes),
                                       degrees(c.decDegrees, c.decMinutes)),
                  3.0);
        EXPECT_NEAR(star->magnitude / 100.0, c.magnitude, 0.2);
    }
}

TEST_F(DataFiles, StarNamesAreCodePage850AndPointIntoTheStarSection)
{
    std::set<IString> names;
    for (int i = 0; i < db().nameCount(); ++i) {
        const StarRecord* star = db().namedStar(i);
        ASSERT_NE(star, nullptr) << i;
        // With the next check this puts the pointer in the half-open range of the star array; one
        // past the last record is already outside.
        ASSERT_GE(star, db().stars()) << i;
        ASSERT_LT(star, db().stars() + db().starCount()) << i;
        ASSERT_FALSE(db().starName(i).empty()) << i;
        names.insert(db().starName(i));
    }
    EXPECT_GT(db().nameCount(), 300);
    // "Tupã" and "Citalá" in code page 850, not as UTF-8 byte pairs.
    EXPECT_TRUE(names.count("Tup\xC6"));
    EXPECT_TRUE(names.count("Cital\xA0"));
}

TEST_F(DataFiles, EachStarNameStandsOnceOnTheBrightestOfTheStarsTheSourceGivesItTo)
{
    std::map<IString, int> uses;
    for (int i = 0; i < db().nameCount(); ++i)
        ++uses[db().starName(i)];
    // The names are compared without their designations, so one name on two different stars counts
    // as 2 and fails.
    for (const auto& [name, count] : uses)
        EXPECT_EQ(count, 1) << name;
    // The source gives Propus to Eta, Iota and 1 Gem, and Alnair to Alpha Gru and Zeta Cen.
    const struct {
        const char* displayName;
        double magnitude;
    } kept[] = {
        {"Propus (Eta Gem)", 3.31}, {"Alnair (Alpha Gru)", 1.73}, {"Zubenelgenubi (Alpha2 Lib)", 2.75}};
    for (const auto& k : kept) {
        const int entry = nameEntry(k.displayName);
        ASSERT_GE(entry, 0) << k.displayName;
        // Adding 0.5 before the cast rounds to the nearest hundredth, so 3.31 gives 331 even if
        // the product falls just below it. This works for positive magnitudes such as those in the
        // table.
        EXPECT_EQ(db().namedStar(entry)->magnitude, static_cast<int>(k.magnitude * 100 + 0.5))
            << k.displayName;
    }
    EXPECT_EQ(nameEntry("Propus (Iota Gem)"), -1);
    EXPECT_EQ(nameEntry("Alnair (Zeta Cen)"), -1);
}

TEST_F(DataFiles, EveryFigurePointLiesOnAStar)
{
    // Places are looked up by exact equality of both doubles, so a figure point must hold the very
    // same values as its star; being close is not enough.
    std::set<std::pair<double, double>> starPlaces;
    for (int i = 0; i < db().starCount(); ++i)
        starPlaces.insert({db().stars()[i].rightAscension, db().stars()[i].declination});

    const FigurePoint* point = db().figurePoints();
    ASSERT_LT(point->rightAscension, 0.0) << "the list must open with a pen lift";
    int polylines = 0;
    int inPolyline = 0;
    // The value -2.0 ends the list, and other negative right ascensions lift the pen. The end
    // marker must be tested first, as it is negative too.
    for (; point->rightAscension != -2.0; ++point) {
        if (point->rightAscension < 0) {
            // A single point draws no line. Zero is accepted because the opening pen lift has no
            // points before it.
            EXPECT_NE(inPolyline, 1) << "a polyline of one point before polyline " << polylines + 1;
            ++polylines;
            inPolyline = 0;
            continue;
        }
        ++inPolyline;
        EXPECT_TRUE(starPlaces.count({point->rightAscension, point->declination}))
            << "figure point " << point - db().figurePoints() << " at " << point->rightAscension << " "
            << point->declination;
    }
    // 88 constellations, Serpens in two parts, most of them in several strokes.
    EXPECT_GE(polylines, 89);
}

TEST_F(DataFiles, DeepSkyNamesAndPlaces)
{
    std::vector<std::string> names;
    for (int i = 0; i < db().deepSkyCount(); ++i) {
        std::string name = deepSkyName(db().deepSkyObjects()[i]);
        ASSERT_FALSE(name.empty()) << i;
        ASSERT_NE(name[0], ' ') << i;
        // A zero byte would mean the field was padded like a C string and not with blanks.
        ASSERT_EQ(name.find('\0'), std::string::npos) << i;
        names.push_back(name);
    }
    // Must stop the test when it fails, because the loop below indexes up to names[109].
    ASSERT_GE(names.size(), 110u);
    // Record m - 1 holds Messier object m, which is why M31 is read from index 30 further down.
    for (int m = 1; m <= 110; ++m)
        EXPECT_EQ(names[m - 1], "M" + std::to_string(m));
    // The set drops duplicates, so equal sizes mean that no name repeats.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "names repeat";

    // The names were collected in record order, so the index returned here also serves for
    // deepSkyObjects().
    auto find = [&](const std::string& name) {
        auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : static_cast<int>(it - names.begin());
    };
    const DeepSkyRecord& m31 = db().deepSkyObjects()[30];
    EXPECT_LT(separationArcminutes(m31.rightAscension, m31.declination, hours(0, 42.7), degrees(41, 16.0)),
              3.0);
    int northAmerica = find("NGC 7000");
    // One check for two rules: -1 would mean not found, and an index below 110 would lie among the
    // Messier objects.
    ASSERT_GE(northAmerica, 110);
    const DeepSkyRecord& ngc7000 = db().deepSkyObjects()[northAmerica];
    EXPECT_LT(
        separationArcminutes(ngc7000.rightAscension, ngc7000.declination, hours(20, 59.0), degrees(44, 20.0)),
        10.0);
    EXPECT_GE(find("IC 434"), 110);
    // Messier objects appear once, under their Messier names: M31, M42, M51 (a pair), M24 (an IC object).
    for (const char* alias : {"NGC 224", "NGC 1976", "NGC 5194", "NGC 5195", "IC 4715"})
        EXPECT_EQ(find(alias), -1) << alias;
}

// The hook is set and cleared around each test, so a box is charged to the test that raised it.
class CityFile : public ::testing::Test {
  protected:
    // A missing file is a failure here, not a box to wait on.
    void SetUp() override
    {
        IMessageBox::setTestHook([](const IMessageBox::Record& box) {
            ADD_FAILURE() << box.text;
            return IMessageBox::ok;
        });
    }
    void TearDown() override { IMessageBox::setTestHook({}); }

    // Reads the file without CityList, which gives the tests an independent count to hold the
    // reader against. A file that cannot be opened yields no lines.
    static std::vector<std::string> rawLines()
    {
        std::ifstream in(runDir + "/ORLM.CTY");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(CityFile, EveryLineIsAValidCityInNameOrder)
{
    std::vector<std::string> lines = rawLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()[0], '#');
    // The city reader looks at the first 10000 lines, so a longer file would lose cities.
    EXPECT_LT(lines.size(), 10000u);

    int cities = 0;
    std::set<IString> names;
    for (const std::string& line : lines) {
        // An empty line is not skipped: line[0] is then the terminating zero, so the line counts
        // as a city and fails the checks below.
        if (line[0] == '#')
            continue;
        ++cities;
        EXPECT_TRUE(isValidCityLine(line)) << line;
        // getline removes just the line feed, so on Linux a carriage return left in the file would
        // make 48 columns and fail.
        EXPECT_EQ(line.size(), 47u) << line;
        EXPECT_TRUE(names.insert(trimmed(cityNameText(line))).second) << "name repeats: " << line;
    }
    EXPECT_GT(cities, 5000);

    CityList list(runDir + "/ORLM.CTY");
    // Equal counts show that the reader dropped no city line and took no comment line.
    ASSERT_EQ(list.count(), cities);
    // Sorted by name, case and accents aside: the plain-letter prefixes follow one another in order.
    auto key = [](const IString& line) {
        std::string k;
        for (char ch : cityNameText(line)) {
            // Letters above 0x7F have no place in plain byte order, and the comma ends the city's
            // own name, so the key stops at either.
            if (static_cast<unsigned char>(ch) >= 0x80 || ch == ',')
                break;
            // The cast to unsigned char keeps the argument in the range tolower is defined for.
            k += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        return k;
    };
    for (int i = 1; i < list.count(); ++i) {
        std::string before = key(list.line(i - 1)), after = key(list.line(i));
        // Only the shared length is compared, as a key may stop early at an accent: "São Paulo"
        // gives "s", which is held against just the "s" of "salem".
        std::size_t common = std::min(before.size(), after.size());
        EXPECT_LE(before.substr(0, common), after.substr(0, common))
            << list.line(i - 1) << " / " << list.line(i);
    }
}

TEST_F(CityFile, CitiesCarryTheirStandardOffsets)
{
    struct Case {
        const char* name;
        const char* timeZone;
        double longitude; // east positive
        double latitude;
    };
    // Standard (winter) time on both hemispheres, whole and fractional hours.
    const Case cases[] = {
        {"Denver, Colorado", "-7:00", -104.99, 39.74},
        {"Tokyo, Tokyo", "9:00", 139.69, 35.69},
        {"Sydney, New South Wales", "10:00", 151.21, -33.87},
        {"Adelaide, South Australia", "9:30", 138.60, -34.93},
        {"St. John's, Newfoundland", "-3:30", -52.71, 47.56},
        {"Kathmandu, Bhaktapur", "5:45", 85.32, 27.72}, // the source files Kathmandu under Bhaktapur
    };
    CityList list(runDir + "/ORLM.CTY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto it = std::find_if(list.lines().begin(), list.lines().end(),
                               [&](const IString& line) { return trimmed(cityNameText(line)) == c.name; });
        // Must stop the test when the name is missing, because the iterator is dereferenced next.
        ASSERT_NE(it, list.lines().end());
        // Compared as text, so the notation counts as well: "-07:00" would fail for Denver.
        EXPECT_EQ(trimmed(cityTimeZoneText(*it)), c.timeZone);
        double longitude = 0, latitude = 0;
        ASSERT_EQ(parseAngle(cityLongitudeText(*it).c_str(), longitude, -180, 180), angleValid);
        ASSERT_EQ(parseAngle(cityLatitudeText(*it).c_str(), latitude, -90, 90), angleValid);
        // Tolerance in degrees: Denver may lie between -105.29 and -104.69.
        EXPECT_NEAR(longitude, c.longitude, 0.3);
        EXPECT_NEAR(latitude, c.latitude, 0.3);
    }
}

TEST_F(CityFile, DefaultSiteHasItsOwnLine)
{
    // The search is for the complete 47-column line, so a changed blank fails as much as a changed
    // value.
    CityList list(runDir + "/ORLM.CTY");
    EXPECT_NE(std::find(list.lines().begin(), list.lines().end(),
                        "Pelko, Colorado           -105:10  40:06  -7:00"),
              list.lines().end());
}

} // namespace
