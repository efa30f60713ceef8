// Window timers: WM_TIMER by id, re-arming, stopping, and timers whose window is gone.
#include "platform/icanvas.hpp"
#include "platform/ihandler.hpp"
#include "test_support.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using testsupport::pumpFor;
using testsupport::pumpUntil;

// Keeps the ids of the ticks in order of arrival. Ticks are consumed by returning true; other
// events are let through so that the window still gets its usual handling.
class TimerLog : public IHandler {
  public:
    std::vector<unsigned long> ids;

  protected:
    bool dispatchHandlerEvent(IEvent& event) override
    {
        if (event.eventId() != WM_TIMER)
            return false;
        ids.push_back(event.parameter1().asUnsignedLong());
        return true;
    }
};

struct TimerWindow : ::testing::Test {
    ICanvas window{1, IWindow::desktopWindow(), nullptr};
    // Declared after the window and so destroyed before it, while the window it handles still
    // exists.
    TimerLog log;
    void SetUp() override { log.handleEventsFor(&window); }
    size_t count(unsigned long id) const { return std::count(log.ids.begin(), log.ids.end(), id); }
};

TEST_F(TimerWindow, EachTimerSendsItsOwnIdUntilStopped)
{
    ASSERT_TRUE(IWindow::startTimer(window.handle(), 7, 5));
    ASSERT_TRUE(IWindow::startTimer(window.handle(), 0x10008, 5)); // the message carries the low 16 bits
    ASSERT_TRUE(pumpUntil([&] { return count(7) >= 2 && count(8) >= 2; }));
    for (unsigned long id : log.ids)
        EXPECT_TRUE(id == 7 || id == 8) << id;

    EXPECT_TRUE(IWindow::stopTimer(window.handle(), 7));
    // Stopping takes the full id given to startTimer, not the 8 that arrives in the message.
    EXPECT_TRUE(IWindow::stopTimer(window.handle(), 0x10008));
    // Cleared only after both stops, so whatever turns up in the next 40 ms, eight periods of 5
    // ms, came from a stopped timer.
    log.ids.clear();
    pumpFor(40);
    EXPECT_TRUE(log.ids.empty());

    EXPECT_FALSE(IWindow::stopTimer(window.handle(), 99)) << "no such timer";
}

TEST_F(TimerWindow, StartingARunningTimerReArmsIt)
{
    // Re-armed every few milliseconds, a 150 ms timer never comes.
    ASSERT_TRUE(IWindow::startTimer(window.handle(), 200, 150));
    QElapsedTimer sinceRearm;
    sinceRearm.start();
    // Pumps for three full periods. Without the re-arming a tick would be due after 150 ms and the
    // count below would not be 0.
    pumpFor(450, [&] {
        if (sinceRearm.elapsed() >= 5) {
            IWindow::startTimer(window.handle(), 200, 150);
            sinceRearm.restart();
        }
    });
    EXPECT_EQ(count(200), 0u);

    // Left alone, it comes.
    EXPECT_TRUE(pumpUntil([&] { return count(200) >= 1; }));
}

TEST_F(TimerWindow, StartedOrStoppedFromAnotherThreadItRunsOnTheUserInterfaceThread)
{
    // Starts as the id of no thread, so the comparison below also fails if no tick was seen.
    std::thread::id tickThread;
    struct ThreadLog : IHandler {
        std::thread::id* seen;
        bool dispatchHandlerEvent(IEvent& event) override
        {
            if (event.eventId() == WM_TIMER)
                *seen = std::this_thread::get_id();
            // Passes the tick on to the fixture's log, whose count ends the wait below.
            return false;
        }
    } threadLog;
    threadLog.seen = &tickThread;
    threadLog.handleEventsFor(&window);

    std::thread other([&] { EXPECT_TRUE(IWindow::startTimer(window.handle(), 3, 5)); });
    // This thread pumps no events while it joins, so startTimer must return without waiting for
    // the event loop here, or both threads would hang.
    other.join();
    ASSERT_TRUE(pumpUntil([&] { return count(3) >= 1; }));
    EXPECT_EQ(tickThread, std::this_thread::get_id());

    std::thread stopper([&] { EXPECT_TRUE(IWindow::stopTimer(window.handle(), 3)); });
    stopper.join();
    // Lets ticks already under way at the stop arrive before the log is cleared.
    pumpFor(20);
    log.ids.clear();
    pumpFor(40);
    EXPECT_TRUE(log.ids.empty());
}

TEST(WindowTimer, TimersEndWithTheirWindow)
{
    auto window = std::make_unique<ICanvas>(1, IWindow::desktopWindow(), nullptr);
    // Copied out first, because the handle is still used after the window has gone.
    const IWindowHandle handle = window->handle();
    ASSERT_TRUE(IWindow::startTimer(handle, 1, 1));
    pumpFor(10);
    window.reset();
    pumpFor(20); // a tick for a window that is gone must not be delivered anywhere
    EXPECT_FALSE(IWindow::startTimer(handle, 1, 1));
    EXPECT_FALSE(IWindow::stopTimer(handle, 1));
    // The desktop window has a handle but takes no timers.
    EXPECT_FALSE(IWindow::startTimer(IWindow::desktopWindow()->handle(), 1, 1));
}

TEST(WindowTimer, HandlerThatDestroysItsWindowOnATick)
{
    auto window = std::make_unique<ICanvas>(1, IWindow::desktopWindow(), nullptr);
    struct Destroyer : IHandler {
        // Points at the test's own pointer, so the reset inside the handler is what ends the wait
        // below.
        std::unique_ptr<ICanvas>* window;
        bool dispatchHandlerEvent(IEvent& event) override
        {
            if (event.eventId() == WM_TIMER)
                window->reset();
            return true;
        }
    } destroyer;
    destroyer.window = &window;
    destroyer.handleEventsFor(window.get());
    IWindow::startTimer(window->handle(), 5, 1);
    EXPECT_TRUE(pumpUntil([&] { return !window; }));
    // The window died while its tick was being dispatched. Pumping on gives any leftover tick the
    // chance to arrive; the test passes if nothing touches the dead window.
    pumpFor(20);
}

} // namespace
