// Deep-sky objects, constellations and the solar system.
#include "astronomy/constellation_list.hpp"
#include "astronomy/solar_system.hpp"
#include "test_layers_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace layertest;

namespace {

// ---- deep sky ----

struct DeepSkySky {
    // Kept after loading because point() looks up the coordinates of the drawn objects in it.
    DatabaseBuilder builder;
    std::unique_ptr<StarDatabase> database;

    explicit DeepSkySky(const Frame& frame)
    {
        // The four objects inside the window come first, so the i-th symbol drawn belongs to entry
        // i. The last two must be left out for different reasons: one projects outside the window,
        // and the other has a negative declination, more than 90 degrees from the north celestial
        // pole at which the frame looks.
        builder.deepSkies = {deepSky("M31", frame.offset(-50.5, 20.5)),
                             deepSky("NGC 7000", frame.offset(30.5, -40.5)), // all eight characters
                             deepSky("AB C", frame.offset(60.5, 60.5)),      // an inner blank stays
                             deepSky("", frame.offset(-20.5, -70.5)),        // eight blanks
                             deepSky("Out", frame.offset(0.5, 130.5)),       // beyond the top edge
                             deepSky("Behind", {1.0, -0.7})};
        // Loading takes what the builder holds at this moment, so the records must be filled in
        // first.
        database = builder.load();
    }

    // Projects entry i with the frame's current view, so the frame must not be turned between
    // drawing and this call.
    IPoint point(const Frame& frame, int i) const
    {
        const DeepSkyRecord& r = builder.deepSkies[i];
        return frame.project({r.rightAscension, r.declination}).point;
    }
};

void drawDeepSky(Frame& frame, const StarDatabase& database)
{
    chartlayers::drawDeepSky(frame.context, database, frame.bitmaps);
}

TEST(DeepSkyLayer, SymbolsAndTrimmedNamesForObjectsInsideTheWindow)
{
    Frame frame;
    frame.settings.setShowDeepSky(true);
    frame.settings.setShowDeepSkyNames(true);
    frame.settings.setColour(8, CLR_PALEGRAY);
    const DeepSkySky sky(frame);

    drawDeepSky(frame, *sky.database);

    const auto blits = frame.space.callsOf(Op::bitBlt);
    // Four of the six records get a symbol. The one with the blank name is among them, which is
    // why there is one text fewer than there are symbols.
    ASSERT_EQ(blits.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const IPoint p = sky.point(frame, i);
        // The symbol's corner lies 4 units left of and below the object, while the name starts 8
        // to the right, clear of the symbol.
        EXPECT_EQ(blits[i].point, IPoint(p.x - 4, p.y - 4));
        EXPECT_EQ(frame.space.blitted[i], &frame.bitmaps[7]);
    }
    const auto texts = frame.space.texts();
    ASSERT_EQ(textsOf(texts), (std::vector<IString>{"M31", "NGC 7000", "AB C"}));
    const IPoint m31 = sky.point(frame, 0);
    EXPECT_EQ(texts[0].point, IPoint(m31.x + 8, m31.y - 4));
    EXPECT_EQ(texts[0].colour, CLR_PALEGRAY);
    EXPECT_EQ(texts[0].mix, FM_OR);
}

TEST(DeepSkyLayer, OnPaperFilledCirclesAndWiderLabelOffset)
{
    Frame frame(Medium::paper);
    frame.settings.setShowDeepSky(true);
    frame.settings.setShowDeepSkyNames(true);
    const DeepSkySky sky(frame);

    drawDeepSky(frame, *sky.database);

    EXPECT_TRUE(frame.space.callsOf(Op::bitBlt).empty());
    const auto arcs = frame.space.callsOf(Op::fullArc);
    ASSERT_EQ(arcs.size(), 4u);
    const IPoint m31 = sky.point(frame, 0);
    EXPECT_EQ(arcs[0].from, m31);
    // The multiplier is a 16.16 fixed-point number: 2800000 / 65536 is about 42.7 units of radius.
    // The name's offset of 63 therefore starts it outside the circle, where the screen's offset of
    // 8 would put it on top.
    EXPECT_EQ(arcs[0].multiplier, 2800000);
    EXPECT_EQ(arcs[0].value, DRO_OUTLINEFILL);
    EXPECT_EQ(arcs[0].pattern, PATSYM_SOLID);
    EXPECT_EQ(arcs[0].mix, FM_OVERPAINT);
    const auto texts = frame.space.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].point, IPoint(m31.x + 63, m31.y - 4));
}

