/*
 * Tests the chart's horizon layer by drawing into a recording space and comparing the recorded
 * calls with points worked out from the projection. A frame is built for a medium and a viewing
 * direction, a test may then change settings or arm a stop condition, and drawing comes last
 * because the assertions read what it recorded. Small filters pick the ground's outline, the upper
 * arc and single labels out of that ordered list. One test draws into an image instead, so that
 * filled pels can be counted. Tables of cases cover views, media, the poles, label shifts and
 * early stops.
 */
#include "platform/image_space.hpp"
#include "test_layers_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace layertest;

namespace {

// Stored under colour index 6 below, so finding it in a recorded call shows that the layer took
// its colour from the settings.
constexpr int horizonColour = CLR_GREEN;

// A 400 x 300 window at 100 units per radian: the 90-degree circle has radii of 157.08 around (200, 150).
struct HorizonFrame : Frame {
    // Sets up settings and view but draws nothing, so a test can still switch the horizon off or
    // change the latitude before it calls drawHorizon.
    HorizonFrame(Medium medium, int altitude, int azimuth) : Frame(medium, 400, 300, 100)
    {
        settings.setShowHorizon(true);
        settings.setColour(6, horizonColour);
        view(altitude, azimuth);
    }
};

void drawHorizon(Frame& frame)
{
    chartlayers::drawHorizon(frame.context);
}

// Moves are kept along with lines, so the outline's starting point is element 0 and the n-th line
// is element n.
std::vector<Call> areaLines(const Frame& frame)
{
    std::vector<Call> lines;
    for (const Call& call : frame.space.calls()) {
        if ((call.op == Op::line || call.op == Op::move) && call.inArea)
            lines.push_back(call);
    }
    return lines;
}

// Lines drawn after the area: the upper half of the circle on paper.
std::vector<Call> linesAfterArea(const Frame& frame)
{
    std::vector<Call> lines;
    // Turns on at the end of the area and stays on, so a view without ground gives an empty list.
    // Moves are not collected here: the n-th line is element n - 1, one less than in areaLines.
    bool afterArea = false;
    for (const Call& call : frame.space.calls()) {
        if (call.op == Op::endArea)
            afterArea = true;
        else if (afterArea && call.op == Op::line)
            lines.push_back(call);
    }
    return lines;
}

// Matches the whole text and returns null if no such label was drawn. The pointer refers into the
// caller's vector, which must outlive it.
const Call* label(const std::vector<Call>& texts, const IString& text)
{
    const auto it = std::find_if(texts.begin(), texts.end(), [&](const Call& c) { return c.text == text; });
    return it == texts.end() ? nullptr : &*it;
}

TEST(HorizonLayer, LookingSouthOnTheHorizonFiveLabelsAreDrawnWithinTheCircle)
{
    HorizonFrame frame(Medium::screen, 0, 180);

    drawHorizon(frame);

    const auto texts = frame.space.texts();
    // The names run clockwise from N. Facing south, N, NE and NW are more than 90 degrees from the
    // centre and drop out, while E and W, at exactly 90 degrees, must still be drawn.
    ASSERT_EQ(textsOf(texts), (std::vector<IString>{"E", "SE", "S", "SW", "W"}));
    // S straight ahead: centred on the window's centre, its baseline there.
    EXPECT_EQ(frame.horizonPoint(180), IPoint(200, 150));
    // A one-letter label is 8 units wide: S moves left by half of that, W by the full 8 and E not
    // at all, which keeps both end labels within the circle.
    EXPECT_EQ(label(texts, "S")->point, IPoint(200 - 4, 150));
    // E begins at its point on the circle's left end, W ends at its point on the right end.
    const IPoint east = frame.horizonPoint(90);
    const IPoint west = frame.horizonPoint(270);
    EXPECT_NEAR(east.x, 200 - 157, 1);
    EXPECT_NEAR(west.x, 200 + 157, 1);
    EXPECT_EQ(label(texts, "E")->point, east);
    EXPECT_EQ(label(texts, "W")->point, IPoint(west.x - 8, west.y));
    for (const Call& text : texts) {
        EXPECT_EQ(text.colour, horizonColour);
        EXPECT_EQ(text.mix, FM_OVERPAINT);
    }
}

TEST(HorizonLayer, GroundIsTheNearHalfOfTheHorizonClosedByTheLowerHalfOfTheCircle)
{
    HorizonFrame frame(Medium::screen, 0, 180);

    drawHorizon(frame);

    const auto begins = frame.space.callsOf(Op::beginArea);
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0].value, BA_BOUNDARY);
    EXPECT_EQ(begins[0].colour, horizonColour);
    EXPECT_EQ(begins[0].pattern, PATSYM_DENSE6);
    EXPECT_EQ(begins[0].mix, FM_OVERPAINT);
    EXPECT_EQ(frame.space.callsOf(Op::endArea).size(), 1u);

    const auto edges = areaLines(frame);
    // One move, 90 lines along the horizon and 90 around the circle. The horizon covers 180
    // degrees of azimuth in steps of 2, so element 45 lies at 90 + 45 * 2 = 180 and element 90 at
    // 270. The arc continues from there, with its halfway point at element 90 + 45.
    ASSERT_EQ(edges.size(), 1u + 90 + 90);
    EXPECT_EQ(edges[0].op, Op::move);
    EXPECT_EQ(edges[0].point, frame.horizonPoint(90));
    EXPECT_EQ(edges[45].point, frame.horizonPoint(180));
    EXPECT_EQ(edges[90].point, frame.horizonPoint(270));
    // Around the bottom of the circle (its lowest point at k = 0) back to its left end.
    EXPECT_EQ(edges[90 + 45].point, IPoint(200, static_cast<int>(150 - chart::pi * 100 * 0.5)));
    // The casts drop the fraction toward zero: 200 - 157.08 = 42.92 becomes 42, and for the lowest
    // point 150 - 157.08 = -7.08 becomes -7, just below the window.
    EXPECT_EQ(edges.back().point, IPoint(static_cast<int>(200 - chart::pi * 100 * 0.5), 150));
    EXPECT_TRUE(std::all_of(edges.begin() + 1, edges.end(), [](const Call& c) { return c.op == Op::line; }));
}

