#include "chart/projection.hpp"

#include "astronomy/simulation_clock.hpp"
#include "platform/local_clock.hpp"
#include "settings/settings.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using chart::pi;

constexpr double degree = pi / 180.0;
constexpr long march5th2024 = 2460375;

// A frame for a site at latitude 40:01 at a fixed instant, looking where a test says.
class ProjectionTest : public ::testing::Test {
  protected:
    ProjectionTest() : computer(march5th2024, 12 * 3600), clock(-7.0, -105.27, 0)
    {
        settings.setLatitude("40:01");
        clock.set(IDate(march5th2024), ITime(21, 7), -7.0, -105.27, 0);
        clock.stop();
        context.width = 201;
        context.height = 101;
        context.scaleX = 100.0;
        context.scaleY = 100.0;
    }

    void look(int altitude, int azimuth)
    {
        settings.setView(altitude, azimuth, 1.0);
        chart::buildMatrices(context);
    }

    chart::FrameGeometry geometry() const
    {
        chart::FrameGeometry frame;
        frame.width = context.width;
        frame.height = context.height;
        frame.scaleX = context.scaleX;
        frame.scaleY = context.scaleY;
        frame.viewAzimuth = settings.azimuth();
        std::copy(std::begin(context.horizonToView), std::end(context.horizonToView), frame.horizonToView);
        return frame;
    }

    platform::TestClockSource computer;
    Settings settings;
    SimulationClock clock;
    std::atomic<int> keepDrawing{1};
    RenderContext context{&settings, &clock, &keepDrawing};
};

// With equatorialToView the identity, the view direction is the celestial north pole and a point's
// angular distance from it is 90 degrees minus its declination.
class IdentityProjection : public ProjectionTest {
  protected:
    IdentityProjection()
    {
        for (int i = 0; i < 9; ++i)
            context.equatorialToView[i] = i % 4 == 0 ? 1.0 : 0.0;
    }
};

TEST_F(IdentityProjection, ViewDirectionIsTheCentreEvenWhenRoundingPassesOne)
{
    context.equatorialToView[8] = std::nextafter(1.0, 2.0); // w2 just above 1
    int x = -1, y = -1;
    EXPECT_EQ(chart::project(context, 0.3, pi / 2, x, y), chart::insideArea);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
}

TEST_F(IdentityProjection, NinetyDegreesAwayIsInFrontAndJustBeyondIsBehind)
{
    context.width = context.height = 1000; // large enough to hold the 90-degree circle
    int x = -1, y = -1;
    // Right ascension 0 points to the top of the chart.
    EXPECT_EQ(chart::project(context, 0.0, 0.0, x, y), chart::insideArea);
    EXPECT_EQ(x, 500);
    EXPECT_EQ(y, static_cast<int>(500 + pi / 2 * 100));

    x = y = -7;
    EXPECT_EQ(chart::project(context, 0.0, -0.02 * degree, x, y), chart::behindViewer);
    EXPECT_EQ(x, -7) << "x and y are not written behind the viewer";
    EXPECT_EQ(y, -7);
    // Within the tolerance of -0.0002 the point still counts as in front.
    EXPECT_EQ(chart::project(context, 0.0, -0.01 * degree, x, y), chart::insideArea);
}

struct MarginCase {
    const char* name;
    double rightAscension; // 0: straight up, pi/2: to the right
    double offset;         // drawing units from the centre
    int expected;
};

// A half width of 100 and a half height of 50.5: an offset within 0.1 of the edge counts as outside.
const MarginCase marginCases[] = {
    {"RightWellInside", pi / 2, 99.85, chart::insideArea},
    {"RightWithinMargin", pi / 2, 99.95, chart::outsideArea},
    {"RightBeyondEdge", pi / 2, 130.0, chart::outsideArea},
    {"UpWellInside", 0.0, 50.35, chart::insideArea},
    {"UpWithinMargin", 0.0, 50.45, chart::outsideArea},
};

class ProjectionMargin : public IdentityProjection, public ::testing::WithParamInterface<MarginCase> {};

TEST_F(IdentityProjection, APositionThatIsNoNumberIsBehindAndLeavesThePointAlone)
{
    int x = -7, y = -7;
    EXPECT_EQ(chart::project(context, std::nan(""), 0.0, x, y), chart::behindViewer);
    EXPECT_EQ(chart::project(context, 0.0, std::nan(""), x, y), chart::behindViewer);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -7);
}

