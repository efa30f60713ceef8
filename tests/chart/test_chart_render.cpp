// A whole chart as the window draws it, with the real star database: the evening sky of 5 March 2024 over
// Boulder, Colorado, looking south. The picture is kept as a PNG in the build folder for a person to look at.
#include "chart_test_support.hpp"

#include "astronomy/solar_system.hpp"
#include "platform/local_clock.hpp"
#include "platform/qt/window_core.hpp"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using charttest::ChartFixture;
using charttest::PaintThread;
using charttest::pumpUntil;

constexpr long march5th2024 = 2460375;

// What the frame was drawn with, kept so that the test can project with the same matrices.
struct FrameCopy {
    Settings settings;
    SimulationClock clock{0.0, 0.0, 0};
    std::atomic<int> keepDrawing{1};
    RenderContext context{&settings, &clock, &keepDrawing};
    double julianDate = 0.0;
    double siderealTime = 0.0;
    bool taken = false;

    void take(const RenderContext& frame)
    {
        settings = *frame.settings;
        clock = *frame.clock;
        context.scaleX = frame.scaleX;
        context.scaleY = frame.scaleY;
        context.width = frame.width;
        context.height = frame.height;
        std::copy(std::begin(frame.equatorialToView), std::end(frame.equatorialToView),
                  context.equatorialToView);
        std::copy(std::begin(frame.horizonToView), std::end(frame.horizonToView), context.horizonToView);
        julianDate = clock.julianDate();
        siderealTime = clock.siderealTime();
        taken = true;
    }
};

std::uint32_t pixelAt(const QImage& image, int x, int y)
{
    return image.pixel(x, image.height() - 1 - y) & 0xFFFFFF;
}

struct NamedStar {
    const char* name;
    double rightAscension;
    double declination;
};

TEST(ChartRender, EveningSkyOverBoulderLookingSouth)
{
    const std::string databaseFile = ORLM_RUN_DIR "/ORLM.DB";
    if (!std::filesystem::exists(databaseFile))
        GTEST_SKIP() << databaseFile << " has not been built";

    platform::TestClockSource computer{march5th2024, 21 * 3600 + 7 * 60};
    ChartFixture f(PaintThread::off, databaseFile);
    f.settings.setView(30, 180, 1.0);
    FrameCopy frame;
    ChartWindow& chart =
        f.build(ISize(1000, 700), [&](const RenderContext& context) { frame.take(context); });
    ASSERT_TRUE(pumpUntil([&] { return frame.taken && f.commands.statusLineCommands >= 1; }));

    const QImage image = platform::screenImageOf(&chart);
    ASSERT_EQ(image.size(), QSize(1000, 700));
    const std::filesystem::path picture =
        std::filesystem::path(ORLM_RUN_DIR).parent_path() / "chart_render_boulder.png";
    EXPECT_TRUE(image.save(QString::fromStdString(picture.string())));

    // The three stars take the 3 x 3 white core of the two brightest symbols.
    const NamedStar stars[] = {
        {"Sirius", 1.767791, -0.291751}, {"Betelgeuse", 1.549729, 0.129276}, {"Rigel", 1.372432, -0.143146}};
    for (const NamedStar& star : stars) {
        int x = 0, y = 0;
        SCOPED_TRACE(star.name);
        ASSERT_EQ(ChartWindow::project(frame.context, star.rightAscension, star.declination, x, y),
                  chart::insideArea);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                EXPECT_EQ(pixelAt(image, x + dx, y + dy), 0xFFFFFFu) << "at " << x + dx << ", " << y + dy;
    }

    // The planets above the horizon are discs in the planets' colour at their positions.
    SolarSystem solarSystem;
    const std::uint32_t planetColour = platform::colourRgb(f.settings.colour(1));
    int planetsSeen = 0;
    for (int body = 0; body < 8; ++body) {
        double ra = 0, dec = 0;
        solarSystem.position(body, frame.julianDate, ra, dec);
        int altitude = 0, azimuth = 0;
        chart::directionOf(frame.siderealTime, f.settings.latitude(), ra, dec, altitude, azimuth);
        int x = 0, y = 0;
        if (altitude < 2 || ChartWindow::project(frame.context, ra, dec, x, y) != chart::insideArea)
            continue;
        SCOPED_TRACE(solarSystem.name(body));
        ++planetsSeen;
        EXPECT_EQ(pixelAt(image, x, y), planetColour);
        EXPECT_EQ(pixelAt(image, x + 2, y), planetColour);
        EXPECT_EQ(pixelAt(image, x, y - 2), planetColour);
    }
    // Jupiter and Uranus stood in the west that evening.
    EXPECT_GE(planetsSeen, 2);
}

} // namespace