// Names depend on the symbols' switch: with symbols off, the names' switch alone draws nothing.
// Each block has its own frame, so the second recording starts empty.
TEST(DeepSkyLayer, SwitchesDecideWhatIsDrawn)
{
    {
        Frame frame;
        frame.settings.setShowDeepSky(false);
        frame.settings.setShowDeepSkyNames(true);
        const DeepSkySky sky(frame);
        drawDeepSky(frame, *sky.database);
        EXPECT_TRUE(frame.space.calls().empty());
    }
    {
        Frame frame;
        frame.settings.setShowDeepSky(true);
        frame.settings.setShowDeepSkyNames(false);
        const DeepSkySky sky(frame);
        drawDeepSky(frame, *sky.database);
        EXPECT_EQ(frame.space.callsOf(Op::bitBlt).size(), 4u);
        EXPECT_TRUE(frame.space.texts().empty());
    }
}

// The flag is tested before an object, not between its symbol and its name. Cleared from the
// start, it leaves the recording empty; cleared by the first symbol, it still lets M31 get its
// name before the walk ends.
TEST(DeepSkyLayer, ClearedFlagStopsAfterTheObjectInHand)
{
    {
        Frame frame;
        frame.settings.setShowDeepSky(true);
        const DeepSkySky sky(frame);
        frame.keepDrawing = 0;
        drawDeepSky(frame, *sky.database);
        EXPECT_TRUE(frame.space.calls().empty());
    }
    {
        Frame frame;
        frame.settings.setShowDeepSky(true);
        frame.settings.setShowDeepSkyNames(true);
        const DeepSkySky sky(frame);
        frame.stopAfter(opIs(Op::bitBlt));
        drawDeepSky(frame, *sky.database);
        EXPECT_EQ(frame.space.callsOf(Op::bitBlt).size(), 1u);
        EXPECT_EQ(textsOf(frame.space.texts()), std::vector<IString>{"M31"});
    }
}

// ---- constellations ----

struct Figures {
    DatabaseBuilder builder;
    std::unique_ptr<StarDatabase> database;
    // Holds separators and hidden points too, so that an index here matches the position in the
    // loaded list.
    std::vector<Sky> points;

    // Two figures: A-B-C, then D (beyond the edge) - E, a point behind the viewer, G-H.
    explicit Figures(const Frame& frame)
    {
        // Indices 0 to 2 are A, B and C, 4 and 5 are D and E, 7 and 8 are G and H. Index 3, with
        // its negative right ascension, separates the figures, and index 6 is the point behind the
        // viewer. Neither may produce a pen call.
        points = {frame.offset(-50.5, -50.5),
                  frame.offset(-20.5, 10.5),
                  frame.offset(0.5, 40.5),
                  {-1.0, 0.0},
                  frame.offset(140.5, 20.5),
                  frame.offset(60.5, 30.5),
                  {2.0, -0.6},
                  frame.offset(10.5, -60.5),
                  frame.offset(50.5, -80.5)};
        for (const Sky& p : points)
            builder.figures.push_back(figurePoint(p));
        database = builder.load();
    }

    IPoint at(const Frame& frame, int i) const { return frame.project(points[i]).point; }
};

void drawConstellations(Frame& frame, const StarDatabase& database)
{
    chartlayers::drawConstellations(frame.context, database);
}

// Keeps moves and lines in drawing order, since a move between two lines is what shows that the
// pen was lifted.
std::vector<Call> penCalls(const Frame& frame)
{
    std::vector<Call> calls;
    for (const Call& call : frame.space.calls()) {
        if (call.op == Op::move || call.op == Op::line)
            calls.push_back(call);
    }
    return calls;
}

