/*
 * Tests the fixed-column city file from single lines up to whole files. The line tests build text
 * with cityLine, damage one column at a time and ask whether the line is accepted. The file tests
 * write a file into the scratch directory, construct a CityList and compare its lines, while a
 * message box hook records what the user would have been told.
 */
#include "astronomy/city_list.hpp"

#include "platform/imessagebox.hpp"
#include "platform/iwindow.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Pads with blanks but also cuts: text longer than the width loses its end, so the columns after
// it stay in place.
std::string padded(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

// A line in the file's columns: name 1-25, longitude 27-33, latitude 35-40, time zone 42-47.
std::string cityLine(const std::string& name, const std::string& longitude, const std::string& latitude,
                     const std::string& zone)
{
    // The widths and the three separators add up to 25 + 1 + 7 + 1 + 6 + 1 + 6 = 47 characters.
    return padded(name, 25) + ' ' + padded(longitude, 7) + ' ' + padded(latitude, 6) + ' ' + padded(zone, 6);
}

// The valid line from which many cases are derived by changing or cutting a single spot.
const std::string pelko = cityLine("Pelko, Colorado", "-105:10", " 40:06", " -7:00");

std::string withColumn(std::string line, std::size_t column, char c)
{
    // Columns count from 1 as in the file's description, so column 26 is index 25. The line must
    // reach that far.
    line[column - 1] = c;
    return line;
}

struct LineCase {
    const char* name;
    std::string line;
    bool valid;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

// Most cases sit on an edge. A line needs 42 characters, so that the zone has at least one: 41
// fail, and adding a "5" passes. A # makes a comment in column 1 alone. Longitude ends at 180,
// latitude at 90 and the zone at 12, where one minute or a half hour more is refused. BadLatitude
// has the letter O in place of a zero. NulInZone gives its length of 5, since the string would
// otherwise end at the NUL.
const LineCase lineCases[] = {
    {"Full", pelko, true},
    {"TextAfterColumn47", pelko + " ignored: anything #", true},
    {"FortyOneCharacters", pelko.substr(0, 41), false},
    {"FortyTwoWithOneDigitZone", pelko.substr(0, 41) + "5", true},
    {"Comment", "#" + pelko.substr(1), false},
    {"HashInsideName", withColumn(pelko, 5, '#'), true},
    {"TabBeforeLongitude", withColumn(pelko, 26, '\t'), false},
    {"LetterBeforeLatitude", withColumn(pelko, 34, 'x'), false},
    {"DigitBeforeZone", withColumn(pelko, 41, '1'), false},
    {"BlankName", cityLine("", "-105:10", "40:06", "-7"), false},
    {"WhiteSpaceName", cityLine("\t  \t", "-105:10", "40:06", "-7"), false},
    {"NameStartingWithBlank", cityLine(" Pelko", "-105:10", "40:06", "-7"), true},
    {"LongitudeAtItsBound", cityLine("A", " 180:00", "0", "0"), true},
    {"LongitudePastItsBound", cityLine("A", " 180:01", "0", "0"), false},
    {"LongitudeWestBound", cityLine("A", "-180", "0", "0"), true},
    {"LatitudePastPole", cityLine("A", "0", " 90:01", "0"), false},
    {"LatitudeSouthPole", cityLine("A", "0", "-90:00", "0"), true},
    {"ZoneAtItsBound", cityLine("A", "0", "0", "+12"), true},
    {"ZonePastItsBound", cityLine("A", "0", "0", "-12:30"), false},
    {"EmptyLongitude", cityLine("A", "", "0", "0"), false},
    {"EmptyZone", cityLine("A", "0", "0", ""), false},
    {"BadLatitude", cityLine("A", "0", "4O:06", "0"), false},
    {"DecimalLongitude", cityLine("A", "-105.1", "0", "0"), false},
    {"NulInZone", cityLine("A", "0", "0", std::string("1\0abc", 5)), false},
    {"CodePage850Name", cityLine("K\x94ln, Germany", "6:57", "50:56", "1"), true},
};

class CityLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CityLine, IsAcceptedOrSkipped)
{
    // Prints the line itself on failure, as the case name does not show which column is wrong.
    EXPECT_EQ(isValidCityLine(GetParam().line), GetParam().valid) << '"' << GetParam().line << '"';
}

INSTANTIATE_TEST_SUITE_P(Lines, CityLine, ::testing::ValuesIn(lineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(CityColumns, KeepTheirWidthAndTheirBlanks)
{
    const std::string line = pelko + "  trailing text to column eighty .......................";
    EXPECT_EQ(cityListEntry(line), pelko);
    EXPECT_EQ(cityNameText(line), "Pelko, Colorado          ");
    EXPECT_EQ(cityLongitudeText(line), "-105:10");
    EXPECT_EQ(cityLatitudeText(line), " 40:06");
    EXPECT_EQ(cityTimeZoneText(line), " -7:00");

    // An entry is filled up to 47 characters whatever its length: 42 need five blanks, and 45 need
    // two. The single zone character here is itself a blank, so the zone reads as six blanks.
    const std::string shortLine = pelko.substr(0, 42); // zone column holds one character
    EXPECT_EQ(cityListEntry(shortLine), shortLine + "     ");
    EXPECT_EQ(cityTimeZoneText(shortLine), "      ");
    EXPECT_EQ(cityListEntry(pelko.substr(0, 45)), pelko.substr(0, 45) + "  ");
    EXPECT_EQ(cityNameText("Oslo"), padded("Oslo", 25));
    EXPECT_EQ(cityTimeZoneText(""), "      ");
}

class CityFile : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Answers each box at once, so no test waits for a user. The hook holds this fixture's
        // address and must be removed before the fixture goes.
        IMessageBox::setTestHook([this](const IMessageBox::Record& box) {
            boxes.push_back(box);
            return IMessageBox::ok;
        });
    }
    void TearDown() override { IMessageBox::setTestHook({}); }

    testsupport::ScratchDirectory scratch;
    std::vector<IMessageBox::Record> boxes;
};

TEST_F(CityFile, MissingFileIsReportedOnceAndGivesAnEmptyList)
{
    const CityList cities;
    EXPECT_EQ(cities.count(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot open city file \"ORLM.CTY\".");
    EXPECT_EQ(boxes[0].title, "Orlamber");
    EXPECT_EQ(boxes[0].owner, IWindow::desktopWindow());
    EXPECT_EQ(boxes[0].style, IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
}

TEST_F(CityFile, AFolderInItsPlaceIsReportedLikeAMissingFile)
{
    // On Linux a folder can be opened for reading, so a successful open alone does not prove that
    // there is a file to read.
    std::filesystem::create_directory(scratch.path() / "ORLM.CTY");
    const CityList cities;
    EXPECT_EQ(cities.count(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot open city file \"ORLM.CTY\".");
}

TEST_F(CityFile, AFifoInItsPlaceIsReportedLikeAMissingFileWithoutWaitingForAWriter)
{
    // Opening a FIFO for reading normally blocks until something opens it for writing, which would
    // hang the program at start-up.
    testsupport::Fifo fifo("ORLM.CTY");
    const CityList cities;
    EXPECT_FALSE(fifo.releasedReader()) << "the open waited for a writer";
    EXPECT_EQ(cities.count(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot open city file \"ORLM.CTY\".");
}

TEST_F(CityFile, KeepsValidLinesInFileOrderAsTheirFirst47Columns)
{
    const std::string oslo = cityLine("Oslo, Norway", "10:45", "59:55", "1");
    const std::string perth = cityLine("Perth, Australia", "115:52", "-31:57", "+8");
    const std::string quito = cityLine("Quito, Ecuador", "-78:31", "-0:13", "-5");
    // Mixes valid lines with a comment, an empty line and garbage. The second Pelko must stay, as
    // duplicates are kept. The Perth line is cut to 44 characters: its CR must go before three
    // blanks fill it up to 47, and Quito must count without a line feed.
    scratch.write("ORLM.CTY",
                  "# name                    long    lat    tz\n"
                  "\n" +
                      pelko + "   extra\n" + "garbage line that is long enough to be looked at ...\n" + oslo +
                      "\n" + pelko + "\n" + perth.substr(0, 44) + "\r\n" + // a short line written with CR LF
                      quito);                                              // no final line feed
    const CityList cities;
    EXPECT_TRUE(boxes.empty());
    const std::vector<std::string> expected{pelko, oslo, pelko, perth.substr(0, 44) + "   ", quito};
    EXPECT_EQ(cities.lines(), expected);
    ASSERT_EQ(cities.count(), 5);
    EXPECT_EQ(cities.line(3).size(), 47u);
}

TEST_F(CityFile, ReadsAtMost10000Lines)
{
    std::string text = cityLine("First", "0", "0", "0") + "\n";
    for (int i = 2; i < 10000; ++i)
        text += "#\n";
    text += cityLine("Ten thousandth", "0", "0", "0") + "\n";
    for (int i = 10001; i <= 10005; ++i)
        text += cityLine("Beyond " + std::to_string(i), "0", "0", "0") + "\n";
    scratch.write("cities.txt", text);

    const CityList cities("cities.txt");
    ASSERT_EQ(cities.count(), 2);
    EXPECT_EQ(cityNameText(cities.line(0)), padded("First", 25));
    EXPECT_EQ(cityNameText(cities.line(1)), padded("Ten thousandth", 25));
}

TEST_F(CityFile, LinesLongerThanAReadStayWhole)
{
    const std::string oslo = cityLine("Oslo, Norway", "10:45", "59:55", "1");
    // Both long lines go well beyond a usual buffer size. If one were split, its rest would be
    // judged as a line of its own, and a city next to the break could be lost.
    scratch.write("ORLM.CTY",
                  "#" + std::string(100000, 'x') + "\n" + oslo + std::string(70000, ' ') + "\n" + oslo);
    const CityList cities;
    EXPECT_EQ(cities.lines(), (std::vector<std::string>{oslo, oslo}));
}

TEST_F(CityFile, FileWithoutValidLinesGivesAnEmptyListSilently)
{
    scratch.write("ORLM.CTY", "# only a comment\nshort\n");
    const CityList cities;
    EXPECT_EQ(cities.count(), 0);
    // A file that opens but holds no city is not an error, in contrast to a missing one: the list
    // is just as empty, but no box appears.
    EXPECT_TRUE(boxes.empty());
}

} // namespace
