#include "astronomy/solar_system.hpp"
#include "test_layers_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

using namespace layertest;

namespace {

constexpr int altAzColour = CLR_CYAN;
constexpr int equatorialColour = CLR_BLUE;
constexpr int eclipticColour = CLR_YELLOW;
constexpr double scale = 400; // seven units per degree: neighbouring grid points never share a pel

enum class Grid { altAz, equatorial };

// A grid frame on a large scale. The alt-az grid looks at the zenith, the equatorial grid at the north
// celestial pole, unless a test turns the view.
struct GridFrame : Frame {
    Grid grid;

    GridFrame(Grid g, Medium medium) : Frame(medium, 200, 200, scale), grid(g)
    {
        settings.setShowAltAzGrid(g == Grid::altAz);
        settings.setShowCelestialGrid(g == Grid::equatorial);
        settings.setColour(5, altAzColour);
        settings.setColour(4, equatorialColour);
        settings.setColour(2, eclipticColour);
        view(90, 180);
        lookAtPole();
    }

    void draw()
    {
        if (grid == Grid::altAz)
            chartlayers::drawAltAzGrid(context);
        else
            chartlayers::drawEquatorialGrid(context);
    }

    int gridColour() const { return grid == Grid::altAz ? altAzColour : equatorialColour; }

    // The point of a grid line at `longitude` (degrees of azimuth, or hours) and latitude (degrees).
    IPoint gridPoint(double longitude, double latitude) const
    {
        if (grid == Grid::altAz)
            return horizonPoint(longitude, latitude);
        return project({longitude * chart::pi / 12, latitude * chart::pi / 180}).point;
    }

    // Turns the view onto the horizon (alt-az) or the equator (equatorial) at that longitude, so that its
    // line runs straight up and down through the centre.
    void faceLine(double longitude)
    {
        if (grid == Grid::altAz)
            view(0, static_cast<int>(longitude));
        else
            lookAt({longitude * chart::pi / 12, 0});
    }

    std::vector<IPoint> pels(int colour) const
    {
        std::vector<IPoint> points;
        for (const Call& call : space.callsOf(Op::setPel)) {
            if (call.colour == colour)
                points.push_back(call.point);
        }
        return points;
    }
};

std::string gridName(Grid grid)
{
    return grid == Grid::altAz ? "altAz" : "equatorial";
}

struct ReachCase {
    Grid grid;
    int line; // degrees of azimuth, or hours
    int reach;
};

void PrintTo(const ReachCase& c, std::ostream* out)
{
    *out << gridName(c.grid) << " line " << c.line;
}

class GridLineReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(GridLineReach, LineRunsToItsLatitudeAndNoFurther)
{
    const ReachCase& c = GetParam();
    GridFrame frame(c.grid, Medium::screen);
    frame.faceLine(c.line);

    frame.draw();