TEST(ConstellationLines, PenLiftsAtSeparatorsAndBehindTheViewerButJoinsPointsBeyondTheEdge)
{
    Frame frame;
    frame.settings.setShowConstellationNames(false);
    frame.settings.setColour(0, CLR_GREEN);
    const Figures figures(frame);

    drawConstellations(frame, *figures.database);

    const auto calls = penCalls(frame);
    // Nine entries give seven calls. The separator at 3 makes 4 a new start, and the hidden point
    // at 6 does the same for 7. Point 4 lies outside the window but still gets its move, because
    // dropping it would lose the visible part of the line to 5.
    const std::vector<std::pair<Op, int>> expected = {{Op::move, 0}, {Op::line, 1}, {Op::line, 2},
                                                      {Op::move, 4}, {Op::line, 5}, {Op::move, 7},
                                                      {Op::line, 8}};
    // Must stop the test on a mismatch, because the loop indexes both lists with the same counter.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].op, expected[i].first) << i;
        EXPECT_EQ(calls[i].point, figures.at(frame, expected[i].second)) << i;
        EXPECT_EQ(calls[i].colour, CLR_GREEN);
        EXPECT_EQ(calls[i].mix, FM_OR);
    }
}

TEST(ConstellationLines, ListThatBeginsWithTheEndMarkerDrawsNothing)
{
    Frame frame;
    frame.settings.setShowConstellationNames(false);
    DatabaseBuilder builder; // no points: the end marker comes first
    const auto database = builder.load();

    drawConstellations(frame, *database);

    EXPECT_TRUE(penCalls(frame).empty());
}

TEST(ConstellationLines, ClearedFlagEndsTheWalkAndSkipsTheNames)
{
    Frame frame;
    // Names are switched on so that the empty text list below shows that the cleared flag
    // suppressed them.
    frame.settings.setShowConstellationNames(true);
    const Figures figures(frame);
    frame.stopAfter(opIs(Op::line));

    drawConstellations(frame, *figures.database);

    const auto calls = penCalls(frame);
    // The move to A and the line to B. That first line clears the flag, so the line to C is not
    // drawn.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].op, Op::line);
    EXPECT_TRUE(frame.space.texts().empty());
}

TEST(ConstellationNamesStop, ClearedFlagEndsTheNamesAfterTheLabelInHand)
{
    Frame frame;
    // Without lines, the names are the first thing drawn, and the first label is what clears the
    // flag. Unlike the horizon's compass labels, which run to the end once begun, these stop after
    // one.
    frame.settings.setShowConstellationLines(false);
    frame.settings.setShowConstellationNames(true);
    DatabaseBuilder builder;
    const auto database = builder.load();
    frame.stopAfter(opIs(Op::charStringAt));

    drawConstellations(frame, *database);

    EXPECT_EQ(frame.space.texts().size(), 1u);
}

// Rows whose label lies in front of the viewer, in table order, and their label points.
std::vector<std::pair<IString, IPoint>> visibleLabels(const Frame& frame, bool fullNames)
{
    std::vector<std::pair<IString, IPoint>> labels;
    const ConstellationList list;
    for (int i = 0; i < list.count(); ++i) {
        Sky at;
        list.labelPosition(i, at.ra, at.dec);
        const auto p = frame.project(at);
        // A result of -1 marks a position behind the viewer. Positions outside the window have
        // other results and stay in the list, as the layer draws them too.
        if (p.result != -1)
            labels.emplace_back(fullNames ? list.fullName(i) : list.abbreviation(i), p.point);
    }
    return labels;
}

class ConstellationNames : public ::testing::TestWithParam<bool> {};

