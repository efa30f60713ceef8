// Mouse navigation on the chart: the rubber band, recentring by click and double click, the pop-up
// menu request, Esc, and the previous-view commands.
#include "chart_test_support.hpp"

#include "chart/projection.hpp"
#include "platform/qt/window_core.hpp"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using charttest::ChartFixture;
using charttest::PaintThread;
using charttest::pumpUntil;

// Packs the point as a mouse message does, in two 16-bit halves. Going through int16_t keeps the
// bits of a negative coordinate: -80 becomes 65456, which reads as -80 again when taken as signed.
IEventData at(int x, int y)
{
    return IEventData(static_cast<std::uint16_t>(static_cast<std::int16_t>(x)),
                      static_cast<std::uint16_t>(static_cast<std::int16_t>(y)));
}

// Records the commands that reach the frame, with their second parameter.
class CommandLog : public ICommandHandler {
  public:
    struct Entry {
        unsigned long id;
        IEventData parameter2;
    };
    std::vector<Entry> entries;

    int count(unsigned long id) const
    {
        int n = 0;
        for (const Entry& e : entries)
            n += e.id == id ? 1 : 0;
        return n;
    }

  protected:
    bool command(ICommandEvent& event) override
    {
        entries.push_back({event.commandId(), event.parameter2()});
        // False leaves the command unhandled, so logging it does not keep it from other handlers.
        return false;
    }
};

struct Direction {
    int altitude;
    int azimuth;
};

class MouseTest : public ::testing::Test {
  protected:
    // Brings the chart to a known state: view 30, 180 at zoom 1, an active frame window, and a
    // finished frame at full width. The order counts, because directionAt needs a drawn frame and
    // a press is ignored while the frame window is not active.
    MouseTest() : fixture(PaintThread::off)
    {
        log.handleEventsFor(&fixture.frame);
        fixture.settings.setView(30, 180, 1.0);
        chart = &fixture.build(ISize(400, 300), [this](const RenderContext&) { ++frames; });
        QApplication::setActiveWindow(platform::widgetOf(&fixture.frame));
        pumpUntil([&] { return frames > 0 && chart->lastFrameGeometry().width == 400; });
        // One instant for every frame, so that two frames of one view are the same picture.
        chart->freeze();
        // The frame on the screen may date from before the freeze, so one more is drawn at the
        // frozen instant. Commands logged during start-up are then dropped, so that tests count
        // only their own.
        const int drawn = frames;
        chart->refresh();
        pumpUntil([&] { return frames > drawn; });
        drain();
        log.entries.clear();
    }

    // The log is declared after the fixture and so is destroyed before it. It has to be detached
    // here, while both still exist.
    ~MouseTest() override { log.stopHandlingEventsFor(&fixture.frame); }

