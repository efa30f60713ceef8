/*
 * Checks how the star layer turns database stars into symbols and names, on the screen and on
 * paper. Each test builds a small database with DatabaseBuilder, loads it through the program's
 * own reader, draws it into a new Frame and then reads back the calls that the frame's space
 * recorded. A star is a bitmap blit on the screen and a filled circle on paper, so the tests look
 * for different calls by medium. Settings have to be changed before the layer is drawn, and star
 * positions come from Frame::offset, which depends on the frame's scale.
 */
#include "test_layers_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

using namespace layertest;

namespace {

// Magnitudes are in hundredths, as the star records hold them: 600 is 6.00 and -150 is -1.50.
// Valid sizes run from 1 to 7 with dimmest no larger than brightest; the guard cases break these
// rules on purpose.
struct StarLimitsCase {
    int limit;
    int brightest;
    int dimmest;
};

void setLimits(Settings& settings, const StarLimitsCase& limits)
{
    settings.setLimitingMagnitude(limits.limit);
    settings.setBrightestStarSize(limits.brightest);
    settings.setDimmestStarSize(limits.dimmest);
}

// Stars of the given magnitudes in a row inside the window, in the given order.
DatabaseBuilder starRow(const Frame& frame, const std::vector<int>& magnitudes)
{
    DatabaseBuilder builder;
    // Steps of 12 units from -90.5 keep up to 16 stars inside the 200 unit wide window: star 15
    // lands at 89.5. The halves keep every point away from a whole unit, where rounding could go
    // either way.
    for (std::size_t i = 0; i < magnitudes.size(); ++i)
        builder.stars.push_back(
            star(frame.offset(-90.5 + 12.0 * i, 30.5), static_cast<std::int16_t>(magnitudes[i])));
    return builder;
}

// The resource id of each blit.
std::vector<unsigned long> blittedIds(const Frame& frame)
{
    std::vector<unsigned long> ids;
    // Element i of the frame's array was loaded from resource 133 + i, so the bitmap's position in
    // the array gives back its id.
    for (const IBitmap* bitmap : frame.space.blitted)
        ids.push_back(133 + static_cast<unsigned long>(bitmap - frame.bitmaps.data()));
    return ids;
}

// The frame's own array has to go in, not a copy of it, or blittedIds would subtract pointers into
// two different arrays.
void drawStars(Frame& frame, const StarDatabase& database)
{
    chartlayers::drawStars(frame.context, database, frame.bitmaps);
}

struct SizeClassCase {
    const char* name;
    StarLimitsCase limits;
    // The magnitudes also have to stay within the limit, because the test expects one blit for
    // each pair.
    std::vector<std::pair<int, unsigned long>> magnitudeToBitmap; // brightest first
};

// googletest finds PrintTo by argument lookup and shows the case's name in a failure instead of
// the object's raw bytes.
void PrintTo(const SizeClassCase& c, std::ostream* out)
{
    *out << c.name;
}

class StarSizeClasses : public ::testing::TestWithParam<SizeClassCase> {};

TEST_P(StarSizeClasses, EachMagnitudeTakesItsBandsBitmapCentredOnThePoint)
{
    const SizeClassCase& c = GetParam();
    Frame frame;
    setLimits(frame.settings, c.limits);
    std::vector<int> magnitudes;
    std::vector<unsigned long> expected;
    for (auto [magnitude, bitmap] : c.magnitudeToBitmap) {
        magnitudes.push_back(magnitude);
        expected.push_back(bitmap);
    }
    DatabaseBuilder builder = starRow(frame, magnitudes);
    const auto database = builder.load();

    drawStars(frame, *database);

    EXPECT_EQ(blittedIds(frame), expected);
    const auto blits = frame.space.callsOf(Op::bitBlt);
    // This has to stop the test, since the loop indexes both lists with i.
    ASSERT_EQ(blits.size(), builder.stars.size());
    for (std::size_t i = 0; i < blits.size(); ++i) {
        const auto p = frame.project({builder.stars[i].rightAscension, builder.stars[i].declination});
        // A blit is placed by its lower left corner, so a centred symbol starts 2 units left of
        // the point and 2 below it: star 0, at (9, 130), is blitted at (7, 128).
        EXPECT_EQ(blits[i].point, IPoint(p.point.x - 2, p.point.y - 2)) << "star " << i;
        EXPECT_EQ(blits[i].value, ROP_SRCPAINT);
    }
}

// With sizes 7 to 1 the span from -1.50 to the limit, 600 + 150 = 750, is split into 7 bands of
// 107. A magnitude equal to a threshold belongs to the brighter band: 493 takes bitmap 134, 494
// takes 133. With sizes 3 to 3 the one band is 750 wide and its threshold is -150, so -150 already
// takes 136, one above the 135 of size 3.
INSTANTIATE_TEST_SUITE_P(Layers, StarSizeClasses,
                         ::testing::Values(
                             // Bands of 107 hundredths: thresholds 493, 386, 279, 172, 65, -42.
                             SizeClassCase{"limit600_sizes7to1",
                                           {600, 7, 1},
                                           {{-50, 139},
                                            {-42, 139},
                                            {-41, 138},
                                            {0, 138},
                                            {200, 136},
                                            {400, 134},
                                            {493, 134},
                                            {494, 133},
                                            {500, 133},
                                            {600, 133}}},
                             // One band from the limit to -1.49; brighter still takes one size more.
                             SizeClassCase{"limit600_sizes3to3",
                                           {600, 3, 3},
                                           {{-200, 136}, {-150, 136}, {-149, 135}, {0, 135}, {600, 135}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StarLayer, WalkEndsAtTheFirstStarFainterThanTheLimit)
{
    // No limit is set, so the test leans on the one a new Settings starts with: 600 is still drawn
    // and 601 ends the walk.
    Frame frame;
    // Out of order on purpose: a star after the first faint one is never looked at.
    DatabaseBuilder builder = starRow(frame, {100, 600, 601, 200});
    const auto database = builder.load();

    drawStars(frame, *database);

    EXPECT_EQ(frame.space.callsOf(Op::bitBlt).size(), 2u);
}

TEST(StarLayer, OnlyStarsInsideTheWindowGetASymbol)
{
    Frame frame;
    DatabaseBuilder builder;
    // All three magnitudes are in order and within the limit, so only the position can drop a
    // star. The inside star comes last to show that the two before it are skipped without ending
    // the walk.
    builder.stars = {star(frame.offset(150.5, 0.5), 100),  // in front, beyond the right edge
                     star({0.0, -0.5}, 150),               // behind the viewer
                     star(frame.offset(10.5, 20.5), 200)}; // inside
    const auto database = builder.load();

    drawStars(frame, *database);

    const auto blits = frame.space.callsOf(Op::bitBlt);
    ASSERT_EQ(blits.size(), 1u);
    // The centre of the 200 x 200 window is (100, 100). The offset 10.5, 20.5 lands at (110.5,
    // 120.5), which is kept as (110, 120).
    EXPECT_EQ(blits[0].point, IPoint(100 + 10 - 2, 100 + 20 - 2));
}

TEST(StarLayer, StarsOnScreenTakeTheStarColourAndOverpaint)
{
    Frame frame;
    frame.settings.setColour(9, CLR_YELLOW);
    DatabaseBuilder builder = starRow(frame, {100});
    const auto database = builder.load();

    drawStars(frame, *database);

    const auto blits = frame.space.callsOf(Op::bitBlt);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].colour, CLR_YELLOW);
    // The screen frame's own mix is FM_OR, so this value shows that the layer sets the mix for the
    // symbols itself.
    EXPECT_EQ(blits[0].mix, FM_OVERPAINT);
}

// On paper the size follows a straight line instead of bands. Size 1 has the multiplier 400000,
// and 400000 / 65536 is about 6.1 units.
struct PaperSizeCase {
    StarLimitsCase limits;
    int magnitude;
    long multiplier; // radius in 0.001 inch, 16.16
};

void PrintTo(const PaperSizeCase& c, std::ostream* out)
{
    *out << "L " << c.limits.limit << " B " << c.limits.brightest << " D " << c.limits.dimmest << " m "
         << c.magnitude;
}

class PaperStarSizes : public ::testing::TestWithParam<PaperSizeCase> {};

TEST_P(PaperStarSizes, FilledCircleAtThePointWithTheLinearSize)
{
    const PaperSizeCase& c = GetParam();
    Frame frame(Medium::paper);
    setLimits(frame.settings, c.limits);
    frame.settings.setColour(9, CLR_BLACK);
    DatabaseBuilder builder = starRow(frame, {c.magnitude});
    const auto database = builder.load();

    drawStars(frame, *database);

    EXPECT_TRUE(frame.space.callsOf(Op::bitBlt).empty());
    const auto arcs = frame.space.callsOf(Op::fullArc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].value, DRO_OUTLINEFILL);
    EXPECT_NEAR(arcs[0].multiplier, c.multiplier, 1);
    EXPECT_EQ(arcs[0].from,
              frame.project({builder.stars[0].rightAscension, builder.stars[0].declination}).point);
    EXPECT_EQ(arcs[0].pattern, PATSYM_SOLID);
    EXPECT_EQ(arcs[0].colour, CLR_BLACK);
}

// The size is dimmest + (brightest - dimmest) x (limit - magnitude) / (limit + 150). For 225 that
// is 1 + 6 x 375 / 750 = 4. Equal sizes make the slope zero, so -100 still gets 3.
INSTANTIATE_TEST_SUITE_P(Layers, PaperStarSizes,
                         ::testing::Values(PaperSizeCase{{600, 7, 1}, -150, 7 * 400000}, // B at -1.50
                                           PaperSizeCase{{600, 7, 1}, 600, 1 * 400000},  // D at the limit
                                           PaperSizeCase{{600, 7, 1}, 225, 4 * 400000},  // halfway
                                           PaperSizeCase{{600, 3, 3}, -100, 3 * 400000},
                                           PaperSizeCase{{400, 5, 2}, 400, 2 * 400000}));

// A bright named star inside, a named star beyond the limit, a named star outside the window.
struct NamedStars {
    DatabaseBuilder builder;
    std::unique_ptr<StarDatabase> database;

