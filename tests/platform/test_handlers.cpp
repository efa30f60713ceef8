// Dispatch of messages to handlers: order, enabling, default processing and the handler families.
#include "platform/icanvas.hpp"
#include "platform/iframe_window.hpp"
#include "platform/ihandler.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Notes every message it sees into a shared log and answers a fixed value.
class LoggingHandler : public IHandler {
  public:
    // Checks how a window hands a message to its handlers and what becomes of it when none takes
    // it. sendEvent() offers the message to the attached handlers from newest to oldest until one
    // answers true; commands and control messages that nobody takes climb from owner to owner, and
    // the result comes back to the sender. Recorders write what reached them into lists that the
    // tests compare, so order and number of calls count too. Further tests destroy handlers,
    // windows and owners, even in the middle of a dispatch, and check how the key, mouse and
    // command handlers split messages.
    LoggingHandler(std::string name, std::vector<std::string>& log, bool answer = false)
        : name_(std::move(name)), log_(log), answer_(answer)
    {
    }
    void setAnswer(bool answer) { answer_ = answer; }
    std::function<void(IEvent&)> onEvent;

  protected:
    // The entry is written before onEvent runs, since onEvent may destroy the window or another
    // handler. This handler itself must survive it, as answer_ is read afterwards.
    bool dispatchHandlerEvent(IEvent& event) override
    {
        log_.push_back(name_ + ":" + std::to_string(event.eventId()));
        if (onEvent)
            onEvent(event);
        return answer_;
    }

  private:
    std::string name_;
    std::vector<std::string>& log_;
    bool answer_;
};

class CommandRecorder : public ICommandHandler {
  public:
    struct Seen {
        IWindow* window;
        unsigned long commandId;
        bool system;
        IEventData parameter2;
    };
    std::vector<Seen> seen;
    bool answer = true;
    IEventResult result = 0;

  protected:
    bool command(ICommandEvent& event) override { return record(event, false); }
    bool systemCommand(ICommandEvent& event) override { return record(event, true); }

  private:
    bool record(ICommandEvent& event, bool system)
    {
        seen.push_back({event.window(), event.commandId(), system, event.parameter2()});
        // Set whether or not the command is taken; with answer true this is what sendEvent()
        // returns to the sender.
        event.setResult(result);
        return answer;
    }
};

// Appears in the logs in decimal: 0x1234 is 4660.
const unsigned long testMessage = 0x1234;

