/*
 * Checks parseAngle, which reads a sign, whole units and optional minutes and seconds from a text,
 * and hands back a result code and a value. One table of texts, bounds and expected answers drives
 * a single parameterized test. A separate test covers what a std::string in the table cannot show,
 * namely text behind the terminator and a null pointer.
 */
#include "settings/angle_parser.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct AngleCase {
    std::string text;
    // Both bounds are allowed values and apply to the whole angle: with 90 as the highest, "90:00"
    // passes and "90:01" gives 2.
    int lowest;
    int highest;
    // 0 is a good angle, 1 a text with no number in it, 2 a number out of range (also minutes or
    // seconds of 60), 3 a text of the wrong form.
    int result;
    double value;
};

// GoogleTest finds this by its name and prints the case with it when a test fails.
void PrintTo(const AngleCase& c, std::ostream* os)
{
    *os << '"' << c.text << "\" in " << c.lowest << ".." << c.highest;
}

// "Any bounds" cases use -360..360, the widest a caller could pass.
const AngleCase angleCases[] = {
    {"-105:10", -180, 180, 0, -105.0 - 10.0 / 60.0},
    {"40:06", -90, 90, 0, 40.1},
    {"-7:00", -12, 12, 0, -7.0},
    {"", -360, 360, 1, 0.0},
    {"   ", -360, 360, 1, 0.0},
    {"-", -360, 360, 1, 0.0},
    {"- 5", -12, 12, 0, -5.0},
    {" 12:30 ", -90, 90, 0, 12.5},
    {"12:5", -90, 90, 0, 12.0 + 5.0 / 60.0},
    {"12:", -90, 90, 0, 12.0},
    {"12:30:", -90, 90, 0, 12.5},
    {":30", -360, 360, 3, 0.0},
    {"12::30", -90, 90, 3, 0.0},
    {"1234", -360, 360, 3, 0.0},
    {"361", -360, 360, 2, 0.0},
    {"12:345", -90, 90, 3, 0.0},
    {"12:60", -90, 90, 2, 0.0},
    {"12:75x", -90, 90, 2, 0.0},
    {"5.5", -360, 360, 3, 0.0},
    {"5 0", -360, 360, 3, 0.0},
    {"90:00", -90, 90, 0, 90.0},
    {"90:01", -90, 90, 2, 0.0},
    {"-12:30", -12, 12, 2, 0.0},
    {"-0:30", -12, 12, 0, -0.5},
    // The sign reaches minutes and seconds; seconds are sixtieths of a minute.
    {"-1:02:03", -12, 12, 0, -(1.0 + 2.0 / 60.0 + 3.0 / 3600.0)},
    {"+ 12:30:30 ", -90, 90, 0, 12.0 + 30.5 / 60.0},
    {"180:00:00", -180, 180, 0, 180.0},
    {"180:00:01", -180, 180, 2, 0.0},
    {"-180:00:01", -180, 180, 2, 0.0},
    {"-90", -90, 90, 0, -90.0},
    {"91", -90, 90, 2, 0.0},
    {"12:30:60", -90, 90, 2, 0.0},
    {"12:30:123", -90, 90, 3, 0.0},
    {"12:30:30:30", -90, 90, 3, 0.0},
    {"12\t", -90, 90, 3, 0.0},
    {"\t12", -90, 90, 3, 0.0},
    {"--5", -90, 90, 3, 0.0},
    {"+", -90, 90, 1, 0.0},
    // Blanks before the first digit only when a sign or nothing stands before them.
    {"5 :30", -90, 90, 3, 0.0},
    // With a bound of 0 the whole units cannot tell -0:30 from 0:30.
    {"-0:30", 0, 12, 2, 0.0},
    {"0:30", -12, 0, 2, 0.0},
    {"-0:30", -12, 0, 0, -0.5},
    // Bounds that do not hold 0.
    {"10:30", 10, 20, 0, 10.5},
    {"9:59", 10, 20, 2, 0.0},
    {"-10:30", -20, -10, 0, -10.5},
    {"-9:30", -20, -10, 2, 0.0},
};

class AngleParser : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleParser, GivesResultAndValue)
{
    const AngleCase& c = GetParam();
    double value = 99.0; // must be reset whatever the result
    EXPECT_EQ(parseAngle(c.text.c_str(), value, c.lowest, c.highest), c.result);
    if (c.result == 0) {
        // Sixtieths have no exact binary form, so a tiny difference is allowed; the reset value
        // below must be exactly 0.
        EXPECT_NEAR(value, c.value, 1e-12);
    } else {
        EXPECT_EQ(value, 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, AngleParser, ::testing::ValuesIn(angleCases),
                         [](const ::testing::TestParamInfo<AngleCase>& info) {
                             // Test names may not hold colons or blanks, so the index serves as
                             // the name. A case put in the middle renumbers those after it.
                             return "case" + std::to_string(info.index);
                         });

TEST(AngleParserText, StopsAtTerminatorAndToleratesNull)
{
    double value = 1.0;
    // The array goes on behind the inner terminator; reading past it would meet letters that are
    // no part of an angle.
    const char withTail[] = "12:30\0xyz";
    EXPECT_EQ(parseAngle(withTail, value, -90, 90), 0);
    EXPECT_DOUBLE_EQ(value, 12.5);
    EXPECT_EQ(parseAngle(nullptr, value, -90, 90), 1);
    EXPECT_EQ(value, 0.0);
}

} // namespace
