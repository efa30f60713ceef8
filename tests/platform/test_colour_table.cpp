// The sixteen logical colours, as values: the table, and what the image space draws with each.
#include "platform/image_space.hpp"
#include "platform/ipresentation_space.hpp"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

struct ColourCase {
    int index;
    const char* name;
    std::uint32_t rgb;
};

// Ordered by index: the table test reads entry i as colour i, so a new or moved entry must keep to
// that.
const ColourCase colourCases[] = {
    {CLR_WHITE, "white", 0xFFFFFF},
    {CLR_BLUE, "blue", 0x0000FF},
    {CLR_RED, "red", 0xFF0000},
    {CLR_PINK, "pink", 0xFF00FF},
    {CLR_GREEN, "green", 0x00FF00},
    {CLR_CYAN, "cyan", 0x00FFFF},
    {CLR_YELLOW, "yellow", 0xFFFF00},
    {CLR_BLACK, "black", 0x000000},
    {CLR_DARKGRAY, "dark gray", 0x808080},
    {CLR_DARKBLUE, "dark blue", 0x000080},
    {CLR_DARKRED, "dark red", 0x800000},
    {CLR_DARKPINK, "dark pink", 0x800080},
    {CLR_DARKGREEN, "dark green", 0x008000},
    {CLR_DARKCYAN, "dark cyan", 0x008080},
    {CLR_BROWN, "brown", 0x808000},
    {CLR_PALEGRAY, "pale gray", 0xCCCCCC},
};

TEST(ColourTable, SixteenColoursOfTheDisplayInTheirOrder)
{
    for (int i = 0; i < 16; ++i) {
        const ColourCase& c = colourCases[i];
        EXPECT_EQ(c.index, i) << c.name;
        EXPECT_EQ(platform::colourRgb(c.index), c.rgb) << c.name;
    }
    // An index outside 0 to 15 gives 0, the same value as black, so the result alone doesn't tell
    // the two apart.
    EXPECT_EQ(platform::colourRgb(-1), 0u);
    EXPECT_EQ(platform::colourRgb(16), 0u);
}

TEST(ColourTable, TheImageSpaceDrawsEachColourAsItsValue)
{
    // One pel for each colour, with the index as its x.
    auto space = makeImageSpace(16, 1);
    space->setMix(FM_OVERPAINT);
    for (const ColourCase& c : colourCases) {
        space->setColour(c.index);
        space->setPel(IPoint(c.index, 0));
    }
    // Read back only after all sixteen are drawn, so a pel spoilt by a later one is noticed too.
    for (const ColourCase& c : colourCases)
        EXPECT_EQ(space->pixel(IPoint(c.index, 0)), c.rgb) << c.name;
}

} // namespace