TEST(Handlers, NewestFirstAndTheFirstThatAnswersTrueEndsTheDispatch)
{
    struct Case {
        const char* name;
        int answering; // index of the handler that answers true, -1 for none
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"none takes it", -1, {"c:4660", "b:4660", "a:4660"}},
        {"newest takes it", 2, {"c:4660"}},
        {"middle takes it", 1, {"c:4660", "b:4660"}},
        {"oldest takes it", 0, {"c:4660", "b:4660", "a:4660"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        ICanvas window(1, IWindow::desktopWindow(), nullptr);
        // answering is matched to the order of attaching: 0 is a, the oldest, and 2 is cc, the
        // newest. With 1, cc declines, b takes the message and a is not asked.
        LoggingHandler a("a", log, c.answering == 0), b("b", log, c.answering == 1),
            cc("c", log, c.answering == 2);
        a.handleEventsFor(&window);
        b.handleEventsFor(&window);
        cc.handleEventsFor(&window);
        window.sendEvent(testMessage);
        EXPECT_EQ(log, c.expected);
    }
}

TEST(Handlers, DisabledHandlerIsSkippedUntilEnabledAgain)
{
    std::vector<std::string> log;
    ICanvas window(1, IWindow::desktopWindow(), nullptr);
    // newer would end the dispatch, so an entry from older shows that newer was passed over; once
    // enabled, newer takes the message and older gets nothing.
    LoggingHandler older("older", log), newer("newer", log, true);
    older.handleEventsFor(&window);
    newer.handleEventsFor(&window);

    newer.disable();
    EXPECT_FALSE(newer.isEnabled());
    window.sendEvent(testMessage);
    EXPECT_EQ(log, (std::vector<std::string>{"older:4660"}));

    log.clear();
    newer.enable();
    window.sendEvent(testMessage);
    EXPECT_EQ(log, (std::vector<std::string>{"newer:4660"}));
}

TEST(Handlers, AttachingTwiceCallsOnceAndDetachedHandlersAreNotCalled)
{
    std::vector<std::string> log;
    ICanvas window(1, IWindow::desktopWindow(), nullptr);
    LoggingHandler handler("h", log);
    handler.handleEventsFor(&window).handleEventsFor(&window);
    window.sendEvent(testMessage);
    EXPECT_EQ(log.size(), 1u);

    // One call undoes both attachments: the log stays at the one entry from before.
    handler.stopHandlingEventsFor(&window);
    window.sendEvent(testMessage);
    EXPECT_EQ(log.size(), 1u);
}

TEST(Handlers, EitherSideMayGoFirst)
{
    std::vector<std::string> log;
    auto window = std::make_unique<ICanvas>(1, IWindow::desktopWindow(), nullptr);
    {
        LoggingHandler shortLived("gone", log);
        // Goes out of scope while still attached and has to take itself off the window's list;
        // otherwise the sendEvent() below would call a dead object.
        shortLived.handleEventsFor(window.get());
    }
    LoggingHandler survivor("kept", log);
    survivor.handleEventsFor(window.get());
    window->sendEvent(testMessage);
    EXPECT_EQ(log, (std::vector<std::string>{"kept:4660"}));

    // The windows go first; the handler's own end must not touch them (the sanitizer build checks it).
    auto other = std::make_unique<ICanvas>(2, IWindow::desktopWindow(), nullptr);
    survivor.handleEventsFor(other.get());
    other.reset();
    window.reset();
}

TEST(Handlers, HandlerThatDetachesAnotherDuringDispatch)
{
    std::vector<std::string> log;
    ICanvas window(1, IWindow::desktopWindow(), nullptr);
    auto victim = std::make_unique<LoggingHandler>("victim", log);
    LoggingHandler killer("killer", log);
    // Attached first, so it is next in line when killer runs. killer answers false and the
    // dispatch goes on, but it must notice that victim no longer exists.
    victim->handleEventsFor(&window);
    killer.handleEventsFor(&window);
    killer.onEvent = [&](IEvent&) { victim.reset(); };
    window.sendEvent(testMessage);
    EXPECT_EQ(log, (std::vector<std::string>{"killer:4660"}));
}

TEST(Handlers, WindowDestroyedByItsOwnHandlerEndsTheDispatch)
{
    std::vector<std::string> log;
    auto window = std::make_unique<ICanvas>(1, IWindow::desktopWindow(), nullptr);
    LoggingHandler older("older", log), destroyer("destroyer", log);
    older.handleEventsFor(window.get());
    destroyer.handleEventsFor(window.get());
    // Deletes the window while its own sendEvent() is still running. The handler answers false, so
    // older would be next; the dispatch has to see that the window is gone and touch neither it
    // nor its list.
    destroyer.onEvent = [&](IEvent&) { window.reset(); };
    window->sendEvent(testMessage);
    EXPECT_FALSE(window);
    EXPECT_EQ(log, (std::vector<std::string>{"destroyer:4660"}));
}

TEST(Handlers, UnhandledCommandGoesToTheOwnerWithItsParameters)
{
    IFrameWindow frame("Owner");
    // The owners run chart, middle, frame, and the first two have no handlers, so the command has
    // to climb two steps.
    ICanvas middle(2, &frame, &frame);
    ICanvas chart(3, &middle, &middle);
    CommandRecorder frameCommands;
    frameCommands.handleEventsFor(&frame);
    frameCommands.result = 77;

    // A pointer travels whole in a parameter, even where pointers are wider than 32 bits.
    int request = 0;
    const IEventResult result = chart.sendEvent(WM_COMMAND, 162, &request);
    ASSERT_EQ(frameCommands.seen.size(), 1u);
    // The event names the window whose handler is running, not the chart that sent it.
    EXPECT_EQ(frameCommands.seen[0].window, &frame);
    EXPECT_EQ(frameCommands.seen[0].commandId, 162u);
    EXPECT_EQ(frameCommands.seen[0].parameter2.asPointer<int>(), &request);
    EXPECT_EQ(result.asUnsignedLong(), 77u) << "the sender gets the owner's result";

    // A system command takes the same road.
    chart.sendEvent(WM_SYSCOMMAND, SC_CLOSE);
    ASSERT_EQ(frameCommands.seen.size(), 2u);
    EXPECT_TRUE(frameCommands.seen[1].system);
}

TEST(Handlers, CommandTakenOnTheWayStopsThere)
{
    IFrameWindow frame("Owner");
    ICanvas chart(3, &frame, &frame);
    CommandRecorder frameCommands, chartCommands;
    frameCommands.handleEventsFor(&frame);
    chartCommands.handleEventsFor(&chart);

    chart.sendEvent(WM_COMMAND, 150);
    EXPECT_EQ(chartCommands.seen.size(), 1u);
    EXPECT_TRUE(frameCommands.seen.empty());

    // A handler that declines lets it go on.
    chartCommands.answer = false;
    // The chart still records 151 but answers false, so the frame gets it as its first command;
    // 150 did not reach it.
    chart.sendEvent(WM_COMMAND, 151);
    ASSERT_EQ(frameCommands.seen.size(), 1u);
    EXPECT_EQ(frameCommands.seen[0].commandId, 151u);
}

TEST(Handlers, OnlyCommandsGoToTheOwnerAndTheyClimbTheWholeChain)
{
    std::vector<std::string> log;
    // The parent is the desktop in all three and just the owner links them, which shows that
    // messages climb by owner and not by parent.
    ICanvas top(1, IWindow::desktopWindow(), nullptr);
    ICanvas middle(2, IWindow::desktopWindow(), &top);
    ICanvas bottom(3, IWindow::desktopWindow(), &middle);
    LoggingHandler topLog("top", log), middleLog("middle", log);
    topLog.handleEventsFor(&top);
    middleLog.handleEventsFor(&middle);

    bottom.sendEvent(testMessage);
    bottom.sendEvent(WM_CHAR);
    bottom.sendEvent(WM_PAINT);
    EXPECT_TRUE(log.empty());

    // WM_COMMAND and WM_CONTROL appear in the log as 32 and 48. Both loggers answer false, so the
    // messages pass middle and end at top.
    bottom.sendEvent(WM_COMMAND, 1);
    bottom.sendEvent(WM_CONTROL, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"middle:32", "top:32", "middle:48", "top:48"}));
}

