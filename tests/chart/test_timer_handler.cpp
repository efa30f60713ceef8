// The window-timer handler: only its own timer reaches the tick, re-arming, enabling, and the timer's life.
#include "chart/timer_handler.hpp"
#include "platform/icanvas.hpp"
#include "test_support.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using testsupport::pumpFor;
using testsupport::pumpUntil;

// Keeps the id of every event that gets as far as tick, so a test can tell which timer came
// through and how often. What tick returns decides whether the message stops here or goes on to
// the next handler.
class CountingTimer : public TimerHandler {
  public:
    using TimerHandler::TimerHandler;
    std::vector<unsigned long> ticks;
    bool answer = true;

  protected:
    bool tick(TimerEvent& event) override
    {
        ticks.push_back(event.timerId());
        return answer;
    }
};

// Sees what the timer handler lets through, and sets a result of its own.
class FallThrough : public IHandler {
  public:
    std::vector<unsigned long> seen;

  protected:
    bool dispatchHandlerEvent(IEvent& event) override
    {
        if (event.eventId() != WM_TIMER)
            return false;
        seen.push_back(event.parameter1().number1());
        // A value unlike the 0 that answers a handled tick, so the result of sendEvent alone shows
        // which handler ended the dispatch.
        event.setResult(55);
        return true;
    }
};

struct TimerHandlerTest : ::testing::Test {
    ICanvas chart{0x8008, IWindow::desktopWindow(), nullptr};
    FallThrough older;
    // Attached before any test attaches its timer handler. The later one is asked first, so this
    // one sees only what that one passes on.
    void SetUp() override { older.handleEventsFor(&chart); }
};

TEST_F(TimerHandlerTest, OnlyItsOwnTimerIdReachesTheTick)
{
    // With a start flag of 0 no timer runs, so the only WM_TIMER messages are the ones sent by
    // hand below.
    CountingTimer timer(chart.handle(), 200, 60000, 0);
    timer.handleEventsFor(&chart);

    EXPECT_EQ(chart.sendEvent(WM_TIMER, 201).asUnsignedLong(), 55u) << "another timer goes on";
    EXPECT_TRUE(timer.ticks.empty());
    EXPECT_EQ(older.seen, (std::vector<unsigned long>{201}));

    EXPECT_EQ(chart.sendEvent(WM_TIMER, 200).asUnsignedLong(), 0u) << "a handled tick answers 0";
    EXPECT_EQ(timer.ticks, (std::vector<unsigned long>{200}));
    EXPECT_EQ(older.seen.size(), 1u);

    // Other messages, even with the timer's id in them, are never the handler's.
    chart.sendEvent(WM_COMMAND, 200);
    chart.sendEvent(WM_PAINT, 200);
    EXPECT_EQ(timer.ticks.size(), 1u);
}

TEST_F(TimerHandlerTest, TickThatDeclinesLetsTheMessageGoOn)
{
    CountingTimer timer(chart.handle(), 200, 60000, 0);
    timer.answer = false;
    timer.handleEventsFor(&chart);
    EXPECT_EQ(chart.sendEvent(WM_TIMER, 200).asUnsignedLong(), 55u);
    EXPECT_EQ(timer.ticks.size(), 1u);
    EXPECT_EQ(older.seen, (std::vector<unsigned long>{200}));
}

TEST_F(TimerHandlerTest, DisabledHandlerLetsTicksFallThroughWhileTheTimerRuns)
{
    CountingTimer timer(chart.handle(), 200, 5, 1);
    timer.handleEventsFor(&chart);
    ASSERT_TRUE(pumpUntil([&] { return !timer.ticks.empty(); }));

    timer.disable();
    // Both records are emptied after disabling, so ticks taken earlier cannot decide the checks
    // that follow.
    timer.ticks.clear();
    older.seen.clear();
    ASSERT_TRUE(pumpUntil([&] { return older.seen.size() >= 2; })) << "the timer goes on firing";
    EXPECT_TRUE(timer.ticks.empty());

    timer.enable();
    EXPECT_TRUE(pumpUntil([&] { return !timer.ticks.empty(); }));
}

TEST_F(TimerHandlerTest, ReArmingMoreOftenThanTheIntervalNeverFires)
{
    CountingTimer timer(chart.handle(), 200, 150, 0);
    timer.handleEventsFor(&chart);
    timer.start();
    QElapsedTimer sinceRearm;
    sinceRearm.start();
    // 450 ms is three whole intervals of 150 ms. Re-arming about every 5 ms restarts the wait each
    // time, so none of them runs out; without it about three ticks would arrive.
    pumpFor(450, [&] {
        if (sinceRearm.elapsed() >= 5) {
            timer.setInterval(150); // the same interval still re-arms
            sinceRearm.restart();
        }
    });
    EXPECT_TRUE(timer.ticks.empty());
    // Once the re-arming ends, a tick does arrive, which shows that the silence before came from
    // the restarts and not from a dead timer.
    EXPECT_TRUE(pumpUntil([&] { return !timer.ticks.empty(); }));

    // A shorter interval takes effect at once.
    timer.ticks.clear();
    timer.setInterval(60000);
    // If the 60000 ms wait stayed in force, two ticks would take two minutes.
    timer.setInterval(5);
    EXPECT_TRUE(pumpUntil([&] { return timer.ticks.size() >= 2; }));
}

TEST_F(TimerHandlerTest, StartFlagStartsAndOnlyARunningHandlerStopsItsTimer)
{
    {
        CountingTimer started(chart.handle(), 200, 5, 1);
        EXPECT_TRUE(started.isRunning());
        started.handleEventsFor(&chart);
        EXPECT_TRUE(pumpUntil([&] { return !started.ticks.empty(); }));
    }
    // Its destructor stopped the timer.
    older.seen.clear();
    // 40 ms is eight intervals of 5 ms, and a timer still running would show up in older, since no
    // handler is left in front of it.
    pumpFor(40);
    EXPECT_TRUE(older.seen.empty());

    // Not started: no timer runs, and recording an interval starts none.
    {
        CountingTimer idle(chart.handle(), 200, 5, 0);
        idle.handleEventsFor(&chart);
        idle.setInterval(5);
        EXPECT_FALSE(idle.isRunning());
        pumpFor(40);
        EXPECT_TRUE(idle.ticks.empty());
    }

    // A handler that never started stops nothing when it goes: the window's own timer 200 runs on.
    IWindow::startTimer(chart.handle(), 200, 5);
    {
        // Shares id 200 with the window's timer and is destroyed at the closing brace. A
        // destructor that stopped the id without checking that it had started it would end the
        // window's timer.
        CountingTimer neverStarted(chart.handle(), 200, 5, 0);
    }
    older.seen.clear();
    EXPECT_TRUE(pumpUntil([&] { return older.seen.size() >= 2; }));
    // No handler owns this timer, so the test stops it itself.
    IWindow::stopTimer(chart.handle(), 200);
}

TEST(TimerHandler, OutlivingItsWindowIsHarmless)
{
    // Held by pointer so that the window can be destroyed while the handler, with its timer
    // running, is still in scope.
    auto chart = std::make_unique<ICanvas>(0x8008, IWindow::desktopWindow(), nullptr);
    CountingTimer timer(chart->handle(), 200, 5, 1);
    timer.handleEventsFor(chart.get());
    chart.reset();
    // The handler still holds the handle of the destroyed window, so setInterval, stop and later
    // the destructor must all cope with a handle that no longer names one.
    timer.setInterval(10);
    timer.stop();
    EXPECT_FALSE(timer.isRunning());
}

} // namespace