    // Pass the frame that will be drawn, since the positions depend on its scale. The stars run
    // from brightest to faintest because the walk ends at the first one beyond the limit. Names
    // refer to stars by index, so the calls to name() have to follow the order of the list.
    explicit NamedStars(const Frame& frame)
    {
        builder.stars = {star(frame.offset(20.5, -30.5), -150), star(frame.offset(160.5, 0.5), 50),
                         star(frame.offset(-40.5, 10.5), 590), star(frame.offset(-20.5, 40.5), 610)};
        builder.name(0, "Vega");
        builder.name(1, "Outside");
        builder.name(2, "Dim");
        builder.name(3, "Faint");
        database = builder.load();
    }

    // The index is that of the star, not of the text drawn: Dim is star 2 but text 1.
    IPoint point(const Frame& frame, int i) const
    {
        return frame.project({builder.stars[i].rightAscension, builder.stars[i].declination}).point;
    }
};

TEST(StarNames, OnlyNamedStarsWithinTheLimitAndInsideTheWindowAreNamed)
{
    Frame frame;
    frame.settings.setShowStarNames(true);
    frame.settings.setColour(7, CLR_CYAN);
    const NamedStars named(frame);

    drawStars(frame, *named.database);

    const auto texts = frame.space.texts();
    ASSERT_EQ(textsOf(texts), (std::vector<IString>{"Vega", "Dim"}));
    // Five units right of the point, a quarter of the text height (16) below it.
    const IPoint vega = named.point(frame, 0);
    EXPECT_EQ(texts[0].point, IPoint(vega.x + 5, vega.y - 4));
    EXPECT_EQ(texts[0].colour, CLR_CYAN);
    // Names keep the frame's own mix, unlike the symbols on the screen, which overpaint.
    EXPECT_EQ(texts[0].mix, FM_OR);
}

TEST(StarNames, NoNamesWhenSwitchedOff)
{
    Frame frame;
    frame.settings.setShowStarNames(false);
    const NamedStars named(frame);

    drawStars(frame, *named.database);

    EXPECT_TRUE(frame.space.texts().empty());
    // The symbols of Vega and Dim show that the layer did run and left out the names alone.
    EXPECT_EQ(frame.space.callsOf(Op::bitBlt).size(), 2u);
}

TEST(StarNames, OnPaperTheNameStartsHalfABlankRightOfTheCircle)
{
    Frame frame(Medium::paper);
    frame.settings.setShowStarNames(true);
    const NamedStars named(frame);

    drawStars(frame, *named.database);

    const auto texts = frame.space.texts();
    ASSERT_EQ(textsOf(texts), (std::vector<IString>{"Vega", "Dim"}));
    // Magnitude -1.50 is size 7: 7 x 6.1 plus half a blank (8 / 2).
    const IPoint vega = named.point(frame, 0);
    // 42.7 + 4 is 46.7, and the fraction is dropped.
    EXPECT_EQ(texts[0].point, IPoint(vega.x + 46, vega.y - 4));
    EXPECT_EQ(texts[0].mix, FM_OVERPAINT);
    // Magnitude 5.90 is size 1.08: 6.588 plus 4.
    const IPoint dim = named.point(frame, 2);
    // With the starting limits 600, 7 and 1 the size is 1 + 6 x 10 / 750 = 1.08, and 10.588
    // becomes 10.
    EXPECT_EQ(texts[1].point, IPoint(dim.x + 10, dim.y - 4));
}

// The expected symbols and names are totals for the whole frame. With a count of 0 the trigger is
// not used.
struct StopCase {
    const char* name;
    Op trigger;
    int count; // 0: the flag is clear before the layer starts
    std::size_t symbols;
    std::size_t names;
};

void PrintTo(const StopCase& c, std::ostream* out)
{
    *out << c.name;
}

class StarLayerStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(StarLayerStops, ClearedFlagEndsTheWalkWithinOneMoreObject)
{
    const StopCase& c = GetParam();
    Frame frame;
    frame.settings.setShowStarNames(true);
    DatabaseBuilder builder = starRow(frame, {100, 200, 300});
    for (int i = 0; i < 3; ++i)
        builder.name(i, "Star" + std::to_string(i));
    const auto database = builder.load();
    // stopAfter counts matching calls from 1, so a count of 0 would never match; this case has to
    // clear the flag itself.
    if (c.count == 0)
        frame.keepDrawing = 0;
    else
        frame.stopAfter(opIs(c.trigger), c.count);