TEST(Handlers, OwnerDestroyedFirstLeavesNoDanglingOwner)
{
    auto owner = std::make_unique<IFrameWindow>("Owner");
    ICanvas child(1, IWindow::desktopWindow(), owner.get());
    owner.reset();
    EXPECT_EQ(child.owner(), nullptr);
    // With no handler and no owner left the command falls through to the default result 0.
    EXPECT_EQ(child.sendEvent(WM_COMMAND, 5).asUnsignedLong(), 0u);
}

// --- the handler families ---

class KeyRecorder : public IKeyboardHandler {
  public:
    std::vector<std::string> calls;
    bool keyAnswer = false;

  protected:
    // Asked before the two below; true keeps the key from them.
    bool key(IKeyboardEvent&) override
    {
        calls.push_back("key");
        return keyAnswer;
    }
    bool virtualKeyPress(IKeyboardEvent& event) override
    {
        calls.push_back("virtual " + std::to_string(event.virtualKey()));
        return true;
    }
    bool characterKeyPress(IKeyboardEvent& event) override
    {
        calls.push_back(std::string("character ") + event.character());
        return true;
    }
};

TEST(Handlers, KeyboardHandlerSplitsVirtualKeysAndCharacters)
{
    ICanvas window(1, IWindow::desktopWindow(), nullptr);
    KeyRecorder keys;
    keys.handleEventsFor(&window);

    // The low half of the second parameter holds the character, the high half the virtual key, 6
    // for tab. The third message is a release and adds no entry, not even key.
    window.sendEvent(WM_CHAR, IKeyboardEvent::KC_VIRTUALKEY, IEventData(0, IKeyboardEvent::tab));
    window.sendEvent(WM_CHAR, IKeyboardEvent::KC_CHAR, IEventData('z', 0));
    window.sendEvent(WM_CHAR, IKeyboardEvent::KC_CHAR | IKeyboardEvent::KC_KEYUP, IEventData('z', 0));
    EXPECT_EQ(keys.calls, (std::vector<std::string>{"key", "virtual 6", "key", "character z"}));

    keys.calls.clear();
    keys.keyAnswer = true;
    window.sendEvent(WM_CHAR, IKeyboardEvent::KC_CHAR, IEventData('z', 0));
    EXPECT_EQ(keys.calls, (std::vector<std::string>{"key"}));
}

