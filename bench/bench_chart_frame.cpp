// Whole chart frames on a full-HD image with every layer on and the real star database to magnitude 7.0,
// beside the clear of the same image that starts every frame. Run from anywhere: the database is read from
// the run folder; without it the frame benchmarks are skipped.
#include "astronomy/simulation_clock.hpp"
#include "astronomy/star_database.hpp"
#include "chart/chart_layers.hpp"
#include "chart/chart_window.hpp"
#include "platform/image_space.hpp"
#include "platform/iresource.hpp"
#include "platform/local_clock.hpp"
#include "settings/settings.hpp"

#include <QApplication>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr int width = 1920;
constexpr int height = 1080;
constexpr int scrollBarWidth = 16;
constexpr long march5th2024 = 2460375;
constexpr int backgroundSlot = 10;

const StarDatabase* database()
{
    static const std::unique_ptr<StarDatabase> loaded = [] {
        const std::string file = ORLM_RUN_DIR "/ORLM.DB";
        return std::filesystem::exists(file) ? std::make_unique<StarDatabase>(file) : nullptr;
    }();
    return loaded.get();
}

std::array<IBitmap, 8> symbolBitmaps()
{
    std::array<IBitmap, 8> bitmaps;
    IResourceLibrary resources;
    for (std::size_t i = 0; i < bitmaps.size(); ++i)
        bitmaps[i] = resources.loadBitmap(133 + i);
    return bitmaps;
}

// Everything a frame shows: Boulder, 5 March 2024 at 21:07.
struct Frame {
    platform::TestClockSource computer{march5th2024, 21 * 3600 + 7 * 60};
    Settings settings;
    SimulationClock clock{-7.0, -105.27, 0};
    std::atomic<int> keepDrawing{1};
    std::unique_ptr<IImageSpace> space = makeImageSpace(width, height);
    RenderContext context{&settings, &clock, &keepDrawing};
    std::array<IBitmap, 8> bitmaps = symbolBitmaps();

    Frame(int altitude, int azimuth, double zoom)
    {
        settings.setLongitude("-105:16");
        settings.setLatitude("40:01");
        settings.setTimeZone("-7:00");
        settings.setLimitingMagnitude(700);
        settings.setShowConstellationLines(true);
        settings.setShowConstellationNames(true);
        settings.setShowStarNames(true);
        settings.setShowCelestialGrid(true);
        settings.setShowAltAzGrid(true);
        settings.setShowHorizon(true);
        settings.setShowSolarSystem(true);
        settings.setShowDeepSky(true);
        settings.setShowDeepSkyNames(true);
        settings.setView(altitude, azimuth, zoom);
        clock.stop();

        double perRadianX = 0, perRadianY = 0;
        ChartWindow::displayScales(IDeviceCaps{width + scrollBarWidth, height, 3780, 3780}, scrollBarWidth,
                                   perRadianX, perRadianY);
        context.scaleX = settings.zoom() * perRadianX;
        context.scaleY = settings.zoom() * perRadianY;
        context.hps = space.get();
        context.width = width;
        context.height = height;
        context.mix = FM_OR;
        context.labelGap = space->fontMetrics().maxDescender;
    }

    void clear() { space->fillRect(IRectangle(0, 0, width, height), settings.colour(backgroundSlot)); }

    // What ChartWindow::drawFrame draws, in its order.
    void draw(const StarDatabase& stars)
    {
        clear();
        ChartWindow::buildMatrices(context);
        chartlayers::drawHorizon(context);
        chartlayers::drawDeepSky(context, stars, bitmaps);
        chartlayers::drawStars(context, stars, bitmaps);
        chartlayers::drawConstellations(context, stars);
        chartlayers::drawAltAzGrid(context);
        chartlayers::drawEquatorialGrid(context);
        chartlayers::drawSolarSystem(context);
    }
};

void clearFrame(benchmark::State& state)
{
    Frame frame(30, 180, 1.0);
    for (auto _ : state) {
        frame.clear();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(clearFrame)->Name("clear_1920x1080")->Unit(benchmark::kMicrosecond);

// Arguments: view altitude, view azimuth, zoom in hundredths.
void wholeFrame(benchmark::State& state)
{
    const StarDatabase* stars = database();
    if (!stars) {
        state.SkipWithError("ORLM.DB has not been built into the run folder");
        return;
    }
    Frame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) / 100.0);
    for (auto _ : state) {
        frame.draw(*stars);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(wholeFrame)
    ->Name("frame_1920x1080")
    ->ArgNames({"alt", "az", "zoom100"})
    ->Args({30, 180, 100}) // the evening sky to the south
    ->Args({90, 0, 100})   // straight up
    ->Args({0, 90, 100})   // the eastern horizon
    ->Args({-30, 0, 100})  // below the horizon
    ->Args({30, 180, 44})  // widest zoom
    ->Args({30, 180, 759}) // narrowest zoom
    ->Unit(benchmark::kMicrosecond);

// The same frame without the star, constellation and deep-sky names: how much of a frame is text.
void frameWithoutNames(benchmark::State& state)
{
    const StarDatabase* stars = database();
    if (!stars) {
        state.SkipWithError("ORLM.DB has not been built into the run folder");
        return;
    }
    Frame frame(30, 180, 1.0);
    frame.settings.setShowStarNames(false);
    frame.settings.setShowConstellationNames(false);
    frame.settings.setShowDeepSkyNames(false);
    for (auto _ : state) {
        frame.draw(*stars);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(frameWithoutNames)
    ->Name("frame_1920x1080_without_names/alt:30/az:180")
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Text needs a GUI application; never a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
