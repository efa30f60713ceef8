// The chart window: display scales, symbol bitmaps, the frame request and its hand-over to the paint
// thread, shutdown, the update timer and turning the view onto a position.
#include "chart_test_support.hpp"

#include "platform/iresource.hpp"
#include "platform/local_clock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

namespace {

using charttest::ChartFixture;
using charttest::PaintThread;
using charttest::pumpUntil;
using Clock = std::chrono::steady_clock;

// Checks the chart window from the outside: pure scale arithmetic and bitmap contents first, then
// live windows whose frames are observed through a hook. The hook's log is filled on the thread
// that draws and read on the test's thread, so a test changes settings or the computer's clock,
// asks for a refresh, pumps events until the log or a status line command shows progress, and then
// compares. The painter can be held inside its first frame, which makes stop, shutdown and
// destruction overlap with drawing on demand. Timer tests run without a paint thread and compare
// tick times with frame times.
constexpr long march5th2024 = 2460375;

// Delivers whatever is queued, the low-priority paint messages included.
void drainEvents()
{
    // Handling one event may post another, so one round is not enough. The count is fixed rather
    // than "until empty", so a chart that kept requesting frames could not hang the test.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The expected scales are in pels per radian.
struct ScaleCase {
    const char* name;
    IDeviceCaps caps;
    long scrollBar;
    double expectedX;
    double expectedY;
};

// The usable width is the display's width less the scroll bar, spread over pi radians: 1936 - 16 =
// 1920 across. The vertical scale is that figure times the ratio of the fourth to the third number
// of caps, 1920 * 2000 / 4000 = 960; the display's height does not enter. In the second case 16 -
// 16 would leave nothing, so the full width of 16 is expected instead of a zero scale.
const ScaleCase scaleCases[] = {
    {"ScrollBarTakenOff", {640, 480, 3780, 3780}, 16, 624 / 3.1415926536, 624 / 3.1415926536},
    {"NarrowDisplayKeepsItsWidth", {16, 480, 3780, 3780}, 16, 16 / 3.1415926536, 16 / 3.1415926536},
    {"TallerPelsGiveFewerPerRadianUp", {1936, 1080, 4000, 2000}, 16, 1920 / 3.1415926536, 960 / 3.1415926536},
};

class DisplayScales : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(DisplayScales, SpanHalfACircleAcrossTheUsableWidth)
{
    const ScaleCase& c = GetParam();
    double x = 0, y = 0;
    ChartWindow::displayScales(c.caps, c.scrollBar, x, y);
    EXPECT_DOUBLE_EQ(x, c.expectedX);
    EXPECT_DOUBLE_EQ(y, c.expectedY);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayScales, ::testing::ValuesIn(scaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The symbols as pictures, top row first: '#' white, '+' gray, 'o' pale gray, '.' black.
struct SymbolCase {
    unsigned long id;
    // Symbols of five rows leave the last four pointers null, so a reader must stop at the
    // symbol's own size.
    const char* rows[9];
};

// From 133 to 139 the lit area grows step by step, gray pels standing between two sizes: 135 has 5
// white pels, 136 the same 5 with 4 gray corners, 137 all 9 white.
const SymbolCase symbolCases[] = {
    {133, {".....", ".....", "..#..", ".....", "....."}},
    {134, {".....", "..+..", ".+#+.", "..+..", "....."}},
    {135, {".....", "..#..", ".###.", "..#..", "....."}},
    {136, {".....", ".+#+.", ".###.", ".+#+.", "....."}},
    {137, {".....", ".###.", ".###.", ".###.", "....."}},
    {138, {"..+..", ".###.", "+###+", ".###.", "..+.."}},
    {139, {"..#..", ".###.", "#####", ".###.", "..#.."}},
    {140,
     {"....o....", ".o.....o.", "...o.o...", ".........", "o.o.o.o.o", ".........", "...o.o...", ".o.....o.",
      "....o...."}},
};

int indexOf(char c)
{
    switch (c) {
    case '#':
        return CLR_WHITE;
    case '+':
        return CLR_DARKGRAY;
    case 'o':
        return CLR_PALEGRAY;
    default:
        return CLR_BLACK;
    }
}

TEST(SymbolBitmaps, MatchTheirPicturesPelForPel)
{
    IResourceLibrary resources;
    for (const SymbolCase& c : symbolCases) {
        const IBitmap bitmap = resources.loadBitmap(c.id);
        const int size = c.id == 140 ? 9 : 5;
        SCOPED_TRACE(c.id);
        ASSERT_EQ(bitmap.width(), size);
        ASSERT_EQ(bitmap.height(), size);
        // Bitmap rows count from the bottom while the pictures are written from the top, hence the
        // flip: in a symbol of 5 rows, picture row 0 is bitmap row 4.
        for (int row = 0; row < size; ++row)
            for (int column = 0; column < size; ++column)
                EXPECT_EQ(bitmap.index(column, size - 1 - row), indexOf(c.rows[row][column]))
                    << "row " << row << " from the top, column " << column;
    }
    // The ids on either side of the table give an empty bitmap, not an error, which pins the range
    // at 133 to 140.
    EXPECT_TRUE(resources.loadBitmap(132).isEmpty());
    EXPECT_TRUE(resources.loadBitmap(141).isEmpty());
}

// What the frames handed to the layers looked like, recorded on the thread that draws them.
struct FrameLog {
    struct Frame {
        std::thread::id thread;
        double altitude;
        double azimuth;
        long seconds;
        int width;
        int height;
        double scaleX;
        double scaleY;
        int mix;
        Clock::time_point when;
    };

    // Guards frames only; the flags below are atomics because the test polls them while the
    // painter is still inside its frame.
    std::mutex mutex;
    std::vector<Frame> frames;
    std::atomic<bool> inFirstFrame{false};
    std::atomic<bool> sawStop{false};
    std::atomic<bool> leftFirstFrame{false};
    // A plain bool, so it has to be set before the chart is built and a painter can read it.
    bool holdFirstFrame = false; // the first frame waits until it is told to stop

    ChartWindow::FrameHook hook()
    {
        return [this](const RenderContext& context) { record(context); };
    }

    void record(const RenderContext& context)
    {
        IDate date;
        ITime time;
        int dst = 0;
        context.clock->localDateTime(date, time, dst);
        // Taken under the lock and used after it, so exactly one frame sees 1. The wait below must
        // stay outside the lock, or count() and frame() would block the test for as long as the
        // painter is held.
        std::size_t count;
        {
            std::lock_guard lock(mutex);
            frames.push_back({std::this_thread::get_id(), context.settings->altitude(),
                              context.settings->azimuth(), time.asSeconds(), context.width, context.height,
                              context.scaleX, context.scaleY, context.mix, Clock::now()});
            count = frames.size();
        }
        if (count == 1 && holdFirstFrame) {
            inFirstFrame = true;
            // The deadline keeps a missing stop request from hanging the run; sawStop then stays
            // false and the test fails on it.
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            while (context.keepDrawing() && Clock::now() < deadline)
                std::this_thread::yield();
            sawStop = !context.keepDrawing();
            // A frame that takes a while yet to notice: whoever waits for the painter must wait this out.
            const auto busy = Clock::now() + std::chrono::milliseconds(50);
            while (Clock::now() < busy)
                std::this_thread::yield();
            // Set last, after the 50 ms delay, so anyone who returns without waiting for the
            // painter finds it still false.
            leftFirstFrame = true;
        }
    }

    std::size_t count()
    {
        std::lock_guard lock(mutex);
        return frames.size();
    }

    // Returns a copy, since a later push_back may move the vector's elements once the lock is
    // released. An index past the end throws.
    Frame frame(std::size_t i)
    {
        std::lock_guard lock(mutex);
        return frames.at(i);
    }
};

class ChartFrames : public ::testing::TestWithParam<PaintThread> {
  protected:
    // 21:07 as seconds of the day, 76020. The exact comparisons of frame times rely on this clock
    // moving only when a test advances it.
    platform::TestClockSource computer{march5th2024, 21 * 3600 + 7 * 60};
};

TEST_P(ChartFrames, RequestTakesTheSnapshotAndDrawsOnTheRightThread)
{
    ChartFixture f(GetParam());
    FrameLog log;
    // setView's third argument multiplies the zoom, so the factor 1.0 keeps the 1.5 set here; the
    // scale checks below expect it.
    f.settings.zoomBy(1.5);
    f.settings.setView(30, 180, 1.0);
    ChartWindow& chart = f.build(ISize(401, 301), log.hook());
    // Waits for both signs, because the frame is logged on the drawing thread while the status
    // line command is counted separately and may come later.
    ASSERT_TRUE(pumpUntil([&] { return log.count() >= 1 && f.commands.statusLineCommands >= 1; }));

    const FrameLog::Frame frame = log.frame(0);
    // Compares two truth values: the frame is on the test's own thread exactly when the paint
    // thread is off.
    EXPECT_EQ(frame.thread == std::this_thread::get_id(), GetParam() == PaintThread::off);
    EXPECT_EQ(chart.hasPaintThread(), GetParam() == PaintThread::on);
    EXPECT_EQ(frame.altitude, 30);
    EXPECT_EQ(frame.azimuth, 180);
    EXPECT_EQ(frame.seconds, 21 * 3600 + 7 * 60);
    EXPECT_EQ(frame.width, 401);
    EXPECT_EQ(frame.height, 301);
    EXPECT_DOUBLE_EQ(frame.scaleX, 1.5 * chart.horizontalPixelsPerRadian());
    EXPECT_DOUBLE_EQ(frame.scaleY, 1.5 * chart.verticalPixelsPerRadian());
    EXPECT_EQ(frame.mix, FM_OR);

    // The status line reads the frame's instant, not the live clock's.
    computer.advance(3600);
    IString text;
    chart.timeText(text);
    EXPECT_EQ(text, "2024/03/05 9:07 PM");

    // Once a frame is set up, unproject answers from it.
    double az = 0, alt = 0;
    // With odd sizes the window has an exact middle pel, (200, 150) in 401 by 301, so the answer
    // must be the view direction itself: 30 degrees up and 180 degrees, which is pi.
    chart.unproject(IPoint(200, 150), az, alt);
    EXPECT_NEAR(alt, 30 * chart::pi / 180, 1e-9);
    EXPECT_NEAR(az, chart::pi, 1e-9);
    const chart::FrameGeometry geometry = chart.lastFrameGeometry();
    EXPECT_EQ(geometry.width, 401);
    EXPECT_EQ(geometry.viewAzimuth, 180);
}

TEST_P(ChartFrames, NothingIsDrawnWhileARubberBandIsDragged)
{
    ChartFixture f(GetParam());
    FrameLog log;
    ChartWindow& chart = f.build(ISize(400, 300), log.hook());
    ASSERT_TRUE(pumpUntil([&] { return log.count() >= 1 && f.commands.statusLineCommands >= 1; }));
    const int commands = f.commands.statusLineCommands;

    chart.capturePointer(true);
    chart.refresh();
    // There is no event to wait for when nothing should happen, so the queue is emptied before the
    // counts are compared.
    drainEvents();
    chart.capturePointer(false);
    EXPECT_EQ(log.count(), 1u);
    EXPECT_EQ(f.commands.statusLineCommands, commands) << "the status line stays as it was";

    // A refresh after the release draws again, which shows that the capture held the frame back
    // and not a stopped chart.
    chart.refresh();
    EXPECT_TRUE(pumpUntil([&] { return log.count() >= 2; }));
}

INSTANTIATE_TEST_SUITE_P(PaintThread, ChartFrames, ::testing::Values(PaintThread::on, PaintThread::off),
                         [](const auto& info) { return info.param == PaintThread::on ? "On" : "Off"; });

class ChartPaintThread : public ::testing::Test {
  protected:
    platform::TestClockSource computer{march5th2024, 21 * 3600 + 7 * 60};
    ChartFixture f{PaintThread::on};
    FrameLog log;
};

TEST_F(ChartPaintThread, RequestDuringAFrameStopsItAndTheNextFrameIsNewer)
{
    log.holdFirstFrame = true;
    ChartWindow& chart = f.build(ISize(400, 300), log.hook());
    ASSERT_TRUE(pumpUntil([&] { return log.inFirstFrame.load(); }));

    // The painter is still inside the first frame here, so these changes must reach only the
    // second one. Its time must be 76020 + 600 = 76620 seconds.
    f.settings.setView(45, 90, 1.0);
    computer.advance(600);
    chart.refresh();
    ASSERT_TRUE(pumpUntil([&] { return log.count() >= 2; }));

    EXPECT_TRUE(log.sawStop) << "the frame in progress was told to stop";
    EXPECT_TRUE(log.leftFirstFrame) << "the new snapshot waited for the painter";
    const FrameLog::Frame second = log.frame(1);
    EXPECT_EQ(second.altitude, 45);
    EXPECT_EQ(second.azimuth, 90);
    EXPECT_EQ(second.seconds, log.frame(0).seconds + 600);
}

TEST_F(ChartPaintThread, ShutdownWhileIdleEndsThePainterAtOnce)
{
    ChartWindow& chart = f.build(ISize(400, 300), log.hook());
    ASSERT_TRUE(pumpUntil([&] { return log.count() >= 1; }));
    drainEvents();

    const auto start = Clock::now();
    chart.shutdown();
    // A generous bound that only tells a prompt end from a painter that never wakes up.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));

    // Later paint events neither draw nor wait for a painter that has gone.
    chart.refresh();
    drainEvents();
    EXPECT_EQ(log.count(), 1u);
}

TEST_F(ChartPaintThread, ShutdownWhileDrawingWaitsForTheFrameToStop)
{
    log.holdFirstFrame = true;
    ChartWindow& chart = f.build(ISize(400, 300), log.hook());
    ASSERT_TRUE(pumpUntil([&] { return log.inFirstFrame.load(); }));

    chart.shutdown();
    // True only if shutdown itself cleared the drawing flag; had the hook run into its deadline,
    // this would be false.
    EXPECT_TRUE(log.sawStop);
    EXPECT_TRUE(log.leftFirstFrame) << "shutdown returned before the painter had ended";

    chart.refresh();
    drainEvents();
    EXPECT_EQ(log.count(), 1u);
}

TEST_F(ChartPaintThread, DestroyingTheChartWithoutShutdownStopsAndJoinsThePainter)
{
    log.holdFirstFrame = true;
    f.build(ISize(400, 300), log.hook());
    ASSERT_TRUE(pumpUntil([&] { return log.inFirstFrame.load(); }));

    // Destroys the window with no shutdown call before it, so the destructor alone has to stop the
    // painter and wait for it.
    f.chart.reset();
    EXPECT_TRUE(log.sawStop);
    EXPECT_TRUE(log.leftFirstFrame) << "the window went while its painter was still drawing";
}

TEST_F(ChartPaintThread, IdlePaintOptionPutsOnlyThePainterIntoTheIdleClass)
{
    f.settings.setIdlePaint(1);
    std::atomic<int> painterClass{-1};
    // The class is read inside the hook because currentId() must be the painter's; -1 means that
    // no frame has come yet.
    f.build(ISize(200, 150),
            [&](const RenderContext&) { painterClass = IThread::priority(IThread::currentId()); });
    ASSERT_TRUE(pumpUntil([&] { return painterClass >= 0; }));
    EXPECT_EQ(painterClass, IThread::idleTime);
    EXPECT_EQ(IThread::priority(IThread::currentId()), IThread::regular);
}

// Sees the chart's update ticks before the chart's own timer handler does.
class TickWatch : public IHandler {
  public:
    std::vector<Clock::time_point> ticks;

  protected:
    bool dispatchHandlerEvent(IEvent& event) override
    {
        // The id is compared because other timers may send the same message to this window.
        if (event.eventId() == WM_TIMER && event.parameter1().number1() == ChartTimerHandler::timerId)
            ticks.push_back(Clock::now());
        // Returning false passes the tick on, so the chart's own handler still repaints.
        return false;
    }
};

TEST(ChartTimer, FrameRequestsPostponeTheNextTickByAnUpdatePeriod)
{
    platform::TestClockSource computer{march5th2024, 12 * 3600};
    ChartFixture f(PaintThread::off);
    constexpr auto period = std::chrono::milliseconds(300);
    f.settings.setUpdatePeriod(static_cast<int>(period.count()));
    FrameLog log;
    ChartWindow& chart = f.build(ISize(200, 150), log.hook());
    TickWatch watch;
    watch.handleEventsFor(&chart);
    ASSERT_TRUE(pumpUntil([&] { return log.count() >= 1; }));

    // Requests far more often than the period: no tick may come within a period of one.
    const auto until = Clock::now() + 4 * period;
    // Pumping on a condition that never holds is a plain wait of 20 ms with events delivered, far
    // below the 300 ms period.
    while (Clock::now() < until) {
        chart.refresh();
        pumpUntil([] { return false; }, 20);
    }
    // Left alone, the chart is repainted by its timer after one period, not after the first 60 s.
    const std::size_t ticksBefore = watch.ticks.size();
    // The limit of 5 s lies well under 60 s, so a tick in time proves that the request restarted
    // the timer with the configured period.
    EXPECT_TRUE(pumpUntil([&] { return watch.ticks.size() > ticksBefore; }, 5000));

    for (const Clock::time_point tick : watch.ticks) {
        Clock::time_point lastRequest{};
        // Frames are logged in time order, so the last match is the newest frame before the tick.
        // The frame a tick causes is logged after it and does not count. With 5 ms of tolerance, a
        // tick 296 ms after a frame passes and one after 290 ms fails.
        for (std::size_t i = 0; i < log.count(); ++i)
            if (log.frame(i).when < tick)
                lastRequest = log.frame(i).when;
        EXPECT_GE(tick - lastRequest, period - std::chrono::milliseconds(5));
    }
    // The watch is declared after the fixture and so destroyed before the chart; it has to be
    // detached first.
    watch.stopHandlingEventsFor(&chart);
}

TEST(ChartTimer, APeriodOfZeroOrLessFromADamagedProfileDoesNotRepaintWithoutPause)
{
    for (const int damaged : {0, -5}) {
        platform::TestClockSource computer{march5th2024, 12 * 3600};
        ChartFixture f(PaintThread::off);
        f.settings.setUpdatePeriod(damaged);
        FrameLog log;
        ChartWindow& chart = f.build(ISize(200, 150), log.hook());
        TickWatch watch;
        watch.handleEventsFor(&chart);
        ASSERT_TRUE(pumpUntil([&] { return log.count() >= 1; }));
        // Long enough for a timer without pause to tick many times over. The frame limit below
        // leaves room for one extra paint that is not the timer's.
        pumpUntil([] { return false; }, 300);
        EXPECT_TRUE(watch.ticks.empty()) << "period " << damaged;
        EXPECT_LE(log.count(), 2u) << "period " << damaged;
        watch.stopHandlingEventsFor(&chart);
    }
}

TEST(ChartView, CentreOnKeepsTheZoomAndSavesThePreviousView)
{
    platform::TestClockSource computer{march5th2024, 21 * 3600 + 7 * 60};
    ChartFixture f(PaintThread::off);
    f.settings.setView(10, 100, 1.5);
    ChartWindow& chart = f.build();

    const double betelgeuseRa = 1.5497, betelgeuseDec = 0.1293;
    int altitude = 0, azimuth = 0;
    // The expected direction comes from the chart's own clock, in whole degrees. The range checks
    // further down are independent of this calculation and would catch an error shared with
    // centreOn.
    chart::directionOf(chart.clock().siderealTime(), f.settings.latitude(), betelgeuseRa, betelgeuseDec,
                       altitude, azimuth);
    chart.centreOn(betelgeuseRa, betelgeuseDec);
    EXPECT_EQ(f.settings.altitude(), altitude);
    EXPECT_EQ(f.settings.azimuth(), azimuth);
    EXPECT_DOUBLE_EQ(f.settings.zoom(), 1.5);
    // Betelgeuse stands in the south-west in the early evening of March in Colorado.
    EXPECT_GT(altitude, 20);
    EXPECT_GT(azimuth, 180);
    EXPECT_LT(azimuth, 270);

    // Goes back to the view saved by centreOn, so the settings must read 10 and 100 again.
    EXPECT_TRUE(f.settings.previousView());
    EXPECT_EQ(f.settings.altitude(), 10);
    EXPECT_EQ(f.settings.azimuth(), 100);
}

TEST(ChartView, CentreOnAPositionThatIsNoNumberLeavesTheView)
{
    platform::TestClockSource computer{march5th2024, 21 * 3600 + 7 * 60};
    ChartFixture f(PaintThread::off);
    f.settings.setView(10, 100, 1.0);
    // The second setView makes 10 and 100 the previous view. Had a rejected position still saved
    // the current view, previousView() would give 35 and 200.
    f.settings.setView(35, 200, 1.0);
    ChartWindow& chart = f.build();

    chart.centreOn(std::nan(""), 0.1293);
    chart.centreOn(1.5497, std::numeric_limits<double>::infinity());
    EXPECT_EQ(f.settings.altitude(), 35);
    EXPECT_EQ(f.settings.azimuth(), 200);
    ASSERT_TRUE(f.settings.previousView());
    EXPECT_EQ(f.settings.altitude(), 10) << "the former view stays the previous view";
    EXPECT_EQ(f.settings.azimuth(), 100);
}

TEST(ChartView, UnprojectBeforeTheFirstFrameAnswersTheViewDirection)
{
    platform::TestClockSource computer{march5th2024, 12 * 3600};
    ChartFixture f(PaintThread::off);
    f.settings.setView(20, 360, 1.0);
    // Built directly and given no events to handle, so no frame exists for unproject to answer
    // from.
    ChartWindow chart(0x8008, &f.frame, f.database.get(), &f.settings);
    // Neither -1 is a valid result here, so outputs left untouched fail the checks. The azimuth of
    // 360 degrees must come back as 0, because the range excludes a full turn.
    double az = -1, alt = -1;
    chart.unproject(IPoint(10, 10), az, alt);
    EXPECT_NEAR(alt, 20 * chart::pi / 180, 1e-12);
    EXPECT_GE(az, 0.0);
    EXPECT_LT(az, 1e-9);
}

} // namespace