class MouseRecorder : public IMouseHandler {
  public:
    std::vector<std::string> calls;

  protected:
    bool mouseClicked(IMouseClickEvent& event) override
    {
        calls.push_back(
            "button" + std::to_string(event.mouseButton()) + " action" + std::to_string(event.mouseAction()) +
            " at " + std::to_string(event.mousePosition().x) + "," + std::to_string(event.mousePosition().y));
        return true;
    }
    bool mouseMoved(IMouseEvent& event) override
    {
        calls.push_back("move at " + std::to_string(event.mousePosition().x) + "," +
                        std::to_string(event.mousePosition().y));
        return false;
    }
};

TEST(Handlers, MouseHandlerTellsButtonsActionsAndSignedPositions)
{
    ICanvas window(1, IWindow::desktopWindow(), nullptr);
    MouseRecorder mouse;
    mouse.handleEventsFor(&window);
    struct Case {
        unsigned long id;
        const char* expected;
    };
    // The digit after action follows the kind of message: 0 for a click, 1 for a double click, 2
    // for down and 3 for up.
    const Case cases[] = {
        {WM_BUTTON1DOWN, "button1 action2 at 5,-3"},  {WM_BUTTON1UP, "button1 action3 at 5,-3"},
        {WM_BUTTON1CLICK, "button1 action0 at 5,-3"}, {WM_BUTTON1DBLCLK, "button1 action1 at 5,-3"},
        {WM_BUTTON2UP, "button2 action3 at 5,-3"},    {WM_BUTTON3DOWN, "button3 action2 at 5,-3"},
        {WM_BUTTON3CLICK, "button3 action0 at 5,-3"}, {WM_MOUSEMOVE, "move at 5,-3"},
    };
    for (const Case& c : cases) {
        mouse.calls.clear();
        // -3 travels as 65533 in the 16-bit high half and must be read back as signed; unsigned
        // reading would give 5,65533.
        window.sendEvent(c.id, IEventData(5, static_cast<std::uint16_t>(-3)));
        ASSERT_EQ(mouse.calls.size(), 1u);
        EXPECT_EQ(mouse.calls[0], c.expected);
    }
    mouse.calls.clear();
    window.sendEvent(WM_COMMAND, 1);
    EXPECT_TRUE(mouse.calls.empty());
}

TEST(Handlers, CommandHandlerTellsCommandsFromSystemCommands)
{
    ICanvas window(1, IWindow::desktopWindow(), nullptr);
    CommandRecorder commands;
    commands.handleEventsFor(&window);
    // Makes the whole word 0x0055007F; taken whole, the id would be far from the 127 (0x7F)
    // expected below.
    window.sendEvent(WM_COMMAND, IEventData(127, 0x55));
    window.sendEvent(WM_SYSCOMMAND, SC_CLOSE);
    window.sendEvent(WM_PAINT);
    ASSERT_EQ(commands.seen.size(), 2u);
    EXPECT_EQ(commands.seen[0].commandId, 127u) << "the id is the low half only";
    EXPECT_FALSE(commands.seen[0].system);
    EXPECT_EQ(commands.seen[1].commandId, SC_CLOSE);
    EXPECT_TRUE(commands.seen[1].system);
}

TEST(EventData, HalvesAndWholeWord)
{
    // The low half comes first, so the word is 0xFFFE1234. Read as signed, 0xFFFE is 65534 - 65536
    // = -2.
    const IEventData word(0x1234, 0xFFFE);
    EXPECT_EQ(word.asUnsignedLong(), 0xFFFE1234u);
    EXPECT_EQ(word.number1(), 0x1234);
    EXPECT_EQ(word.number2(), 0xFFFE);
    EXPECT_EQ(word.signedNumber2(), -2);
    EXPECT_EQ(IEventData(0).asUnsignedLong(), 0u);
}

} // namespace