    drawStars(frame, *database);

    EXPECT_EQ(frame.space.callsOf(Op::bitBlt).size(), c.symbols);
    EXPECT_EQ(frame.space.texts().size(), c.names);
}

// All symbols come before the first name: stopping at the last star leaves 3 symbols and no name,
// stopping at the first name leaves 3 symbols and 1 name.
INSTANTIATE_TEST_SUITE_P(Layers, StarLayerStops,
                         ::testing::Values(StopCase{"before", Op::bitBlt, 0, 0, 0},
                                           StopCase{"afterFirstStar", Op::bitBlt, 1, 1, 0},
                                           StopCase{"afterLastStar", Op::bitBlt, 3, 3, 0},
                                           StopCase{"afterFirstName", Op::charStringAt, 1, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// In the valid twin each size is moved into 1 to 7, dimmest is lowered to brightest where it is
// larger, and the limit is raised to at least -149. So 9 and 8 become 7 and 7, while 3 and 4
// become 3 and 3.
struct GuardCase {
    const char* name;
    StarLimitsCase damaged;
    StarLimitsCase nearestValid;
};

void PrintTo(const GuardCase& c, std::ostream* out)
{
    *out << c.name;
}

class StarLimitGuards : public ::testing::TestWithParam<std::tuple<GuardCase, Medium>> {};

// Values that only a damaged profile holds draw as the nearest valid ones would, instead of dividing by
// zero or indexing past the seven star bitmaps.
TEST_P(StarLimitGuards, DamagedLimitsDrawAsTheNearestValidOnes)
{
    const auto& [c, medium] = GetParam();
    // The row passes both ends of the scale: -300 is brighter than -1.50, and 700 is beyond the
    // limit in every case.
    const std::vector<int> magnitudes = {-300, -150, -149, -100, 0, 150, 300, 450, 600, 700};
    std::string transcripts[2];
    std::vector<unsigned long> ids[2];
    const StarLimitsCase* limits[2] = {&c.damaged, &c.nearestValid};
    for (int k = 0; k < 2; ++k) {
        // A new frame for each run keeps the transcripts to one drawing each, so that they can be
        // compared as text.
        Frame frame(medium);
        frame.settings.setShowStarNames(true);
        setLimits(frame.settings, *limits[k]);
        DatabaseBuilder builder = starRow(frame, magnitudes);
        for (std::size_t i = 0; i < magnitudes.size(); ++i)
            builder.name(static_cast<std::int32_t>(i), "S");
        const auto database = builder.load();
        drawStars(frame, *database);
        transcripts[k] = frame.space.transcript();
        ids[k] = blittedIds(frame);
        const std::size_t symbols =
            frame.space.callsOf(medium == Medium::paper ? Op::fullArc : Op::bitBlt).size();
        // Without this, two frames that drew nothing would pass as equal.
        EXPECT_GT(symbols, 0u);
    }
    // On paper nothing is blitted, so both id lists are empty and the transcripts alone decide.
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(transcripts[0], transcripts[1]);
}

// With one band per size, sizes 3 and 4 would give 3 - 4 + 1 = 0 bands, and a limit of -150 would
// leave a span of -150 + 150 = 0. A limit of -149 is the first that leaves a span, of 1.
INSTANTIATE_TEST_SUITE_P(
    Layers, StarLimitGuards,
    ::testing::Combine(::testing::Values(GuardCase{"dimmestOneAboveBrightest", {600, 3, 4}, {600, 3, 3}},
                                         GuardCase{"dimmestFarAboveBrightest", {600, 2, 6}, {600, 2, 2}},
                                         GuardCase{"sizesBeyondSeven", {600, 9, 8}, {600, 7, 7}},
                                         GuardCase{"sizesZero", {600, 0, 0}, {600, 1, 1}},
                                         GuardCase{"sizesOutsideBothEnds", {600, 12, 0}, {600, 7, 1}},
                                         GuardCase{"limitAtMinus150", {-150, 7, 1}, {-149, 7, 1}},
                                         GuardCase{"limitFarBelow", {-30000, 7, 1}, {-149, 7, 1}}),
                       ::testing::Values(Medium::screen, Medium::paper)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Medium::paper ? "_paper" : "_screen");
    });

TEST(StarLayer, HugeLimitDrawsWithoutOverflow)
{
    Frame frame;
    // The limit plus 150 still fits in 32 bits, with 497 to spare. A band is 2147483150 / 7 =
    // 306783307, and the lowest threshold, 2147483000 - 6 x 306783307 = 306783158, lies far above
    // 32767, the largest magnitude a record can hold.
    setLimits(frame.settings, {2147483000, 7, 1});
    DatabaseBuilder builder = starRow(frame, {-150, 0, 32767});
    const auto database = builder.load();

    drawStars(frame, *database);

    // Bands of some 300 million hundredths each: every real magnitude lies in the brightest.
    EXPECT_EQ(blittedIds(frame), (std::vector<unsigned long>{139, 139, 139}));
}

} // namespace
