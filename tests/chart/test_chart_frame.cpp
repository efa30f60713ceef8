// A frame draws the background and then every enabled layer, each once and in the frame's order, onto the
// space it is given; a disabled layer draws nothing.
#include "chart/chart_window.hpp"
#include "chart_test_support.hpp"
#include "layer_order.hpp"
#include "platform/local_clock.hpp"
#include "recording_presentation_space.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace charttest;

constexpr long march5th2024 = 2460375;

using layerorder::layerCount;
using layerorder::layers;
using layerorder::lines;

class ChartFrame : public ::testing::Test {
  protected:
    platform::TestClockSource computer{march5th2024, 21 * 3600 + 7 * 60};
    ChartFixture f{PaintThread::off};

    void SetUp() override { layerorder::showEveryLayer(f.settings); }

    // Draws a frame onto a recording space, and each layer alone onto a space of its own from the very
    // context that the frame's layers get.
    struct Drawn {
        std::vector<std::string> frame;
        layerorder::Drawings alone;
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
void expectLayers(const std::vector<std::string>& frame, const layerorder::Drawings& alone,
                  const std::vector<int>& shown)
{
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame[0].rfind("fillRect", 0), 0u) << frame[0];
    const std::size_t end = layerorder::matchLayers(frame, 1, alone, shown, "frame");
    if (end != std::string::npos) {
        EXPECT_EQ(end, frame.size()) << "the frame draws more than the layers shown";
    }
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