TEST(HorizonLayer, GroundFillsTheLowerHalfWithTheDotPattern)
{
    HorizonFrame frame(Medium::screen, 0, 180);
    const auto image = makeImageSpace(400, 300);
    // The image takes the recorder's place for this drawing, so the assertions read pels instead
    // of calls. The context is handed a plain pointer, so the image must stay alive until drawing
    // is done.
    frame.context.hps = image.get();

    drawHorizon(frame);

    // The right and top bounds are excluded, so the first region holds 160 * 96 = 15360 pels, of
    // which 3840 must be green. Its far corner (120, 40) is about 136 from the centre (200, 150),
    // inside the radius of 157, and its top stays 14 below the labels' baseline.
    auto greenIn = [&](int left, int bottom, int right, int top) {
        int count = 0;
        for (int x = left; x < right; ++x) {
            for (int y = bottom; y < top; ++y)
                count += image->pixel({x, y}) == platform::colourRgb(horizonColour);
        }
        return count;
    };
    // A quarter of the pels below the horizon, inside the circle.
    EXPECT_EQ(greenIn(120, 40, 280, 136), 160 * 96 / 4);
    // Nothing above it, away from the labels, nor below it outside the circle.
    EXPECT_EQ(greenIn(60, 170, 340, 280), 0);
    EXPECT_EQ(greenIn(0, 0, 30, 100), 0);
}

struct ViewCase {
    const char* name;
    Medium medium;
    int altitude;
    bool ground;
    std::optional<int> upperHalfColour; // the colour of the paper's upper half, if drawn
    std::size_t labels;
};

// GoogleTest finds this overload through the parameter's namespace and uses it to show the case in
// failure messages.
void PrintTo(const ViewCase& c, std::ostream* out)
{
    *out << c.name;
}

