// A frame draws the background and then every enabled layer, each once and in the frame's order, onto the
// space it is given; a disabled layer draws nothing.
#include "chart/chart_window.hpp"
#include "chart_test_support.hpp"
#include "platform/local_clock.hpp"
#include "recording_presentation_space.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace charttest;

constexpr long march5th2024 = 2460375;

using Layer = void (ChartWindow::*)(RenderContext&);
using Switch = bool (Settings::*)(bool);

struct LayerCase {
    const char* name;
    Layer draw;
    Switch show; // nullptr: the layer has no switch of its own
};

// The frame's order.
const LayerCase layers[] = {
    {"horizon", &ChartWindow::drawHorizon, &Settings::setShowHorizon},
    {"deep sky", &ChartWindow::drawDeepSky, &Settings::setShowDeepSky},
    {"stars", &ChartWindow::drawStars, nullptr},
    {"constellations", &ChartWindow::drawConstellations, nullptr},
    {"alt/az grid", &ChartWindow::drawAltAzGrid, &Settings::setShowAltAzGrid},
    {"equatorial grid", &ChartWindow::drawEquatorialGrid, &Settings::setShowCelestialGrid},
    {"solar system", &ChartWindow::drawSolarSystem, &Settings::setShowSolarSystem},
};
constexpr int layerCount = static_cast<int>(std::size(layers));

std::vector<std::string> lines(const RecordingPresentationSpace& space)
{
    std::vector<std::string> result;
    for (const RecordingPresentationSpace::Call& call : space.calls())
        result.push_back(call.describe());
    return result;
}

class ChartFrame : public ::testing::Test {
  protected:
    platform::TestClockSource computer{march5th2024, 21 * 3600 + 7 * 60};
    ChartFixture f{PaintThread::off};

    void SetUp() override
    {
        Settings& s = f.settings;
        // Orion and Sirius low in the south-west, the Moon's and planets' part of the sky in view.
        s.setView(20, 215, 1.0);
        s.zoomBy(0.5);
        s.setShowHorizon(true);
        s.setShowDeepSky(true);
        s.setShowDeepSkyNames(true);
        s.setShowStarNames(true);
        s.setShowConstellationLines(true);
        s.setShowConstellationNames(true);
        s.setShowAltAzGrid(true);
        s.setShowCelestialGrid(true);
        s.setShowSolarSystem(true);
    }

    // Draws a frame onto a recording space, and each layer alone onto a space of its own from the very
    // context that the frame's layers get.
    struct Drawn {
        std::vector<std::string> frame;
        std::vector<std::string> alone[layerCount];
    };
    Drawn draw()
    {
        Drawn drawn;
        ChartWindow& chart = *f.chart;
        chart.setFrameHook([&](const RenderContext& context) {
            for (int i = 0; i < layerCount; ++i) {
                RecordingPresentationSpace alone(chart.size());
                RenderContext copy = context;
                copy.hps = &alone;
                (chart.*layers[i].draw)(copy);
                drawn.alone[i] = lines(alone);
            }
        });
        RecordingPresentationSpace space(chart.size());
        chart.drawFrame(&space);
        chart.setFrameHook({});
        drawn.frame = lines(space);
        return drawn;
    }

    // A new snapshot of the settings for the frames drawn from now on.
    void takeSnapshot()
    {
        const int before = f.commands.statusLineCommands;
        f.chart->refresh();
        ASSERT_TRUE(pumpUntil([&] { return f.commands.statusLineCommands > before; }));
    }
};

// Expects `frame` to be the background's fill and then, in order and each whole, the layers `shown` as
// `alone` has them.
void expectLayers(const std::vector<std::string>& frame, const std::vector<std::string> (&alone)[layerCount],
                  const std::vector<int>& shown)
{
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame[0].rfind("fillRect", 0), 0u) << frame[0];
    std::size_t at = 1;
    for (int i : shown) {
        const std::vector<std::string>& layer = alone[i];
        ASSERT_LE(at + layer.size(), frame.size()) << "the frame ends before " << layers[i].name;
        const auto start = frame.begin() + static_cast<std::ptrdiff_t>(at);
        const auto differ = std::mismatch(layer.begin(), layer.end(), start);
        if (differ.first != layer.end()) {
            ADD_FAILURE() << layers[i].name << " is not what the frame draws next: call "
                          << at + static_cast<std::size_t>(differ.first - layer.begin()) << " is \""
                          << *differ.second << "\", the layer's is \"" << *differ.first << "\"";
            return;
        }
        at += layer.size();
    }
    EXPECT_EQ(at, frame.size()) << "the frame draws more than the layers shown";
}

TEST_F(ChartFrame, DrawsTheBackgroundThenEveryLayerInOrder)
{
    f.build(ISize(400, 300));
    takeSnapshot();
    const Drawn drawn = draw();
    for (int i = 0; i < layerCount; ++i)
        ASSERT_FALSE(drawn.alone[i].empty()) << layers[i].name << " draws nothing in this view";
    expectLayers(drawn.frame, drawn.alone, {0, 1, 2, 3, 4, 5, 6});
}

TEST_F(ChartFrame, ADisabledLayerDrawsNothingAndTheOthersKeepTheirOrder)
{
    f.build(ISize(400, 300));
    takeSnapshot();
    const Drawn allOn = draw();
    for (int off = 0; off < layerCount; ++off) {
        if (!layers[off].show)
            continue;
        SCOPED_TRACE(layers[off].name);
        (f.settings.*layers[off].show)(false);
        takeSnapshot();
        std::vector<int> shown;
        for (int i = 0; i < layerCount; ++i)
            if (i != off)
                shown.push_back(i);
        expectLayers(draw().frame, allOn.alone, shown);
        (f.settings.*layers[off].show)(true);
    }
}

} // namespace
