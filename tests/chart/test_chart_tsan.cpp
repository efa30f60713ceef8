// The hand-over between the user-interface thread and the paint thread, hammered: meant to run under
// ThreadSanitizer, where any unordered access between the two fails the run.
#include "chart_test_support.hpp"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using charttest::ChartFixture;
using charttest::PaintThread;
using charttest::pumpUntil;

TEST(ChartTsan, ThousandsOfFramesWhileTheViewIsReadBack)
{
    ChartFixture f(PaintThread::on);
    std::atomic<int> framesSetUp{0};
    ChartWindow& chart = f.build(ISize(320, 240), [&](const RenderContext&) { ++framesSetUp; });
    ASSERT_TRUE(pumpUntil([&] { return framesSetUp >= 1; }));

    constexpr int requests = 3000;
    for (int i = 0; i < requests; ++i) {
        if (i % 50 == 0)
            f.settings.setView(i % 180 - 90, (i * 7) % 360, i % 100 == 0 ? 1.5 : 1.0 / 1.5);
        chart.refresh();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();

        double azimuth = -1, altitude = -9;
        chart.unproject(IPoint(i % 320, (i * 3) % 240), azimuth, altitude);
        ASSERT_GE(azimuth, 0.0);
        ASSERT_LT(azimuth, 2 * chart::pi);
        ASSERT_GE(altitude, -chart::pi / 2);
        ASSERT_LE(altitude, chart::pi / 2);
        const chart::FrameGeometry frame = chart.lastFrameGeometry();
        ASSERT_EQ(frame.width, 320);
        ASSERT_EQ(frame.height, 240);
    }
    // Nearly every request reached the painter (a few refreshes may merge into one paint).
    EXPECT_GT(f.commands.statusLineCommands, requests / 2);
    EXPECT_GT(framesSetUp, requests / 2);

    chart.shutdown();
}

} // namespace