class HorizonViews : public ::testing::TestWithParam<ViewCase> {};

TEST_P(HorizonViews, GroundUpperHalfAndLabelsDependOnTheViewAndTheMedium)
{
    const ViewCase& c = GetParam();
    HorizonFrame frame(c.medium, c.altitude, 180);

    drawHorizon(frame);

    EXPECT_EQ(frame.space.callsOf(Op::beginArea).size(), c.ground ? 1u : 0u);
    const auto upper = linesAfterArea(frame);
    if (c.upperHalfColour) {
        // The arc must carry on from the ground's last point without a move. Element 44 is the
        // 45th of 90 lines, half of the arc, so it ends at the top of the circle: 150 + 157.08 cut
        // to 307.
        ASSERT_EQ(upper.size(), 90u);
        // From the circle's left end, where the ground ended, over the top to its right end.
        EXPECT_EQ(upper.front().from, areaLines(frame).back().point);
        EXPECT_EQ(upper[44].point, IPoint(200, static_cast<int>(150 + chart::pi * 100 * 0.5)));
        EXPECT_EQ(upper.back().point.x, static_cast<int>(200 + chart::pi * 100 * 0.5));
        for (const Call& line : upper)
            EXPECT_EQ(line.colour, *c.upperHalfColour);
    } else {
        EXPECT_TRUE(upper.empty());
    }
    const auto texts = frame.space.texts();
    EXPECT_EQ(texts.size(), c.labels);
    for (const Call& text : texts)
        EXPECT_EQ(text.colour, c.medium == Medium::paper ? CLR_BLACK : horizonColour);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, HorizonViews,
    ::testing::Values(ViewCase{"screenHorizon", Medium::screen, 0, true, std::nullopt, 5},
                      // Straight up on screen the ground lies outside the chart; every label is at the edge.
                      ViewCase{"screenZenith", Medium::screen, 90, false, std::nullopt, 8},
                      ViewCase{"screenNadir", Medium::screen, -90, true, std::nullopt, 8},
                      ViewCase{"paperHorizon", Medium::paper, 0, true, CLR_PALEGRAY, 5},
                      ViewCase{"paperZenith", Medium::paper, 90, true, horizonColour, 8},
                      ViewCase{"paperNadir", Medium::paper, -90, true, std::nullopt, 8}),
    [](const auto& info) { return std::string(info.param.name); });

struct LatitudeCase {
    const char* latitude;
    std::vector<IString> labels;
};

void PrintTo(const LatitudeCase& c, std::ostream* out)
{
    *out << "latitude " << c.latitude;
}

class CompassAtThePoles : public ::testing::TestWithParam<LatitudeCase> {};

TEST_P(CompassAtThePoles, EveryDirectionIsSouthAtTheNorthPoleAndNorthAtTheSouthPole)
{
    const LatitudeCase& c = GetParam();
    HorizonFrame frame(Medium::screen, 90, 180);
    ASSERT_TRUE(frame.settings.setLatitude(c.latitude));
    // The constructor set its view before the latitude changed, so the view is set again for the
    // new latitude.
    frame.view(90, 180);

    drawHorizon(frame);

    EXPECT_EQ(textsOf(frame.space.texts()), c.labels);
}

// The parentheses in the vector's constructor repeat one name eight times. The last case lies one
// arc minute from the pole and expects the ordinary names, so the special naming belongs to the
// pole itself.
INSTANTIATE_TEST_SUITE_P(Layers, CompassAtThePoles,
                         ::testing::Values(LatitudeCase{"90", std::vector<IString>(8, "S")},
                                           LatitudeCase{"-90", std::vector<IString>(8, "N")},
                                           LatitudeCase{"89:59",
                                                        {"N", "NE", "E", "SE", "S", "SW", "W", "NW"}}));

struct ShiftCase {
    int altitude;
    const char* label;
    int azimuth; // of the label
    // Left empty where the horizontal offset is not checked.
    std::optional<int> dx;
    int dy;
};

void PrintTo(const ShiftCase& c, std::ostream* out)
{
    *out << c.label << " at altitude " << c.altitude;
}