    const auto drawn = frame.pels(frame.gridColour());
    const std::set<std::pair<int, int>> pels = [&] {
        std::set<std::pair<int, int>> s;
        for (const IPoint& p : drawn)
            s.insert({p.x, p.y});
        return s;
    }();
    auto has = [&](int latitude) {
        const IPoint p = frame.gridPoint(c.line, latitude);
        return pels.count({p.x, p.y}) == 1;
    };
    for (int sign : {1, -1}) {
        EXPECT_TRUE(has(sign * c.reach)) << sign * c.reach;
        EXPECT_TRUE(has(sign * (c.reach - 1))) << sign * (c.reach - 1);
        if (c.reach < 90) {
            EXPECT_FALSE(has(sign * (c.reach + 1))) << sign * (c.reach + 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layers, GridLineReach,
    ::testing::Values(ReachCase{Grid::altAz, 15, 80}, ReachCase{Grid::altAz, 45, 86},
                      ReachCase{Grid::altAz, 90, 90}, ReachCase{Grid::altAz, 210, 80},
                      ReachCase{Grid::altAz, 315, 86}, ReachCase{Grid::equatorial, 1, 80},
                      ReachCase{Grid::equatorial, 3, 86}, ReachCase{Grid::equatorial, 6, 90},
                      ReachCase{Grid::equatorial, 23, 80}),
    [](const auto& info) { return gridName(info.param.grid) + "_" + std::to_string(info.param.line); });

class GridOnScreen : public ::testing::TestWithParam<Grid> {};

// The poles are common to the lines that reach them, and the circles meet the lines: each point once.
TEST_P(GridOnScreen, EveryPointIsOnePelAndSetOnlyOnce)
{
    GridFrame frame(GetParam(), Medium::screen);

    frame.draw();

    const auto drawn = frame.pels(frame.gridColour());
    ASSERT_FALSE(drawn.empty());
    std::map<std::pair<int, int>, int> times;
    for (const IPoint& p : drawn)
        ++times[{p.x, p.y}];
    const IPoint pole = frame.gridPoint(0, 90);
    EXPECT_EQ(pole, IPoint(100, 100));
    EXPECT_EQ((times[{pole.x, pole.y}]), 1);
    const auto twice = std::count_if(times.begin(), times.end(), [](const auto& t) { return t.second > 1; });
    EXPECT_EQ(twice, 0);
    EXPECT_TRUE(frame.space.callsOf(Op::line).empty());
    for (const Call& call : frame.space.callsOf(Op::setPel))
        EXPECT_EQ(call.mix, FM_OR);
}

INSTANTIATE_TEST_SUITE_P(Layers, GridOnScreen, ::testing::Values(Grid::altAz, Grid::equatorial),
                         [](const auto& info) { return gridName(info.param); });

struct CircleCase {
    Grid grid;
    int latitude;
    int pointsPer15Degrees;
};

void PrintTo(const CircleCase& c, std::ostream* out)
{
    *out << gridName(c.grid) << " circle " << c.latitude;
}

class GridCircles : public ::testing::TestWithParam<CircleCase> {};

TEST_P(GridCircles, PointsPerFifteenDegreesFollowTheCosineOfTheLatitude)
{
    const CircleCase& c = GetParam();
    GridFrame frame(c.grid, Medium::screen);

    frame.draw();

    // Looking at the pole, the circle is a ring of radius (90 - latitude) degrees around the centre; the
    // lines cross it at 24 of its points.
    const double radius = (90 - c.latitude) * chart::pi / 180 * scale;
    const auto drawn = frame.pels(frame.gridColour());
    const auto onRing = std::count_if(drawn.begin(), drawn.end(), [&](const IPoint& p) {
        return std::abs(std::hypot(p.x - 100, p.y - 100) - radius) < 2.5;
    });
    EXPECT_EQ(onRing, 24 * c.pointsPer15Degrees);
}

INSTANTIATE_TEST_SUITE_P(Layers, GridCircles,
                         ::testing::Values(CircleCase{Grid::altAz, 75, 4}, CircleCase{Grid::altAz, 60, 7},
                                           CircleCase{Grid::altAz, 45, 11}, CircleCase{Grid::altAz, 30, 13},
                                           CircleCase{Grid::altAz, 15, 14}, CircleCase{Grid::altAz, 0, 15},
                                           CircleCase{Grid::equatorial, 75, 4},
                                           CircleCase{Grid::equatorial, 60, 7},
                                           CircleCase{Grid::equatorial, 0, 15}),
                         [](const auto& info) {
                             return gridName(info.param.grid) + "_" + std::to_string(info.param.latitude);
                         });

// Each polyline as its number of lines after the move that starts it.
std::vector<int> polylineLengths(const Frame& frame, int colour)
{
    std::vector<int> lengths;
    for (const Call& call : frame.space.calls()) {
        if (call.colour != colour)
            continue;
        if (call.op == Op::move)
            lengths.push_back(0);
        else if (call.op == Op::line)
            ++lengths.back();
    }
    return lengths;
}

TEST(GridOnPaper, DottedPolylinesBrokenBehindTheViewer)
{
    GridFrame frame(Grid::altAz, Medium::paper);

    frame.draw();

    // Looking at the zenith, each line is seen from its top down to the horizon; the points below it lift
    // the pen. Lines of a multiple of 90 degrees include the zenith on paper.
    std::vector<int> expected;
    for (int i = 0; i < 24; ++i)
        expected.push_back(i % 6 == 0 ? 90 : i % 3 == 0 ? 86 : 80);
    // The circles from 75 down to 0 degrees, each closed by its first point again.
    for (int n : {4, 7, 11, 13, 14, 15})
        expected.push_back(24 * n);
    EXPECT_EQ(polylineLengths(frame, altAzColour), expected);

    for (const Call& call : frame.space.calls()) {
        if (call.op == Op::line) {
            EXPECT_EQ(call.lineType, LINETYPE_DOT);
        }
    }
    EXPECT_TRUE(frame.space.callsOf(Op::setPel).empty());
    EXPECT_EQ(frame.space.lineType(), LINETYPE_SOLID);
}

TEST(GridOnPaper, CircleEndsWhereItBegan)
{
    GridFrame frame(Grid::equatorial, Medium::paper);

    frame.draw();

    // The last polyline of the grid's colour is the equator.
    const auto calls = frame.space.calls();
    const auto lastMove = std::find_if(calls.rbegin(), calls.rend(), [](const Call& c) {
        return c.op == Op::move && c.colour == equatorialColour;
    });
    ASSERT_NE(lastMove, calls.rend());
    const auto lastLine = std::find_if(calls.rbegin(), calls.rend(), [](const Call& c) {
        return c.op == Op::line && c.colour == equatorialColour;
    });
    ASSERT_NE(lastLine, calls.rend());
    EXPECT_EQ(lastMove->point, frame.gridPoint(0, 0));
    EXPECT_EQ(lastLine->point, lastMove->point);
}

// The ecliptic's north pole, from the ecliptic itself.
Sky eclipticPole()
{
    double v[2][3];
    for (int k = 0; k < 2; ++k) {
        double ra = 0, dec = 0;
        eclipticLongitudeToEquatorial(k * chart::pi / 2, ra, dec);
        v[k][0] = std::cos(ra) * std::cos(dec);
        v[k][1] = std::sin(ra) * std::cos(dec);
        v[k][2] = std::sin(dec);
    }
    const double n[3] = {v[0][1] * v[1][2] - v[0][2] * v[1][1], v[0][2] * v[1][0] - v[0][0] * v[1][2],
                         v[0][0] * v[1][1] - v[0][1] * v[1][0]};
    return {std::atan2(n[1], n[0]), std::asin(n[2] / std::hypot(n[0], n[1], n[2]))};
}

struct EclipticCase {
    const char* name;
    Medium medium;
    bool fromItsPole;
    std::vector<int> polylines; // paper
    std::size_t pels;           // screen
};

void PrintTo(const EclipticCase& c, std::ostream* out)
{
    *out << c.name;
}

class Ecliptic : public ::testing::TestWithParam<EclipticCase> {};

TEST_P(Ecliptic, OnePointPerDegreeClosedOnPaper)
{
    const EclipticCase& c = GetParam();
    GridFrame frame(Grid::equatorial, c.medium);
    if (c.fromItsPole)
        frame.lookAt(eclipticPole());

    frame.draw();

    EXPECT_EQ(frame.pels(eclipticColour).size(), c.pels);
    EXPECT_EQ(polylineLengths(frame, eclipticColour), c.polylines);
    if (c.medium == Medium::paper) {
        for (const Call& call : frame.space.calls()) {
            if (call.op == Op::line && call.colour == eclipticColour) {
                EXPECT_EQ(call.lineType, LINETYPE_DOUBLEDOT);
            }
        }
        // Longitudes 0 and 360 are one point (but for the truncation of a coordinate).
        const auto calls = frame.space.calls();
        const auto first = std::find_if(calls.begin(), calls.end(), [](const Call& call) {
            return call.op == Op::move && call.colour == eclipticColour;
        });
        ASSERT_NE(first, calls.end());
        std::vector<Call> pen;
        std::copy_if(first, calls.end(), std::back_inserter(pen),
                     [](const Call& call) { return call.op == Op::move || call.op == Op::line; });
        const Call& last = pen.back();
        EXPECT_EQ(last.op, c.fromItsPole ? Op::line : Op::move);
        EXPECT_NEAR(last.point.x, first->point.x, 1);
        EXPECT_NEAR(last.point.y, first->point.y, 1);
        EXPECT_EQ(frame.space.lineType(), LINETYPE_SOLID);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layers, Ecliptic,
    ::testing::Values(EclipticCase{"screenWhole", Medium::screen, true, {}, 360},
                      // From the celestial pole only the half north of the equator is in front.
                      EclipticCase{"screenHalf", Medium::screen, false, {}, 181},
                      EclipticCase{"paperWhole", Medium::paper, true, {360}, 0},
                      // The pen lifts behind the viewer and comes down again at 360 degrees.
                      EclipticCase{"paperHalf", Medium::paper, false, {180, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct GridStopCase {
    const char* name;
    Grid grid;
    Medium medium;
    std::function<bool(const Call&)> trigger; // null: clear from the start
    std::size_t gridPoints;                   // pels, or line ends on paper
    std::size_t eclipticPoints;
};

void PrintTo(const GridStopCase& c, std::ostream* out)
{
    *out << c.name;
}

class GridStops : public ::testing::TestWithParam<GridStopCase> {};

TEST_P(GridStops, FlagIsTestedPerLineAndCircleAndPerEclipticPoint)
{
    const GridStopCase& c = GetParam();
    GridFrame frame(c.grid, c.medium);
    if (c.trigger)
        frame.stopAfter(c.trigger);
    else
        frame.keepDrawing = 0;

    frame.draw();

    auto points = [&](int colour) {
        const auto calls = frame.space.calls();
        return static_cast<std::size_t>(std::count_if(calls.begin(), calls.end(), [&](const Call& call) {
            return call.colour == colour &&
                   (call.op == Op::setPel || call.op == Op::move || call.op == Op::line);
        }));
    };
    EXPECT_EQ(points(frame.gridColour()), c.gridPoints);
    EXPECT_EQ(points(eclipticColour), c.eclipticPoints);
    EXPECT_EQ(frame.space.lineType(), LINETYPE_SOLID);
}

INSTANTIATE_TEST_SUITE_P(
    Layers, GridStops,
    ::testing::Values(
        GridStopCase{"clearBefore", Grid::equatorial, Medium::screen, nullptr, 0, 0},
        // The line in hand is finished: the first hour circle, from the pole down to the equator.
        GridStopCase{"duringFirstLine", Grid::equatorial, Medium::screen, opIs(Op::setPel), 91, 0},
        GridStopCase{"duringFirstLineOnPaper", Grid::altAz, Medium::paper, opIs(Op::move), 91, 0},
        GridStopCase{"atTheEcliptic", Grid::equatorial, Medium::screen,
                     [](const Call& c) { return c.op == Op::setColour && c.value == eclipticColour; },
                     2005 + 1392, 0},
        GridStopCase{"duringTheEcliptic", Grid::equatorial, Medium::screen,
                     [](const Call& c) { return c.op == Op::setPel && c.colour == eclipticColour; },
                     2005 + 1392, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Grids, NothingWhenSwitchedOff)
{
    for (Grid grid : {Grid::altAz, Grid::equatorial}) {
        GridFrame frame(grid, Medium::screen);
        frame.settings.setShowAltAzGrid(false);
        frame.settings.setShowCelestialGrid(false);
        frame.draw();
        EXPECT_TRUE(frame.space.calls().empty()) << gridName(grid);
    }
}

} // namespace

namespace {

// The screen's alt-az grid of a view, as the calls that drew it.
std::string altAzGrid(GridFrame& frame, int altitude, int azimuth)
{
    frame.space.clear();
    frame.view(altitude, azimuth);
    frame.draw();
    return frame.space.transcript();
}

TEST(AltAzGrid, AGridKeptFromTheLastFrameIsTheGridDrawnAfresh)
{
    GridFrame frame(Grid::altAz, Medium::screen);
    altAzGrid(frame, 20, 90);
    const std::string fresh = altAzGrid(frame, 35, 200);
    EXPECT_EQ(altAzGrid(frame, 35, 200), fresh);

    // A frame cut short in the middle of a line keeps only the lines it finished.
    altAzGrid(frame, 20, 90);
    frame.stopAfter([](const Call& call) { return call.op == Op::setPel; }, 400);
    const std::string cutShort = altAzGrid(frame, 35, 200);
    EXPECT_LT(cutShort.size(), fresh.size());
    EXPECT_EQ(fresh.compare(0, cutShort.size(), cutShort), 0);
    frame.space.afterCall = nullptr;
    frame.keepDrawing = 1;
    EXPECT_EQ(altAzGrid(frame, 35, 200), fresh);

    // Anything else the projection reads makes a new grid.
    const double scaleY = frame.context.scaleY;
    frame.context.scaleY = scaleY * 1.5;
    EXPECT_NE(altAzGrid(frame, 35, 200), fresh);
    frame.context.scaleY = scaleY;
    frame.context.width += 2;
    EXPECT_NE(altAzGrid(frame, 35, 200), fresh);
    frame.context.width -= 2;
    EXPECT_EQ(altAzGrid(frame, 35, 200), fresh);
}

} // namespace
