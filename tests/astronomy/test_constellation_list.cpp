/*
 * Checks the constellation table through its index lookups. A few rows are compared by exact
 * value, indices outside 0 to 88 must give empty strings and leave the caller's coordinates alone,
 * and a last pass over the whole table checks form only: lengths, ranges and duplicates. The
 * sample pins contents, while the pass covers the rows the sample leaves out.
 */
#include "astronomy/constellation_list.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// The expected radians are built with this ten-digit value. Full-precision pi differs from it by
// about 1e-11, far more than the four units in the last place that EXPECT_DOUBLE_EQ allows.
constexpr double pi = 3.1415926536;

struct Row {
    int index;
    const char* abbreviation;
    const char* latinName;
    double hours;
    double degrees;
};

const Row sampleRows[] = {
    {0, "And", "Andromeda", 0.4, 38},           {8, "Boo", "Bo\x94tes", 14.6, 30},
    {25, "CrA", "Corona Australis", 18.6, -41}, {28, "CMa", "Canis Major", 6.8, -24},
    {57, "Oct", "Octans", 20.5, -82},           {73, "Ser", "Serpens Caput", 15.6, 9},
    {74, "Ser", "Serpens Cauda", 18.2, -2},     {82, "Tuc", "Tucana", 23.8, -63},
    {84, "UMi", "Ursa Minor", 15, 77},          {88, "Vul", "Vulpecula", 20.2, 25},
};

TEST(ConstellationList, RowsGiveNamesAndLabelPositionsInRadians)
{
    const ConstellationList list;
    ASSERT_EQ(list.count(), 89);
    for (const Row& row : sampleRows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(list.abbreviation(row.index), row.abbreviation);
        EXPECT_EQ(list.fullName(row.index), row.latinName);
        double ra = 0;
        double dec = 0;
        ASSERT_TRUE(list.labelPosition(row.index, ra, dec));
        EXPECT_DOUBLE_EQ(ra, row.hours * pi / 12);
        EXPECT_DOUBLE_EQ(dec, row.degrees * pi / 180);
    }
}

TEST(ConstellationList, RowsOutsideTheTableGiveNothing)
{
    const ConstellationList list;
    for (int i : {-1, 89, 1000}) {
        EXPECT_EQ(list.fullName(i), "");
        EXPECT_EQ(list.abbreviation(i), "");
        double ra = 7.5;
        double dec = -7.5;
        EXPECT_FALSE(list.labelPosition(i, ra, dec));
        EXPECT_EQ(ra, 7.5);
        EXPECT_EQ(dec, -7.5);
    }
}

// Catches a slipped row or a typing error anywhere in the table.
TEST(ConstellationList, EveryRowIsWellFormed)
{
    const ConstellationList list;
    std::map<std::string, int> abbreviations;
    std::set<std::string> names;
    for (int i = 0; i < list.count(); ++i) {
        SCOPED_TRACE(i);
        const std::string abbreviation = list.abbreviation(i);
        EXPECT_EQ(abbreviation.size(), 3u);
        ++abbreviations[abbreviation];
        EXPECT_TRUE(names.insert(list.fullName(i)).second) << list.fullName(i);
        double ra;
        double dec;
        ASSERT_TRUE(list.labelPosition(i, ra, dec));
        EXPECT_GE(ra, 0.0);
        EXPECT_LT(ra, 2 * pi);
        EXPECT_GE(dec, -pi / 2);
        EXPECT_LE(dec, pi / 2);
    }
    // 89 rows give 88 abbreviations because Serpens is split into Caput and Cauda, rows 73 and 74,
    // which share Ser; their full names still differ.
    EXPECT_EQ(abbreviations.size(), 88u);
    EXPECT_EQ(abbreviations["Ser"], 2);
}

} // namespace