TEST_P(ProjectionMargin, OffsetWithinATenthOfTheEdgeIsOutside)
{
    const MarginCase& c = GetParam();
    context.width = 200;
    context.height = 101;
    const double rho = c.offset / 100.0;
    int x = 0, y = 0;
    EXPECT_EQ(chart::project(context, c.rightAscension, pi / 2 - rho, x, y), c.expected);
    // Outside or not, the point is given, so that lines can end there.
    const double dx = x - 100, dy = y - 50;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), c.offset, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProjectionMargin, ::testing::ValuesIn(marginCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectionTest, LookingSouthWestLiesRightAndHigherLiesUp)
{
    look(0, 180);
    int x = 0, y = 0;
    EXPECT_EQ(chart::projectHorizontal(context, 180 * degree, 0.0, x, y), chart::insideArea);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);

    EXPECT_EQ(chart::projectHorizontal(context, 190 * degree, 0.0, x, y), chart::insideArea);
    EXPECT_EQ(x, static_cast<int>(100 + 10 * degree * 100)) << "west of south is to the right";
    EXPECT_EQ(y, 50);

    EXPECT_EQ(chart::projectHorizontal(context, 180 * degree, 10 * degree, x, y), chart::insideArea);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, static_cast<int>(50 + 10 * degree * 100));
}

TEST_F(ProjectionTest, OppositeTheViewIsWrittenAtPiAndBehind)
{
    look(0, 180);
    int x = -10000, y = -10000;
    EXPECT_EQ(chart::projectHorizontal(context, 0.0, 0.0, x, y), chart::behindViewer);
    const double dx = x - 100, dy = y - 50;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), pi * 100, 1.5);
}

// Altitude and azimuth (north through east) of a star, by the spherical-astronomy formulas, as a check
// of the rotation matrices that does not use them.
void horizonOf(double ra, double dec, double siderealHours, double latitudeDeg, double& az, double& alt)
{
    const double hourAngle = siderealHours * pi / 12 - ra;
    const double phi = latitudeDeg * degree;
    alt = std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(hourAngle));
    az = std::atan2(-std::cos(dec) * std::sin(hourAngle),
                    std::sin(dec) * std::cos(phi) - std::cos(dec) * std::sin(phi) * std::cos(hourAngle));
    if (az < 0)
        az += 2 * pi;
}

struct Star {
    const char* name;
    double ra;
    double dec;
};

const Star stars[] = {
    {"Sirius", 1.7677, -0.2917}, {"Betelgeuse", 1.5497, 0.1293}, {"Rigel", 1.3724, -0.1431},
    {"Polaris", 0.6622, 1.5580}, {"Vega", 4.8736, 0.6769},       {"Antares", 4.3171, -0.4613},
};

TEST_F(ProjectionTest, EquatorialAndHorizontalProjectionsAgree)
{
    for (auto [alt, az] : {std::pair{30, 180}, std::pair{0, 90}, std::pair{60, 300}, std::pair{90, 0}}) {
        look(alt, az);
        context.width = context.height = 2000; // everything in front lands inside
        for (const Star& star : stars) {
            double starAz = 0, starAlt = 0;
            horizonOf(star.ra, star.dec, clock.siderealTime(), settings.latitude(), starAz, starAlt);
            int ex = 0, ey = 0, hx = 0, hy = 0;
            const int horizontal = chart::projectHorizontal(context, starAz, starAlt, hx, hy);
            const int equatorial = chart::project(context, star.ra, star.dec, ex, ey);
            SCOPED_TRACE(std::string(star.name) + " at view " + std::to_string(alt) + "/" +
                         std::to_string(az));
            EXPECT_EQ(equatorial, horizontal);
            if (horizontal != chart::behindViewer) {
                EXPECT_NEAR(ex, hx, 1);
                EXPECT_NEAR(ey, hy, 1);
            }
        }
    }
}

struct View {
    int altitude;
    int azimuth;
};

TEST_F(ProjectionTest, UnprojectOfTheCentreOfAnOddWindowIsTheViewDirection)
{
    for (View view : {View{0, 180}, View{30, 0}, View{-45, 359}, View{90, 90}, View{89, 360}}) {
        look(view.altitude, view.azimuth);
        double az = -1, alt = -1;
        chart::unproject(geometry(), IPoint(100, 50), az, alt);
        SCOPED_TRACE(std::to_string(view.altitude) + "/" + std::to_string(view.azimuth));
        EXPECT_NEAR(alt, view.altitude * degree, 1e-9);
        if (view.altitude != 90) {
            EXPECT_NEAR(az, std::fmod(view.azimuth, 360) * degree, 1e-9);
        }
        EXPECT_GE(az, 0.0);
        EXPECT_LT(az, 2 * pi);
    }
}

TEST_F(ProjectionTest, UnprojectInvertsTheHorizontalProjection)
{
    context.width = 801;
    context.height = 601;
    context.scaleX = context.scaleY = 300.0;
    for (View view : {View{0, 0}, View{30, 180}, View{-60, 270}}) {
        look(view.altitude, view.azimuth);
        for (IPoint p :
             {IPoint(0, 0), IPoint(800, 600), IPoint(399, 300), IPoint(401, 300), IPoint(600, 100)}) {
            double az = 0, alt = 0;
            chart::unproject(geometry(), p, az, alt);
            EXPECT_GE(az, 0.0);
            EXPECT_LT(az, 2 * pi);
            int x = 0, y = 0;
            chart::projectHorizontal(context, az, alt, x, y);
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
            // unproject puts the centre half a pixel lower left than project does.
            EXPECT_NEAR(x, p.x, 1);
            EXPECT_NEAR(y, p.y, 1);
        }
    }
}