TEST_P(ConstellationNames, LabelsCentredOnTheirPositionUnlessBehindTheViewer)
{
    const bool fullNames = GetParam();
    Frame frame; // looking at the north celestial pole
    frame.settings.setShowConstellationLines(false);
    frame.settings.setShowConstellationNames(true);
    frame.settings.setFullConstellationNames(fullNames);
    DatabaseBuilder builder;
    const auto database = builder.load();

    drawConstellations(frame, *database);

    // The expected labels come from the same table and projection as the frame's view, so the test
    // checks selection, order and placement without fixed coordinates.
    const auto expected = visibleLabels(frame, fullNames);
    const auto texts = frame.space.texts();
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto& [text, point] = expected[i];
        EXPECT_EQ(texts[i].text, text);
        // Text is 8 units wide per character: "UMi" is 24 wide and starts 12 left of its position,
        // while "Ursa Minor" is 80 wide and starts 40 left. The baseline lies 8 below the
        // position.
        const int width = static_cast<int>(text.size()) * 8;
        EXPECT_EQ(texts[i].point, IPoint(point.x - width / 2, point.y - 8)) << text;
    }
    const auto drawn = textsOf(texts);
    // One constellation near each celestial pole: looking north, the first must appear and the
    // second, behind the viewer, must not.
    const IString ursaMinor = fullNames ? "Ursa Minor" : "UMi";
    const IString octans = fullNames ? "Octans" : "Oct";
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), ursaMinor), drawn.end());
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), octans), drawn.end());
    // Labels beyond the window's edge are drawn too (the space clips them): far more than fit inside.
    const auto inside = std::count_if(texts.begin(), texts.end(), [](const Call& c) {
        // Tests where a label starts, not how far it reaches, so one that begins left of the
        // window counts as outside.
        return c.point.x >= 0 && c.point.x < 200 && c.point.y >= 0 && c.point.y < 200;
    });
    EXPECT_LT(inside, static_cast<long>(texts.size()));
}

// The suffix becomes part of the test's name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Layers, ConstellationNames, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "full" : "abbreviated"); });

// ---- solar system ----

// 8 April 2024, 18:00 UT (the frame's clock): the Moon stands before the Sun, Mercury near them.
struct SolarSystemView {
    struct Body {
        IString name;
        IPoint point;
    };
    // Bodies behind the viewer are skipped, so a position in this list can differ from the body's
    // index, which is therefore stored with it.
    std::vector<std::pair<int, Body>> visible; // body index, in drawing order

    // Turns the frame toward the Sun as well as collecting the expected points, so it must run
    // before drawing. The projections come after lookAt and use the same Julian date as the Sun's
    // position; otherwise they would belong to another view.
    explicit SolarSystemView(Frame& frame)
    {
        SolarSystem bodies;
        const double jd = frame.clock.julianDate();
        Sky sun;
        bodies.position(8, jd, sun.ra, sun.dec);
        frame.lookAt(sun);
        for (int body = 0; body < 10; ++body) {
            Sky at;
            bodies.position(body, jd, at.ra, at.dec);
            const auto p = frame.project(at);
            if (p.result != -1)
                visible.push_back({body, {bodies.name(body), p.point}});
        }
    }

    // Lets a test make sure that the bodies it relies on are in view before it draws conclusions
    // from the drawing.
    bool isVisible(int body) const
    {
        return std::any_of(visible.begin(), visible.end(), [body](const auto& v) { return v.first == body; });
    }
};

struct SolarCase {
    Medium medium;
    // Both sizes are 16.16 fixed-point arc multipliers, so 3 << 16 stands for a radius of 3 units.
    long planet;
    long sunMoon;
    int moonNameColour; // a colour index
};

void PrintTo(const SolarCase& c, std::ostream* out)
{
    *out << (c.medium == Medium::paper ? "paper" : "screen");
}

class SolarSystemLayer : public ::testing::TestWithParam<SolarCase> {};

