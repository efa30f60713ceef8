// Windows on Qt: handles and posting across threads, mouse coordinates, painting and the screen image,
// the frame with its extensions, pointer capture, and message-box owners.
#include "platform/icanvas.hpp"
#include "platform/iframe_window.hpp"
#include "platform/ihandler.hpp"
#include "platform/imessagebox.hpp"
#include "platform/ipresentation_space.hpp"
#include "platform/istatic_text.hpp"
#include "platform/qt/window_core.hpp"
#include "test_support.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using testsupport::pumpFor;
using testsupport::pumpUntil;

// Exercises the window layer through live Qt widgets. Most tests put a recording handler on a
// window, cause something by a Qt event, a message or a refresh, and compare the recorded messages
// or the pixels of the screen image. Posted messages, paints and window-manager placement take
// effect only while the event loop runs, so the tests pump before checking them, while sent
// messages and sent mouse events can be checked at once. Rectangles are given as left, bottom,
// right, top with y counted upwards, whereas Qt counts y downwards, and the expected values turn
// one into the other.
const unsigned long testMessage = 0x1234;

// The list has no lock. A test may read it only on the thread that dispatches the events, which
// the thread ids recorded here let it check.
class Recorder : public IHandler {
  public:
    struct Seen {
        unsigned long id;
        unsigned long parameter1;
        unsigned long parameter2;
        std::thread::id thread;
        // Stays a default rectangle for messages other than WM_PAINT.
        IRectangle paintRect;
    };
    std::vector<Seen> seen;
    // Runs after the event is recorded, and its answer becomes the handler's answer: true marks
    // the event as handled. While it is empty the recorder only listens and leaves the event to
    // the window.
    std::function<bool(IEvent&)> reply;
    unsigned long only = 0; // when set, the one message id recorded

  protected:
    bool dispatchHandlerEvent(IEvent& event) override
    {
        // Filtered events are neither recorded nor answered, so `reply` does not see them either.
        if (only && event.eventId() != only)
            return false;
        IRectangle rect;
        if (event.eventId() == WM_PAINT)
            rect = IPaintEvent(event).rect();
        seen.push_back({event.eventId(), event.parameter1().asUnsignedLong(),
                        event.parameter2().asUnsignedLong(), std::this_thread::get_id(), rect});
        return reply ? reply(event) : false;
    }
};

// A frame with a canvas as client, shown, its client area at `client` on the desktop.
struct ShownFrame {
    // Declared before the canvas, whose constructor takes the frame's address; the canvas is also
    // destroyed first.
    IFrameWindow frame{"Test frame"};
    ICanvas canvas{0x8008, &frame, &frame};
    explicit ShownFrame(const IRectangle& client = IRectangle(40, 60, 240, 160))
    {
        frame.setClient(&canvas);
        frame.show();
        // The rectangle is meant for the client, so the frame has to be asked how much larger it
        // must be. The default client of 40, 60, 240, 160 is 200 wide and 100 high, the size that
        // the tests' pixel numbers rest on.
        frame.moveSizeTo(frame.frameRectFor(client));
        // The outcome of the wait is not checked here; a test that depends on the size asserts it
        // itself.
        pumpUntil([&] { return canvas.isVisible() && canvas.size() == client.size(); });
    }
};

QWidget* widget(IWindow& window)
{
    return platform::widgetOf(&window);
}