TEST_F(ProjectionTest, UnprojectJustLeftOfNorthStaysBelowTwoPi)
{
    look(0, 0);
    double az = 0, alt = 0;
    chart::unproject(geometry(), IPoint(99, 50), az, alt);
    EXPECT_LT(az, 2 * pi);
    EXPECT_GT(az, 2 * pi - 2 * degree);
}

TEST_F(ProjectionTest, DirectionOfAStarMatchesItsAltitudeAndAzimuth)
{
    for (const Star& star : stars) {
        double az = 0, alt = 0;
        horizonOf(star.ra, star.dec, clock.siderealTime(), settings.latitude(), az, alt);
        int altitude = 0, azimuth = 0;
        chart::directionOf(clock.siderealTime(), settings.latitude(), star.ra, star.dec, altitude, azimuth);
        SCOPED_TRACE(star.name);
        EXPECT_NEAR(altitude, alt / degree, 0.5 + 1e-9);
        EXPECT_NEAR(azimuth, az / degree, 0.5 + 1e-9);
    }
}

TEST_F(ProjectionTest, DirectionOfTheZenithAndOfNorth)
{
    const double lst = clock.siderealTime();
    const double latitude = settings.latitude();
    int altitude = 0, azimuth = -1;
    chart::directionOf(lst, latitude, lst * pi / 12, latitude * degree, altitude, azimuth);
    EXPECT_EQ(altitude, 90);
    EXPECT_GE(azimuth, 0);
    EXPECT_LE(azimuth, 360);

    // Due north on the horizon: the meridian below the pole.
    chart::directionOf(lst, latitude, lst * pi / 12 + pi, (90 - latitude) * degree, altitude, azimuth);
    EXPECT_EQ(altitude, 0);
    EXPECT_TRUE(azimuth == 0 || azimuth == 360) << azimuth;
}

} // namespace

namespace {

// What projectInside must say of a unit vector: what projectVector says, inside or not, and the same point.
void expectInsideAgrees(const RenderContext& context, const double v[3])
{
    int x = -1, y = -1, insideX = -1, insideY = -1;
    const bool inside = chart::projectVector(context, v, x, y) == chart::insideArea;
    ASSERT_EQ(chart::projectInside(context, v, insideX, insideY), inside)
        << v[0] << ", " << v[1] << ", " << v[2];
    if (inside) {
        EXPECT_EQ(insideX, x);
        EXPECT_EQ(insideY, y);
    }
}

// The equatorial unit vector that the context's view sees at angular distance rho in direction theta (from
// the top of the chart toward the right).
void viewedAt(const RenderContext& context, double rho, double theta, double v[3])
{
    const double w[3] = {std::cos(theta) * std::sin(rho), std::sin(theta) * std::sin(rho), std::cos(rho)};
    const double* m = context.equatorialToView;
    // The matrix is a rotation: its transpose takes the view frame back.
    for (int i = 0; i < 3; ++i)
        v[i] = m[i] * w[0] + m[3 + i] * w[1] + m[6 + i] * w[2];
}

} // namespace

TEST_F(ProjectionTest, ProjectInsideAgreesWithTheFullProjectionUpToTheEdges)
{
    struct Case {
        int altitude;
        int azimuth;
        int width;
        int height;
        double scale;
    };
    const Case cases[] = {
        {30, 180, 1904, 1080, 606.0}, {90, 0, 801, 449, 255.0},  {-30, 0, 640, 480, 3000.0},
        {10, 359, 3, 2, 4600.0},      {0, 90, 200, 1200, 140.0}, {45, 300, 1, 1, 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.scale));
        context.width = c.width;
        context.height = c.height;
        context.scaleX = c.scale;
        context.scaleY = c.scale * 1.01;
        look(c.altitude, c.azimuth);
        double v[3];
        // All over the sky in front of the viewer and just behind it.
        for (int i = 0; i < 20000; ++i) {
            viewedAt(context, 1.5709 * ((i * 7919) % 20000) / 20000.0,
                     2 * pi * ((i * 104729) % 20000) / 20000.0, v);
            expectInsideAgrees(context, v);
        }
        // Across each edge, where the offset passes the edge's tenth of a unit.
        const double halfWidth = c.width * 0.5 - 0.1, halfHeight = c.height * 0.5 - 0.1;
        for (double nudge : {-1e-3, -1e-7, -1e-10, 0.0, 1e-10, 1e-7, 1e-3}) {
            for (double side : {-1.0, 1.0}) {
                viewedAt(context, (halfWidth + nudge) / context.scaleX, side * pi / 2, v);
                expectInsideAgrees(context, v);
                viewedAt(context, (halfHeight + nudge) / context.scaleY, side > 0 ? 0.0 : pi, v);
                expectInsideAgrees(context, v);
            }
        }
        const double noNumber[3] = {std::nan(""), 0.0, 1.0};
        expectInsideAgrees(context, noNumber);
    }
}