TEST_P(SolarSystemLayer, DisksInOrderWithNamesCentredAboveThem)
{
    const SolarCase& c = GetParam();
    Frame frame(c.medium);
    // Three different colours, so that a body drawn with another group's setting is noticed: index
    // 1 serves the planets, 2 the Sun and 3 the Moon.
    frame.settings.setColour(1, CLR_RED);
    frame.settings.setColour(2, CLR_YELLOW);
    frame.settings.setColour(3, CLR_DARKGRAY);
    const SolarSystemView view(frame);
    // Requires a planet, the Sun and the Moon in view, so that each colour and size branch of the
    // loop below is exercised.
    ASSERT_TRUE(view.isVisible(0) && view.isVisible(8) && view.isVisible(9));

    chartlayers::drawSolarSystem(frame.context);

    const auto arcs = frame.space.callsOf(Op::fullArc);
    const auto texts = frame.space.texts();
    ASSERT_EQ(arcs.size(), view.visible.size());
    ASSERT_EQ(texts.size(), view.visible.size());
    for (std::size_t i = 0; i < arcs.size(); ++i) {
        const auto& [body, expected] = view.visible[i];
        // Indices below 8 are planets, 8 is the Sun and 9 the Moon. The Sun and Moon share a size
        // but not a colour.
        const bool planet = body < 8;
        const long multiplier = planet ? c.planet : c.sunMoon;
        const int colour = planet ? CLR_RED : body == 8 ? CLR_YELLOW : CLR_DARKGRAY;
        EXPECT_EQ(arcs[i].from, expected.point) << expected.name;
        EXPECT_EQ(arcs[i].multiplier, multiplier) << expected.name;
        EXPECT_EQ(arcs[i].value, DRO_OUTLINEFILL);
        EXPECT_EQ(arcs[i].mix, FM_OVERPAINT);
        EXPECT_EQ(arcs[i].pattern, PATSYM_SOLID);
        EXPECT_EQ(arcs[i].colour, colour) << expected.name;

        EXPECT_EQ(texts[i].text, expected.name);
        const int width = static_cast<int>(expected.name.size()) * 8;
        // The shift keeps the whole units of the radius: 3200000 gives 48, so a planet's name on
        // paper sits 48 + 3 = 51 above its centre, and 4000000 gives 61, so the Sun's sits 64
        // above.
        const int radius = static_cast<int>(multiplier >> 16);
        EXPECT_EQ(texts[i].point, IPoint(expected.point.x - width / 2, expected.point.y + radius + 3))
            << expected.name;
        // Names use the mix held in the frame's context, whereas the disks are painted over
        // whatever lies beneath them.
        EXPECT_EQ(texts[i].mix, frame.context.mix);
        EXPECT_EQ(texts[i].colour, body == 9 ? c.moonNameColour : colour) << expected.name;
    }
}

// On screen the Moon's name keeps the Moon's own colour, dark gray.
INSTANTIATE_TEST_SUITE_P(Layers, SolarSystemLayer,
                         ::testing::Values(SolarCase{Medium::screen, 3 << 16, 5 << 16, CLR_DARKGRAY},
                                           // The Moon's printed name takes the planets' colour.
                                           SolarCase{Medium::paper, 3200000, 4000000, CLR_RED}),
                         [](const auto& info) {
                             return std::string(info.param.medium == Medium::paper ? "paper" : "screen");
                         });

TEST(SolarSystemLayerStops, ClearedFlagAmongThePlanetsStillDrawsTheSunButNotTheMoon)
{
    Frame frame;
    const SolarSystemView view(frame);
    ASSERT_TRUE(view.isVisible(8) && view.isVisible(9));
    // The first disk clears the flag. That planet still gets its name and the remaining planets
    // are skipped, but the Sun is drawn without a test of the flag, which takes effect again
    // before the Moon.
    frame.stopAfter(opIs(Op::fullArc));

    chartlayers::drawSolarSystem(frame.context);

    EXPECT_EQ(textsOf(frame.space.texts()), (std::vector<IString>{view.visible.front().second.name, "Sun"}));
}

TEST(SolarSystemLayerStops, NothingWhenSwitchedOff)
{
    Frame frame;
    const SolarSystemView view(frame);
    // The other solar system tests draw without switching the layer on, so they rely on a new
    // frame having it on. It has to be turned off here explicitly.
    frame.settings.setShowSolarSystem(false);

    chartlayers::drawSolarSystem(frame.context);

    EXPECT_TRUE(frame.space.calls().empty());
}

} // namespace