// Takes Qt coordinates, with y counted from the top. The event is delivered before this returns,
// so a recorder can be read without running the loop.
void sendMouse(QWidget* target, QEvent::Type type, QPoint qtPosition, Qt::MouseButton button = Qt::LeftButton)
{
    // Qt reports the buttons held after the event: none after a release, the given one otherwise.
    // A move therefore counts as a drag with the left button unless another is named.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // A move is caused by no button, so its own button is NoButton even though one is held.
    QMouseEvent event(type, QPointF(qtPosition), QPointF(target->mapToGlobal(qtPosition)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// 0xRRGGBB of window pixel (x, y), origin bottom left, as the screen shows it.
std::uint32_t screenPixel(IWindow& window, int x, int y)
{
    const QImage image = platform::screenImageOf(&window);
    // Covers an empty image too, whose width and height are 0. The value returned is none of the
    // colours the tests look for, so a pixel outside fails the comparison instead of reading
    // beyond the image.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return 0xDEAD;
    // Rows of the image run from the top: with a height of 100, y = 3 is row 96. The mask drops
    // the alpha byte.
    return image.pixel(x, image.height() - 1 - y) & 0xFFFFFF;
}

// --- handles and messages ---

TEST(Windows, MessagesPostedFromAnotherThreadArriveInOrderOnTheUserInterfaceThread)
{
    ICanvas window(1, IWindow::desktopWindow(), nullptr);
    Recorder recorder;
    // Other messages to the window would upset the count of 50 and the indexes below.
    recorder.only = testMessage;
    recorder.handleEventsFor(&window);
    const IWindowHandle handle = window.handle();

    std::atomic<int> accepted{0};
    std::thread poster([&] {
        for (unsigned long i = 0; i < 50; ++i)
            accepted += handle.postEvent(testMessage, i, IEventData(7, 9)) ? 1 : 0;
    });
    // Joining before the loop runs proves that posting does not wait for the receiver; otherwise
    // this would hang. It also has the whole batch queued before the first message is delivered.
    poster.join();
    EXPECT_EQ(accepted, 50);
    EXPECT_TRUE(recorder.seen.empty()) << "posting queues; nothing runs before the loop does";

    ASSERT_TRUE(pumpUntil([&] { return recorder.seen.size() == 50; }));
    for (unsigned long i = 0; i < 50; ++i) {
        EXPECT_EQ(recorder.seen[i].parameter1, i);
        // The first half of the pair is the low word, the second the high word: 9 * 65536 + 7 =
        // 0x00090007.
        EXPECT_EQ(recorder.seen[i].parameter2, 0x00090007u);
        EXPECT_EQ(recorder.seen[i].thread, std::this_thread::get_id());
    }
}

TEST(Windows, MessagesForAWindowThatIsGoneAreDropped)
{
    auto window = std::make_unique<ICanvas>(1, IWindow::desktopWindow(), nullptr);
    Recorder recorder;
    recorder.only = testMessage;
    recorder.handleEventsFor(window.get());
    const IWindowHandle handle = window->handle();
    // Still queued when the window is destroyed, since the loop has not run in between.
    EXPECT_TRUE(handle.postEvent(testMessage));
    window.reset();

    // Same id and, below, the same recorder, so a queued message that reached the new window by
    // mistake would be seen.
    ICanvas successor(1, IWindow::desktopWindow(), nullptr);
    EXPECT_NE(successor.handle(), handle) << "handles are never given out again";
    recorder.handleEventsFor(&successor);
    // Absence cannot be waited for, so the loop runs for a fixed time.
    pumpFor(50);
    EXPECT_TRUE(recorder.seen.empty());

    EXPECT_EQ(IWindow::windowWithHandle(handle), nullptr);
    EXPECT_FALSE(handle.postEvent(testMessage));
    // Sending to a handle without a window returns at once with a result of 0.
    EXPECT_EQ(handle.sendEvent(testMessage).asUnsignedLong(), 0u);
    EXPECT_FALSE(IWindowHandle().postEvent(testMessage));
}

// The sender blocks until the handler has run in this thread's loop. The loop must therefore be
// pumped before the join; joining first would leave each thread waiting for the other.
TEST(Windows, SendFromAnotherThreadWaitsForTheResult)
{
    ICanvas window(1, IWindow::desktopWindow(), nullptr);
    Recorder recorder;
    recorder.only = testMessage;
    recorder.reply = [](IEvent& event) {
        // The result travels back in the event: 21 sent from the other thread comes back as 42.
        event.setResult(event.parameter1().asUnsignedLong() * 2);
        return true;
    };
    recorder.handleEventsFor(&window);

    std::atomic<bool> done{false};
    unsigned long result = 0;
    std::thread sender([&] {
        // A plain variable is enough, because it is read only after the join.
        result = window.handle().sendEvent(testMessage, 21).asUnsignedLong();
        done = true;
    });
    pumpUntil([&] { return done.load(); });
    sender.join();
    EXPECT_EQ(result, 42u);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].thread, std::this_thread::get_id());

    // On the user-interface thread a send runs at once.
    EXPECT_EQ(window.sendEvent(testMessage, 5).asUnsignedLong(), 10u);
}

// Meant for ThreadSanitizer too: another thread posts while this one posts to Qt and runs the loop; a
// hand-over that the checker cannot follow fails the run. The rounds are paced by relaxed atomics, which
// give the checker no order of their own between the threads.
TEST(HandOver, AnotherThreadsMessagesArriveInOrderAndBeforeAPaintAskedForLater)
{
    ShownFrame shown;
    Recorder recorder;
    recorder.handleEventsFor(&shown.canvas);
    const IWindowHandle handle = shown.canvas.handle();
    constexpr unsigned long rounds = 300;

    // `round` is n + 1 once message n may be posted, `queued` is n + 1 once it has been. In round
    // 0 this thread stores 1, the other posts message 0 and stores 1, and this thread goes on.
    std::atomic<unsigned long> round{0}, queued{0};
    std::thread other([&] {
        for (unsigned long n = 0; n < rounds; ++n) {
            while (round.load(std::memory_order_relaxed) <= n)
                std::this_thread::yield();
            EXPECT_TRUE(handle.postEvent(testMessage, n));
            queued.store(n + 1, std::memory_order_relaxed);
        }
    });
    // A failed round lets the other thread run out.
    struct Joined {
        std::thread& thread;
        std::atomic<unsigned long>& round;
        // A failed ASSERT returns from the test in the middle of a round, and destroying a thread
        // that is still joinable ends the program. ULONG_MAX is above every n, so the other thread
        // stops waiting, posts the rest and can be joined while the window still exists.
        ~Joined()
        {
            round = ULONG_MAX;
            thread.join();
        }
    } joined{other, round};

    QObject bystander;
    for (unsigned long n = 0; n < rounds; ++n) {
        // Events of this thread's own in Qt's list, where an event posted through Qt from the other
        // thread would meet them.
        QCoreApplication::postEvent(&bystander, new QEvent(QEvent::User), Qt::LowEventPriority);
        // Posted after one of low priority, so Qt has to insert it ahead of that one instead of
        // appending it.
        QCoreApplication::postEvent(&bystander, new QEvent(QEvent::User));
        round.store(n + 1, std::memory_order_relaxed);
        // The refresh below must come after the post, or the order of message and paint would
        // prove nothing.
        while (queued.load(std::memory_order_relaxed) <= n)
            std::this_thread::yield();

        // An index, not an iterator: the vector grows while the loop runs and may move its
        // elements. The search starts here to pass over the paints of earlier rounds.
        const std::size_t from = recorder.seen.size();
        shown.canvas.refresh();
        const auto paint = [&] {
            return std::find_if(recorder.seen.begin() + static_cast<std::ptrdiff_t>(from),
                                recorder.seen.end(),
                                [](const Recorder::Seen& seen) { return seen.id == WM_PAINT; });
        };
        ASSERT_TRUE(pumpUntil([&] { return paint() != recorder.seen.end(); })) << "round " << n;
        // The message of the round arrived before the paint, after all earlier ones.
        std::vector<unsigned long> messages;
        for (auto it = recorder.seen.begin(); it != paint(); ++it)
            if (it->id == testMessage)
                messages.push_back(it->parameter1);
        // The count runs from the start of the recording, so in round 2 there must be three
        // messages before the paint, the last with parameter 2. A lost, doubled or late message
        // shows in the count.
        ASSERT_EQ(messages.size(), n + 1) << "round " << n;
        EXPECT_EQ(messages.back(), n);
    }
    for (const auto& seen : recorder.seen)
        EXPECT_EQ(seen.thread, std::this_thread::get_id());
}

// --- the mouse ---

TEST(Windows, MousePositionsHaveTheirOriginAtTheBottomLeft)
{
    ShownFrame shown;
    Recorder recorder;
    recorder.handleEventsFor(&shown.canvas);
    QWidget* canvas = widget(shown.canvas);
    ASSERT_EQ(canvas->height(), 100);

    struct Case {
        QPoint qt;
        int x, y;
    };
    // With a height of 100, y becomes 99 minus Qt's y: 20 from the top is 79 from the bottom. The
    // other cases are corners, where an error of one pixel would show.
    const Case cases[] = {{{0, 99}, 0, 0}, {{0, 0}, 0, 99}, {{199, 0}, 199, 99}, {{10, 20}, 10, 79}};
    for (const Case& c : cases) {
        recorder.seen.clear();
        sendMouse(canvas, QEvent::MouseMove, c.qt);
        ASSERT_EQ(recorder.seen.size(), 1u);
        EXPECT_EQ(recorder.seen[0].id, WM_MOUSEMOVE);
        // Only the numbers were recorded, so a new event is built around the packed parameter to
        // have IMouseEvent decode the position.
        const IPoint at =
            IMouseEvent(IEvent(&shown.canvas, WM_MOUSEMOVE, recorder.seen[0].parameter1)).mousePosition();
        EXPECT_EQ(at, IPoint(c.x, c.y)) << c.qt.x() << "," << c.qt.y();
    }
}

TEST(Windows, ButtonsGiveDownUpClickAndDoubleClick)
{
    ShownFrame shown;
    Recorder recorder;
    recorder.handleEventsFor(&shown.canvas);
    QWidget* canvas = widget(shown.canvas);
    // Hands over what came since the last call and empties the recording, so each sequence is
    // compared alone. Moves are kept; only paints are left out.
    auto ids = [&] {
        std::vector<unsigned long> result;
        for (const auto& s : recorder.seen)
            if (s.id != WM_PAINT)
                result.push_back(s.id);
        recorder.seen.clear();
        return result;
    };

    // A double click arrives as press, release, double click, release; only the first release is a click.
    sendMouse(canvas, QEvent::MouseButtonPress, {30, 30});
    sendMouse(canvas, QEvent::MouseButtonRelease, {30, 30});
    sendMouse(canvas, QEvent::MouseButtonDblClick, {30, 30});
    sendMouse(canvas, QEvent::MouseButtonRelease, {30, 30});
    // Four Qt events give five messages: the click is an extra message after the first release,
    // and the release after the double click brings none.
    EXPECT_EQ(ids(), (std::vector<unsigned long>{WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1CLICK,
                                                 WM_BUTTON1DBLCLK, WM_BUTTON1UP}));

    // A drag is no click.
    sendMouse(canvas, QEvent::MouseButtonPress, {30, 30});
    sendMouse(canvas, QEvent::MouseMove, {80, 60});
    sendMouse(canvas, QEvent::MouseButtonRelease, {80, 60});
    EXPECT_EQ(ids(), (std::vector<unsigned long>{WM_BUTTON1DOWN, WM_MOUSEMOVE, WM_BUTTON1UP}));

    // Qt's right button is button 2 and its middle button is button 3. The middle one is pressed
    // but not released, so only its down message is expected.
    sendMouse(canvas, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
    sendMouse(canvas, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton);
    sendMouse(canvas, QEvent::MouseButtonPress, {5, 5}, Qt::MiddleButton);
    EXPECT_EQ(ids(),
              (std::vector<unsigned long>{WM_BUTTON2DOWN, WM_BUTTON2UP, WM_BUTTON2CLICK, WM_BUTTON3DOWN}));
}

TEST(Windows, CaptureSendsTheMouseToTheCapturingWindowInItsCoordinates)
{
    ShownFrame shown;
    IStaticText status(127, &shown.frame, &shown.frame);
    shown.frame.addExtension(&status, IFrameWindow::aboveClient, 20);
    // The client gives up the 20 pixels asked for and one more for the line between: 100 - 20 - 1
    // = 79.
    pumpUntil([&] { return shown.canvas.size().height == 79; });
    Recorder chart, line;
    chart.handleEventsFor(&shown.canvas);
    line.handleEventsFor(&status);

    shown.canvas.capturePointer();
    EXPECT_TRUE(shown.canvas.hasPointerCaptured());
    // Only one of the two windows may report the capture; the move below goes to the other one's
    // widget.
    EXPECT_FALSE(status.hasPointerCaptured());
    // The status line's top-left pixel lies 21 + 79 - 1 pixels above the chart's bottom row.
    sendMouse(widget(status), QEvent::MouseMove, {0, 0});
    ASSERT_EQ(chart.seen.size(), 1u);
    EXPECT_TRUE(line.seen.empty());
    const IPoint at =
        IMouseEvent(IEvent(&shown.canvas, WM_MOUSEMOVE, chart.seen[0].parameter1)).mousePosition();
    EXPECT_EQ(at, IPoint(0, 99));

    shown.canvas.releasePointer();
    EXPECT_FALSE(shown.canvas.hasPointerCaptured());
    // The same event as before, which now stays with the window it was sent to.
    sendMouse(widget(status), QEvent::MouseMove, {0, 0});
    EXPECT_EQ(line.seen.size(), 1u);
}

// --- painting and the screen ---

TEST(Windows, RefreshGivesOneLaterPaintForTheWholeWindowAndItsChildren)
{
    struct Case {
        IWindow::ChildWindows children;
        size_t childPaints;
    };
    for (const Case c :
         {Case{IWindow::ChildWindows::included, 1}, Case{IWindow::ChildWindows::excluded, 0}}) {
        ShownFrame shown;
        ICanvas child(5, &shown.canvas, &shown.canvas, IRectangle(10, 10, 30, 20));
        Recorder parent, inner;
        parent.only = inner.only = WM_PAINT;
        // Runs before the handlers are attached, so the paints caused by showing are not counted.
        pumpFor(30); // the paints of showing
        parent.handleEventsFor(&shown.canvas);
        inner.handleEventsFor(&child);

        shown.canvas.refresh(c.children);
        shown.canvas.refresh(c.children);
        EXPECT_TRUE(parent.seen.empty()) << "nothing is painted at once";
        // A fixed time and not a wait for the first paint, so that a second one would have the
        // chance to arrive and be counted.
        pumpFor(50);
        ASSERT_EQ(parent.seen.size(), 1u);
        EXPECT_EQ(parent.seen[0].paintRect, IRectangle(0, 0, 200, 100));
        EXPECT_EQ(inner.seen.size(), c.childPaints);
        if (c.childPaints) {
            // In the child's own coordinates: 10, 10, 30, 20 in the parent is 20 by 10 from its
            // own origin.
            EXPECT_EQ(inner.seen[0].paintRect, IRectangle(0, 0, 20, 10));
        }
    }
}

TEST(Windows, HiddenWindowIsPaintedWhenShown)
{
    IFrameWindow frame("Hidden");
    ICanvas canvas(1, &frame, &frame);
    frame.setClient(&canvas);
    frame.moveSizeTo(IRectangle(0, 0, 120, 80));
    Recorder recorder;
    recorder.only = WM_PAINT;
    recorder.handleEventsFor(&canvas);
    // Asked for while the window is hidden, so no paint may come until the frame is shown.
    canvas.refresh();
    pumpFor(50);
    EXPECT_TRUE(recorder.seen.empty());
    frame.show();
    ASSERT_TRUE(pumpUntil([&] { return !recorder.seen.empty(); }));
    EXPECT_FALSE(canvas.rect().isEmpty());
    // Showing may bring several paints as the layout settles, so only the last one has to cover
    // the final size.
    EXPECT_EQ(recorder.seen.back().paintRect, IRectangle(IPoint(0, 0), canvas.size()));
}

TEST(Windows, PaintingInsideThePaintMessageReachesTheScreen)
{
    ShownFrame shown;
    Recorder recorder;
    recorder.only = WM_PAINT;
    IRectangle begun;
    recorder.reply = [&](IEvent& event) {
        IPresentationSpace* space = event.window()->beginPaint(&begun);
        space->fillRect(IRectangle(0, 0, 200, 100), CLR_BLUE);
        space->setColour(CLR_YELLOW);
        space->setPel(IPoint(4, 3));
        event.window()->endPaint(space);
        // Marks the paint as handled.
        return true;
    };
    recorder.handleEventsFor(&shown.canvas);
    shown.canvas.refresh();
    // Waits for the pixel, not for the message: the drawing counts only once it is in the screen
    // image.
    ASSERT_TRUE(pumpUntil([&] { return screenPixel(shown.canvas, 4, 3) == 0xFFFF00; }));
    EXPECT_EQ(begun, IRectangle(0, 0, 200, 100));
    // The neighbour keeps the fill, so setPel touched a single pixel.
    EXPECT_EQ(screenPixel(shown.canvas, 5, 3), 0x0000FFu);

    // And the widget shows what the screen image holds.
    const QImage grabbed = widget(shown.canvas)->grab().toImage();
    // The grabbed image has its rows from the top, so y = 3 is row 99 - 3.
    EXPECT_EQ(grabbed.pixel(4, 99 - 3) & 0xFFFFFF, 0xFFFF00u);
}

TEST(Windows, AnotherThreadPaintsThroughThePresentationSpace)
{
    ShownFrame shown;
    int paintsOfWidget = 0;
    // Counts paint events of the widget itself and returns false, so the widget still gets them.
    // Being a local class it cannot capture the counter and holds a pointer to it.
    struct Counter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &paintsOfWidget;
    widget(shown.canvas)->installEventFilter(&counter);
    pumpFor(30);
    // Paints left over from showing must not satisfy the wait below.
    paintsOfWidget = 0;

    std::thread painter([&] {
        EXPECT_EQ(shown.canvas.size(), ISize(200, 100));
        IPresentationSpace* space = shown.canvas.presSpace();
        space->fillRect(IRectangle(0, 0, 200, 100), CLR_BLACK);
        space->setColour(CLR_RED);
        space->setPel(IPoint(3, 2));
        shown.canvas.releasePresSpace(space);
    });
    // The loop does not run during the join, so size, drawing and release all have to work without
    // help from the user-interface thread.
    painter.join();
    ASSERT_TRUE(pumpUntil([&] { return paintsOfWidget > 0; })) << "a queued update shows the image";
    EXPECT_EQ(screenPixel(shown.canvas, 3, 2), 0xFF0000u);
    EXPECT_EQ(screenPixel(shown.canvas, 2, 2), 0x000000u);
    widget(shown.canvas)->removeEventFilter(&counter);
}

// Holds the image on a thread of its own until told to let go.
class ImageHolder {
  public:
    // Returns only when `draw` has finished and the thread is holding the space, so a test knows
    // the image is taken from here on. The window is kept by reference and must outlive the
    // holder.
    explicit ImageHolder(IWindow& window, std::function<void(IPresentationSpace&)> draw)
        : thread_([this, &window, draw] {
              IPresentationSpace* space = window.presSpace();
              draw(*space);
              {
                  std::unique_lock lock(mutex_);
                  holding_ = true;
                  changed_.notify_all();
                  // The wait gives up the mutex, which lets the constructor see `holding_`. One
                  // condition variable serves both directions, and the predicates keep a wake-up
                  // meant for the other side from counting.
                  changed_.wait(lock, [&] { return letGo_; });
              }
              // Done outside the mutex, so the window's own work on release does not run under
              // this class's lock.
              window.releasePresSpace(space);
          })
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return holding_; });
    }
    // Joins, so the space has been released when this returns and the finished frame can be
    // checked.
    void letGo()
    {
        {
            std::lock_guard lock(mutex_);
            letGo_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    // A holder in a block of its own thus releases the image at the closing brace. The check lets
    // a test call letGo() earlier.
    ~ImageHolder()
    {
        if (thread_.joinable())
            letGo();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    bool letGo_ = false;
    // Declared last because members are built in this order and the thread uses the mutex, the
    // condition variable and both flags from its start.
    std::thread thread_;
};

// With the XOR mix the same box drawn a second time restores the pixels. It must not wait for a
// thread that holds the image, since the overlay test calls it while one does.
void drawBox(IWindow& window, IPoint from, IPoint to)
{
    IPresentationSpace* space = window.presSpace();
    space->setColour(CLR_DARKGRAY);
    space->setMix(FM_XOR);
    space->move(from);
    space->box(DRO_OUTLINE, to);
    window.releasePresSpace(space);
}

TEST(Windows, OverlayDrawnWhileAnotherThreadPaintsIsCombinedByXor)
{
    ShownFrame shown;
    // A first frame on the screen: all blue.
    {
        ImageHolder frame(shown.canvas,
                          [](IPresentationSpace& s) { s.fillRect(IRectangle(0, 0, 200, 100), CLR_BLUE); });
    }
    ASSERT_TRUE(pumpUntil([&] { return screenPixel(shown.canvas, 50, 50) == 0x0000FF; }));
    const QImage before = platform::screenImageOf(&shown.canvas);

    // The next frame is being drawn (all green) while the user-interface thread drags a band.
    ImageHolder next(shown.canvas,
                     [](IPresentationSpace& s) { s.fillRect(IRectangle(0, 0, 200, 100), CLR_GREEN); });
    drawBox(shown.canvas, IPoint(10, 10), IPoint(60, 40));
    // 0x0000FF ^ 0x808080 = 0x80807F: still the blue of the old frame, because the green one has
    // not been released.
    EXPECT_EQ(screenPixel(shown.canvas, 10, 10), 0x0000FFu ^ 0x808080u) << "the box shows over the old frame";
    // One pixel in from the corner: the box is an outline and leaves its inside alone.
    EXPECT_EQ(screenPixel(shown.canvas, 11, 11), 0x0000FFu);
    EXPECT_EQ(screenPixel(shown.canvas, 60, 25), 0x0000FFu ^ 0x808080u);

    drawBox(shown.canvas, IPoint(10, 10), IPoint(60, 40));
    // The whole image is compared, so a stray pixel anywhere would show.
    EXPECT_EQ(platform::screenImageOf(&shown.canvas), before) << "drawn twice, the box is gone";

    // A box still up when the frame ends stays over the new frame.
    drawBox(shown.canvas, IPoint(20, 20), IPoint(30, 30));
    next.letGo();
    EXPECT_EQ(screenPixel(shown.canvas, 50, 50), 0x00FF00u);
    // 0x00FF00 ^ 0x808080 = 0x807F80: the box is combined with the new frame and not carried over
    // in its old colours.
    EXPECT_EQ(screenPixel(shown.canvas, 20, 20), 0x00FF00u ^ 0x808080u);

    // A new drawing of the image starts from an empty overlay.
    {
        // Draws nothing, so the green stays and only the overlay can change.
        ImageHolder again(shown.canvas, [](IPresentationSpace&) {});
    }
    EXPECT_EQ(screenPixel(shown.canvas, 20, 20), 0x00FF00u);
}

TEST(Windows, ResizeWhileAnotherThreadPaintsWaitsForTheRelease)
{
    ShownFrame shown;
    {
        ImageHolder frame(shown.canvas,
                          [](IPresentationSpace& s) { s.fillRect(IRectangle(0, 0, 200, 100), CLR_RED); });
        shown.frame.moveSizeTo(shown.frame.frameRectFor(IRectangle(40, 60, 340, 210)));
        pumpUntil([&] { return shown.canvas.size() == ISize(300, 150); });
        // The window already reports 300 by 150, but the image keeps its old size as long as the
        // other thread may be drawing into it.
        EXPECT_EQ(platform::screenImageOf(&shown.canvas).size(), QSize(200, 100));
    }
    ASSERT_TRUE(pumpUntil([&] { return platform::screenImageOf(&shown.canvas).size() == QSize(300, 150); }));
}

// --- the frame ---

TEST(Windows, FrameExtensionSitsAboveTheClientWithAThinLine)
{
    ShownFrame shown(IRectangle(40, 60, 340, 260));
    IStaticText status(127, &shown.frame, &shown.frame);
    status.setText("Alt = 45, Az = 180  -  Local time: 2026/12/21 9:05 PM");
    shown.frame.addExtension(&status, IFrameWindow::aboveClient, IFrameWindow::fontHeight,
                             IFrameWindow::thinLine);
    const int lineHeight = QFontMetrics(widget(status)->font()).height();
    // The line of text and the one-pixel line both come off the client's 200: with a font height
    // of 20 the client keeps 179.
    ASSERT_TRUE(pumpUntil([&] { return shown.canvas.size().height == 200 - lineHeight - 1; }));

    EXPECT_EQ(shown.canvas.rect(), IRectangle(0, 0, 300, 200 - lineHeight - 1));
    // Starts one pixel above the client's top edge at 200 - lineHeight - 1; that gap is the thin
    // line.
    EXPECT_EQ(status.rect(), IRectangle(0, 200 - lineHeight, 300, 200));
    EXPECT_EQ(status.text(), "Alt = 45, Az = 180  -  Local time: 2026/12/21 9:05 PM");

    // The frame for a client area makes room for the extension, the line and the window manager's frame.
    const IRectangle wanted(100, 50, 500, 350);
    shown.frame.moveSizeTo(shown.frame.frameRectFor(wanted));
    ASSERT_TRUE(pumpUntil([&] { return shown.canvas.size() == wanted.size(); }));
    // Size alone would not show a frame that is shifted, so the client's origin is checked on the
    // desktop as well.
    EXPECT_EQ(IWindow::mapPoint(IPoint(0, 0), shown.canvas.handle(), IWindow::desktopWindow()->handle()),
              wanted.bottomLeft());

    // A larger font makes a taller line.
    IFont big = status.font();
    big.setPointSize(big.pointSize() * 3);
    status.setFont(big);
    const int bigHeight = QFontMetrics(widget(status)->font()).height();
    ASSERT_GT(bigHeight, lineHeight);
    // The frame keeps its size, so the client pays for the taller line. It was 300 high; if the
    // font grew from 20 to 60 pixels, 260 would remain.
    EXPECT_TRUE(pumpUntil([&] { return shown.canvas.size().height == 300 - (bigHeight - lineHeight); }));
}

TEST(Windows, FramePlacementIsTheWholeFrameOnTheDesktopFromTheBottomLeft)
{
    // Placed before it is shown (as a saved placement is) and after: the same frame rectangle.
    for (bool placeFirst : {true, false}) {
        SCOPED_TRACE(placeFirst ? "placed, then shown" : "shown, then placed");
        IFrameWindow frame("Placed");
        ICanvas canvas(0x8008, &frame, &frame);
        frame.setClient(&canvas);
        const IRectangle wanted(50, 100, 350, 300);
        if (placeFirst)
            frame.moveSizeTo(wanted);
        frame.show();
        if (!placeFirst)
            frame.moveSizeTo(wanted);
        // Waited for because the window manager may add its frame only after the window is shown.
        ASSERT_TRUE(pumpUntil([&] { return frame.rect() == wanted; }))
            << frame.rect().left() << "," << frame.rect().bottom() << " " << frame.rect().width() << "x"
            << frame.rect().height();
        const int desktopHeight = IWindow::desktopWindow()->size().height;
        // The wanted top edge is 300 above the desktop's bottom, which Qt counts from the top: on
        // a desktop 1000 high that is 700.
        EXPECT_EQ(widget(frame)->frameGeometry().top(), desktopHeight - 300);
        EXPECT_EQ(frame.position(), IPoint(50, 100));
        EXPECT_EQ(frame.size(), ISize(300, 200));
    }
}

TEST(Windows, AFramePlacedNearTheIntegerLimitsStaysInsideTheWindowSystemsCoordinates)
{
    // Edges a hand-edited profile can hold: every sum of them overflows an int.
    struct Case {
        const char* name;
        IRectangle frame;
        QRect expected; // Qt coordinates
    };
    const int h = IWindow::desktopWindow()->size().height;
    // Positions are limited to 32767 either way. Size is kept where it fits, as with 300 by 200,
    // and cut to 32767 in the last case, whose height and vertical place are ordinary and must
    // come through unchanged.
    const Case cases[] = {
        {"right and low", IRectangle(INT_MAX - 300, INT_MIN, INT_MAX, INT_MIN + 200),
         QRect(32767, 32767, 300, 200)},
        {"left and high", IRectangle(INT_MIN, INT_MAX - 200, INT_MIN + 300, INT_MAX),
         QRect(-32767, -32767, 300, 200)},
        {"wider than any screen", IRectangle(INT_MIN / 2, 0, INT_MAX / 2, 100),
         QRect(-32767, h - 100, 32767, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IFrameWindow frame("Placed");
        // The frame is not shown, so its geometry can be checked without pumping and without a
        // window manager's borders.
        frame.moveSizeTo(c.frame);
        EXPECT_EQ(widget(frame)->geometry(), c.expected);
    }
}

TEST(Windows, PointsMapBetweenWindowsAndTheDesktop)
{
    ShownFrame shown(IRectangle(50, 100, 350, 300));
    const IWindowHandle desktop = IWindow::desktopWindow()->handle();
    // The client's bottom left is at 50, 100 on the desktop, so 3, 4 inside it is 53, 104.
    EXPECT_EQ(IWindow::mapPoint(IPoint(3, 4), shown.canvas.handle(), desktop), IPoint(53, 104));
    EXPECT_EQ(IWindow::mapPoint(IPoint(53, 104), desktop, shown.canvas.handle()), IPoint(3, 4));
    // The client lies at the bottom of the frame's inside.
    const IPoint inFrame = IWindow::mapPoint(IPoint(3, 4), shown.canvas.handle(), shown.frame.handle());
    // Where the client lies inside the frame depends on the frame's borders, so the intermediate
    // point is not compared, only the way through it.
    EXPECT_EQ(IWindow::mapPoint(inFrame, shown.frame.handle(), desktop), IPoint(53, 104));
}

class CloseAnswer : public ICommandHandler {
  public:
    bool keepOpen = true;
    int asked = 0;

  protected:
    bool systemCommand(ICommandEvent& event) override
    {
        if (event.commandId() != SC_CLOSE)
            return false;
        ++asked;
        // True means the command has been dealt with, which keeps the frame from closing; false
        // lets the closing go ahead.
        return keepOpen;
    }
};

TEST(Windows, ClosingTheFrameIsASystemCommandThatHandlersMayRefuse)
{
    ShownFrame shown;
    CloseAnswer answer;
    answer.handleEventsFor(&shown.frame);

    widget(shown.frame)->close(); // the title bar's close
    // Checked without pumping: the handler is asked before close() returns.
    EXPECT_EQ(answer.asked, 1);
    EXPECT_TRUE(shown.frame.isVisible());

    answer.keepOpen = false;
    widget(shown.frame)->close();
    EXPECT_EQ(answer.asked, 2);
    EXPECT_FALSE(shown.frame.isVisible());

    // From the keyboard or a menu: the same command, asked once.
    shown.frame.show();
    shown.frame.sendEvent(WM_SYSCOMMAND, SC_CLOSE);
    // One more than before: hiding the frame must not ask the handler a second time.
    EXPECT_EQ(answer.asked, 3);
    EXPECT_FALSE(shown.frame.isVisible());
}

TEST(Windows, ActiveWindowIsTheFocusedFrame)
{
    ShownFrame shown;
    shown.frame.setFocus();
    // The window system grants the focus in its own time, hence the wait.
    EXPECT_TRUE(pumpUntil([&] { return IWindow::activeWindow() == &shown.frame; }));
    EXPECT_EQ(shown.canvas.parent(), &shown.frame);
    EXPECT_EQ(shown.frame.parent(), IWindow::desktopWindow());
}

TEST(Windows, TextAndTitlesAreCodePage850)
{
    IFrameWindow frame("Bo\x94tes");
    // Byte 0x94 is ö in code page 850, which is C3 B6 in UTF-8. Qt must get the converted text,
    // while title() gives back the original byte.
    EXPECT_EQ(widget(frame)->windowTitle(), QString::fromUtf8("Bo\xC3\xB6tes"));
    EXPECT_EQ(frame.title(), "Bo\x94tes");
}

// --- message boxes ---

TEST(Windows, MessageBoxWithoutATitleShowsItsOwnersFrameTitle)
{
    IFrameWindow frame("Orlamber");
    ICanvas chart(0x8008, &frame, &frame);
    std::vector<IMessageBox::Record> boxes;
    // Takes the place of the box on screen, so show() returns at once instead of waiting for a
    // user.
    IMessageBox::setTestHook([&](const IMessageBox::Record& record) {
        boxes.push_back(record);
        return IMessageBox::ok;
    });
    IMessageBox(&frame).show("Do you wish to end Orlamber?", IMessageBox::okCancelButton);
    // The owner here is the chart, not a frame, so the title has to be found from the frame it
    // belongs to.
    IMessageBox(&chart).show("From the chart", IMessageBox::okButton);
    IMessageBox(&frame).setTitle("Own title").show("Titled", IMessageBox::okButton);
    IMessageBox(IWindow::desktopWindow()).show("Early", IMessageBox::okButton);
    // The hook refers to the local `boxes` and must be gone before this test returns.
    IMessageBox::setTestHook(nullptr);

    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].title, "Orlamber");
    EXPECT_EQ(boxes[1].title, "Orlamber");
    EXPECT_EQ(boxes[2].title, "Own title");
    EXPECT_EQ(boxes[3].title, "");
}

} // namespace
