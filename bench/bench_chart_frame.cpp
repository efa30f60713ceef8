// Whole chart frames on a full-HD image (the main view also at 3840x2160) with every layer on and the real
// star database to magnitude 7.0, beside the clear of the same image that starts every frame. Run from
// anywhere: the database is read from the run folder; without it the frame benchmarks are skipped.
//
// On a shared machine read the ratios, which the run prints at its end from the medians of its repetitions
// (nine, randomly interleaved, unless the command line asks otherwise): each frame over the clear of its
// image, and the 3840x2160 frame over the 1920x1080 frame.
#include "astronomy/simulation_clock.hpp"
#include "astronomy/star_database.hpp"
#include "chart/chart_layers.hpp"
#include "chart/chart_window.hpp"
#include "platform/image_space.hpp"
#include "platform/iresource.hpp"
#include "platform/local_clock.hpp"
#include "settings/settings.hpp"

#include <QApplication>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int fullHdWidth = 1920;
constexpr int fullHdHeight = 1080;
constexpr int scrollBarWidth = 16;
constexpr long march5th2024 = 2460375;
constexpr int backgroundSlot = Settings::slotBackground;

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
    int width;
    int height;
    std::unique_ptr<IImageSpace> space = makeImageSpace(width, height);
    RenderContext context{&settings, &clock, &keepDrawing};
    std::array<IBitmap, 8> bitmaps = symbolBitmaps();

    Frame(int altitude, int azimuth, double zoom, int frameWidth = fullHdWidth,
          int frameHeight = fullHdHeight)
        : width(frameWidth), height(frameHeight)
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

    // What ChartWindow::drawFrame draws.
    void draw(const StarDatabase& stars)
    {
        ChartWindow::buildMatrices(context);
        chartlayers::drawScreenLayers(context, stars, bitmaps, settings.colour(backgroundSlot));
    }
};

template <int width, int height> void clearFrame(benchmark::State& state)
{
    Frame frame(30, 180, 1.0, width, height);
    for (auto _ : state) {
        frame.clear();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(clearFrame<fullHdWidth, fullHdHeight>)->Name("clear_1920x1080")->Unit(benchmark::kMicrosecond);
BENCHMARK(clearFrame<2 * fullHdWidth, 2 * fullHdHeight>)
    ->Name("clear_3840x2160")
    ->Unit(benchmark::kMicrosecond);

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

// The main view at twice the size: the same sky at twice the scale.
void fourKFrame(benchmark::State& state)
{
    const StarDatabase* stars = database();
    if (!stars) {
        state.SkipWithError("ORLM.DB has not been built into the run folder");
        return;
    }
    Frame frame(30, 180, 1.0, 2 * fullHdWidth, 2 * fullHdHeight);
    for (auto _ : state) {
        frame.draw(*stars);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(fourKFrame)->Name("frame_3840x2160/alt:30/az:180/zoom100:100")->Unit(benchmark::kMicrosecond);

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

// The console report, and at its end the ratios of the medians of every benchmark's repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nRatios of the medians of the repetitions:\n");
        for (const auto& [name, samples] : times_) {
            if (name.rfind("frame_", 0) != 0)
                continue;
            const char* clear = name.rfind("frame_3840x2160", 0) == 0 ? "clear_3840x2160" : "clear_1920x1080";
            const double frame = median(name);
            std::printf("  %-52s %9.0f us  %5.2fx the clear (%zu runs)\n", name.c_str(), frame,
                        frame / median(clear), samples.size());
        }
        const double fullHd = median("frame_1920x1080/alt:30/az:180/zoom100:100");
        const double fourK = median("frame_3840x2160/alt:30/az:180/zoom100:100");
        if (fullHd > 0 && fourK > 0)
            std::printf("  3840x2160 frame over the 1920x1080 frame (alt 30, az 180): %.2fx\n",
                        fourK / fullHd);
    }

  private:
    double median(const std::string& name) const
    {
        const auto found = times_.find(name);
        if (found == times_.end() || found->second.empty())
            return 0.0;
        std::vector<double> samples = found->second;
        const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
        std::nth_element(samples.begin(), middle, samples.end());
        return *middle;
    }

    std::map<std::string, std::vector<double>> times_;
};

} // namespace

int main(int argc, char** argv)
{
    // Text needs a GUI application; never a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    // Interleaved repetitions unless the command line says how many.
    std::vector<char*> arguments(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=9";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(arguments.begin(), arguments.end(), [](const char* argument) {
            return std::string(argument).rfind("--benchmark_repetitions", 0) == 0;
        })) {
        arguments.push_back(repetitions);
        arguments.push_back(interleaving);
    }
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