class CompassShifts : public ::testing::TestWithParam<ShiftCase> {};

// Looking up or down, labels away from straight ahead move toward the circle's inside.
TEST_P(CompassShifts, LabelOffsetFromItsHorizonPoint)
{
    const ShiftCase& c = GetParam();
    HorizonFrame frame(Medium::screen, c.altitude, 180);

    drawHorizon(frame);

    const auto texts = frame.space.texts();
    const Call* drawn = label(texts, c.label);
    ASSERT_NE(drawn, nullptr);
    const IPoint point = frame.horizonPoint(c.azimuth);
    if (c.dx) {
        EXPECT_EQ(drawn->point.x - point.x, *c.dx);
    }
    EXPECT_EQ(drawn->point.y - point.y, c.dy);
}

// For 60 degrees the vertical shift is 16 / 4 * 0.866 = 3.46, expected as 4 whole units, and 8 *
// 0.866 = 6.93 is expected as 7.
INSTANTIATE_TEST_SUITE_P(Layers, CompassShifts,
                         ::testing::Values(ShiftCase{60, "E", 90, 0, -4}, // a quarter of 16, times sin 60
                                           ShiftCase{60, "W", 270, -8, -4},
                                           ShiftCase{-60, "E", 90, -7, -4}, // and 8 sin 60 inward
                                           ShiftCase{-60, "S", 180, -4, 0}, // straight ahead: centred only
                                           // Opposite the view: half the text height.
                                           ShiftCase{90, "N", 0, std::nullopt, -8}));

struct HorizonStopCase {
    const char* name;
    Medium medium;
    std::function<bool(const Call&)> trigger; // none: the flag is clear from the start
    std::size_t areas;
    std::size_t upperLines;
    std::size_t labels;
};

void PrintTo(const HorizonStopCase& c, std::ostream* out)
{
    *out << c.name;
}

class HorizonStops : public ::testing::TestWithParam<HorizonStopCase> {};

TEST_P(HorizonStops, FlagIsTestedBeforeEachStepAndNotWithinTheLabels)
{
    const HorizonStopCase& c = GetParam();
    HorizonFrame frame(c.medium, 0, 180);
    // An empty std::function tests false, so the nullptr case clears the flag before drawing
    // instead of during it.
    if (c.trigger)
        frame.stopAfter(c.trigger);
    else
        frame.keepDrawing = 0;

    drawHorizon(frame);

    if (!c.trigger) {
        EXPECT_TRUE(frame.space.calls().empty());
    }
    EXPECT_EQ(frame.space.callsOf(Op::endArea).size(), c.areas);
    EXPECT_EQ(linesAfterArea(frame).size(), c.upperLines);
    EXPECT_EQ(frame.space.texts().size(), c.labels);
}

// The duringUpperHalf trigger has to exclude lines inside the area. Otherwise the ground's first
// line would clear the flag and the upper half would not be reached.
INSTANTIATE_TEST_SUITE_P(
    Layers, HorizonStops,
    ::testing::Values(HorizonStopCase{"clearBefore", Medium::screen, nullptr, 0, 0, 0},
                      // A ground begun is finished.
                      HorizonStopCase{"duringGround", Medium::screen, opIs(Op::beginArea), 1, 0, 0},
                      HorizonStopCase{"afterGroundOnPaper", Medium::paper, opIs(Op::endArea), 1, 0, 0},
                      HorizonStopCase{"duringUpperHalf", Medium::paper,
                                      [](const Call& c) { return c.op == Op::line && !c.inArea; }, 1, 90, 0},
                      // The labels, once begun, are all drawn.
                      HorizonStopCase{"duringLabels", Medium::screen, opIs(Op::charStringAt), 1, 0, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HorizonLayer, NothingWhenSwitchedOff)
{
    HorizonFrame frame(Medium::paper, 0, 180);
    frame.settings.setShowHorizon(false);

    drawHorizon(frame);

    EXPECT_TRUE(frame.space.calls().empty());
}

} // namespace