    void drain()
    {
        // Handling one event can post another, such as a paint request, hence several rounds. Each
        // lasts up to 10 ms and ends sooner when the queue is empty.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // Where the frame last drawn puts a point, in whole degrees as the chart rounds them.
    Direction directionAt(int x, int y) const
    {
        double azimuth = 0, altitude = 0;
        chart->unproject(IPoint(x, y), azimuth, altitude);
        const double altitudeDegrees = altitude * 180 / chart::pi;
        // The cast cuts towards zero, so half a degree is added away from zero first: -12.6
        // becomes -13.1 and then -13. The azimuth gets only + 0.5, which is right from 0 up; 359.6
        // gives 360, not 0.
        return {static_cast<int>(altitudeDegrees >= 0 ? altitudeDegrees + 0.5 : altitudeDegrees - 0.5),
                static_cast<int>(azimuth * 180 / chart::pi + 0.5)};
    }

    void expectView(Direction expected, double zoom)
    {
        EXPECT_EQ(fixture.settings.altitude(), expected.altitude);
        EXPECT_EQ(fixture.settings.azimuth(), expected.azimuth);
        EXPECT_DOUBLE_EQ(fixture.settings.zoom(), zoom);
    }

    // The move to the midpoint makes the band be drawn twice, so the second outline has to replace
    // the first. The last move and the release share a point, which makes the final box the one
    // from start to end.
    void drag(int x0, int y0, int x1, int y1)
    {
        chart->sendEvent(WM_BUTTON1DOWN, at(x0, y0));
        chart->sendEvent(WM_MOUSEMOVE, at((x0 + x1) / 2, (y0 + y1) / 2));
        chart->sendEvent(WM_MOUSEMOVE, at(x1, y1));
        chart->sendEvent(WM_BUTTON1UP, at(x1, y1));
    }

    ChartFixture fixture;
    CommandLog log;
    ChartWindow* chart = nullptr;
    std::atomic<int> frames{0};
};

TEST_F(MouseTest, AClickRecentresWithoutZooming)
{
    const Direction target = directionAt(100, 220);
    chart->sendEvent(WM_BUTTON1DOWN, at(100, 220));
    EXPECT_TRUE(chart->hasPointerCaptured());
    chart->sendEvent(WM_BUTTON1UP, at(100, 220));
    EXPECT_FALSE(chart->hasPointerCaptured());
    expectView(target, 1.0);
    const int before = frames;
    drain();
    // The release only asks for a frame; it is drawn when the queue is worked off.
    EXPECT_GT(frames, before);
    // The view kept for Previous zoom is still the one from before any zoom: the start-up view.
    EXPECT_TRUE(fixture.settings.previousZoom());
    expectView({90, 180}, 1.0);
}

struct BoxCase {
    const char* name;
    int dx;
    int dy;
    double zoom;
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class RubberBand : public MouseTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(RubberBand, ZoomsTheBoxToTheWindowOrRecentresASmallOne)
{
    const BoxCase& c = GetParam();
    const int x0 = 150, y0 = 100;
    // This is the midpoint of the two corners in whole units, for boxes dragged either way: 150
    // and 157 give 307 / 2 = 153.
    const Direction centre = directionAt((2 * x0 + c.dx) / 2, (2 * y0 + c.dy) / 2);
    drag(x0, y0, x0 + c.dx, y0 + c.dy);
    expectView(centre, c.zoom);
}

// The zoom is the square root of the window's area over the box's: 120000 / 30000 = 4 gives 2.0. A
// box with both sides under 8 counts as a click, but one side of 8 is enough to zoom. A side of 0
// must not lead to a division by zero; 8 x 0 ends at the largest zoom.
INSTANTIATE_TEST_SUITE_P(
    Boxes, RubberBand,
    ::testing::Values(BoxCase{"SevenBothWays", 7, 7, 1.0}, BoxCase{"SevenBack", -7, -3, 1.0},
                      // The box's area is scaled up to the window's: 400 x 300 over 200 x 150.
                      BoxCase{"HalfTheWindow", 200, 150, 2.0}, BoxCase{"EightAcross", 8, 0, 7.59375},
                      // 200 x 1 counts; the huge factor stops at the largest zoom.
                      BoxCase{"Thin", 200, 1, 7.59375}, BoxCase{"ThinUpward", 0, 100, 7.59375}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MouseTest, ABoxDraggedOutOfTheWindowStopsAtItsEdges)
{
    // The corner stops at (0, 299); released far away, the box is the last one drawn.
    const Direction centre = directionAt((300 + 0) / 2, (40 + 299) / 2);
    chart->sendEvent(WM_BUTTON1DOWN, at(300, 40));
    chart->sendEvent(WM_MOUSEMOVE, at(-80, 500));
    chart->sendEvent(WM_BUTTON1UP, at(-500, 900));
    // From (300, 40) to (0, 299) the box is 300 x 259, which gives a zoom of about 1.24, well
    // below the largest.
    const double expectedZoom = std::min(std::sqrt(400.0 * 300.0 / (300.0 * 259.0)), 7.59375);
    expectView(centre, expectedZoom);
}

TEST_F(MouseTest, TheBoxOnTheScreenIsTheLastOneDrawnAndEscRemovesIt)
{
    const QImage before = platform::screenImageOf(chart);
    ASSERT_FALSE(before.isNull());
    chart->sendEvent(WM_BUTTON1DOWN, at(50, 60));
    chart->sendEvent(WM_MOUSEMOVE, at(200, 120));
    chart->sendEvent(WM_MOUSEMOVE, at(120, 200));
    // Paint requests draw nothing while the band is out.
    const int framesBefore = frames;
    chart->refresh();
    drain();
    EXPECT_EQ(frames, framesBefore);
    const QImage during = platform::screenImageOf(chart);

    // Exactly the outline from (50, 60) to (120, 200), XOR dark gray; nothing else changed.
    const int height = during.height();
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < during.width(); ++x) {
            // Image rows count from the top and window coordinates from the bottom: with a height
            // of 300, row 239 is y = 60.
            const int wy = height - 1 - y;
            const bool inside = x >= 50 && x <= 120 && wy >= 60 && wy <= 200;
            const bool edge = inside && (x == 50 || x == 120 || wy == 60 || wy == 200);
            // A corner lies on two sides but has to be inverted just once, since a second XOR
            // would bring the old colour back. The leftover of the first outline, to (200, 120),
            // would count as wrong too.
            const QRgb expected = edge ? (before.pixel(x, y) ^ 0x808080) : before.pixel(x, y);
            if ((during.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF))
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);

    const Direction view{static_cast<int>(fixture.settings.altitude()),
                         static_cast<int>(fixture.settings.azimuth())};
    chart->cancelRubberBand();
    EXPECT_FALSE(chart->hasPointerCaptured());
    ASSERT_TRUE(pumpUntil([&] { return frames > framesBefore; }));
    drain();
    expectView(view, 1.0);
    // The pictures can match pixel for pixel only because the clock is frozen.
    EXPECT_EQ(platform::screenImageOf(chart), before);

    // A release after Esc, and Esc without a band, do nothing.
    chart->sendEvent(WM_BUTTON1UP, at(120, 200));
    chart->cancelRubberBand();
    expectView(view, 1.0);
}

TEST_F(MouseTest, ADoubleClickRecentresOnThePointOfTheFrameLastDrawn)
{
    // The target is taken before the first click, while the frame clicked on is still the last one
    // drawn.
    const Direction target = directionAt(330, 70);
    chart->sendEvent(WM_BUTTON1DOWN, at(330, 70));
    chart->sendEvent(WM_BUTTON1UP, at(330, 70));
    expectView(target, 1.0);
    // No frame in between: the double click unprojects with the same frame.
    chart->sendEvent(WM_BUTTON1DBLCLK, at(330, 70));
    EXPECT_FALSE(chart->hasPointerCaptured());
    chart->sendEvent(WM_BUTTON1UP, at(330, 70));
    expectView(target, 1.0);
    EXPECT_FALSE(chart->hasPointerCaptured());
}

TEST_F(MouseTest, ADoubleClickTurnsToThePointAsSeenInTheFrameClickedOn)
{
    // The first click's frame is drawn before the double click arrives, as on a real screen.
    const Direction target = directionAt(330, 70);
    chart->sendEvent(WM_BUTTON1DOWN, at(330, 70));
    chart->sendEvent(WM_BUTTON1UP, at(330, 70));
    const int drawn = frames;
    pumpUntil([&] { return frames > drawn && chart->lastFrameGeometry().viewAzimuth == target.azimuth; });
    // If the new frame had not turned the point, or had never come, the test could not tell which
    // frame the double click used.
    ASSERT_NE(directionAt(330, 70).azimuth, target.azimuth) << "the new frame turned nothing";
    chart->sendEvent(WM_BUTTON1DBLCLK, at(330, 70));
    chart->sendEvent(WM_BUTTON1UP, at(330, 70));
    expectView(target, 1.0);
    EXPECT_FALSE(chart->hasPointerCaptured());
}

TEST_F(MouseTest, APressOnAFrameThatIsNotActiveStartsNoBand)
{
    QApplication::setActiveWindow(nullptr);
    chart->sendEvent(WM_BUTTON1DOWN, at(100, 100));
    EXPECT_FALSE(chart->hasPointerCaptured());
    chart->sendEvent(WM_BUTTON1UP, at(100, 100));
    expectView({30, 180}, 1.0);
}

TEST_F(MouseTest, ThePressAfterAMenuEndedIsSwallowedOnce)
{
    chart->setMenuEnded(1);
    chart->sendEvent(WM_BUTTON1DOWN, at(100, 100));
    EXPECT_FALSE(chart->hasPointerCaptured());
    chart->sendEvent(WM_BUTTON1UP, at(100, 100));
    // The first press used up the flag, so this one starts a band as usual. Cancelling it releases
    // the pointer before the test ends.
    chart->sendEvent(WM_BUTTON1DOWN, at(100, 100));
    EXPECT_TRUE(chart->hasPointerCaptured());
    chart->cancelRubberBand();
}

TEST_F(MouseTest, ButtonTwoReleasePostsThePointToTheOwner)
{
    chart->sendEvent(WM_BUTTON2DOWN, at(300, 200));
    chart->sendEvent(WM_BUTTON2DBLCLK, at(300, 200));
    drain();
    EXPECT_EQ(log.count(164), 0);
    chart->sendEvent(WM_BUTTON2UP, at(300, 200));
    EXPECT_EQ(log.count(164), 0); // posted, not sent
    drain();
    ASSERT_EQ(log.count(164), 1);
    // Other commands may be logged as well, so the entry is looked up by its id.
    for (const auto& e : log.entries)
        if (e.id == 164) {
            EXPECT_EQ(e.parameter2.number1(), 300);
            EXPECT_EQ(e.parameter2.number2(), 200);
        }
    EXPECT_FALSE(chart->hasPointerCaptured());
    expectView({30, 180}, 1.0);
}

TEST_F(MouseTest, PreviousViewThatOnlyRewritesTheAzimuthAsksForTheStatusLine)
{
    // Azimuths 0 and 360 are the same direction, so going back changes the number but not the
    // picture, and no frame is expected.
    fixture.settings.setView(30, 0, 1.0);
    fixture.settings.setView(30, 360, 1.0);
    drain();
    const int before = frames;
    log.entries.clear();
    chart->previousView();
    // Checked before any event is processed, so this command has to arrive during the call, unlike
    // the posted 164.
    EXPECT_EQ(log.count(127), 1);
    EXPECT_EQ(fixture.settings.azimuth(), 0);
    drain();
    EXPECT_EQ(frames, before);

    fixture.settings.setView(10, 90, 1.0);
    log.entries.clear();
    chart->previousView();
    EXPECT_EQ(fixture.settings.altitude(), 30);
    EXPECT_EQ(log.count(127), 0);
    EXPECT_TRUE(pumpUntil([&] { return frames > before; }));
}

TEST_F(MouseTest, PreviousZoomUndoesABoxZoom)
{
    drag(100, 100, 300, 250);
    const double zoomed = fixture.settings.zoom();
    ASSERT_GT(zoomed, 1.0);
    drain();
    const int before = frames;
    chart->previousZoom();
    expectView({30, 180}, 1.0);
    EXPECT_TRUE(pumpUntil([&] { return frames > before; }));
    // The two views change places, so a second call returns to the box zoom.
    chart->previousZoom();
    EXPECT_DOUBLE_EQ(fixture.settings.zoom(), zoomed);
}

} // namespace
