// Children on Qt: the crossing between bottom-left and Qt coordinates, child windows that keep their
// bottom-left place while the parent grows and shrinks, the control factory, and geometry in failures.
#include "platform/icanvas.hpp"
#include "platform/iframe_window.hpp"
#include "platform/ihandler.hpp"
#include "platform/istatic_text.hpp"
#include "platform/qt/control_factory.hpp"
#include "platform/qt/coordinates.hpp"
#include "test_support.hpp"

#include <QApplication>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::pumpUntil;

// --- the crossing ---

// Qt's geometry as numbers: "x, y w x h".
std::string text(const QRect& r)
{
    // Comparing this text lets a failed EXPECT_EQ show the geometry itself.
    return std::to_string(r.x()) + ", " + std::to_string(r.y()) + " " + std::to_string(r.width()) + " x " +
           std::to_string(r.height());
}

TEST(Coordinates, PelsAndRectanglesFlipWithinTheHeight)
{
    // An area 100 pels high: pel row 0 is Qt's row 99.
    EXPECT_EQ(platform::toQtPoint(IPoint(3, 0), 100).y(), 99);
    // A pel row flips as height - 1 - y, so row 99 of 100 gives Qt's row 0; x passes through
    // unchanged.
    EXPECT_EQ(platform::toQtPoint(IPoint(3, 99), 100).y(), 0);
    EXPECT_EQ(platform::toQtPoint(IPoint(3, 0), 100).x(), 3);
    EXPECT_EQ(platform::fromQtPoint(QPoint(3, 99), 100), IPoint(3, 0));
    // A rectangle from y 20 to 50 (exclusive) covers Qt's rows 50 .. 79.
    EXPECT_EQ(text(platform::toQtRect(IRectangle(10, 20, 40, 50), 100)), "10, 50 30 x 30");
    // Back again, the bottom is 100 - (50 + 30) = 20 and the exclusive top is 100 - 50 = 50. Edges
    // flip as height - y, without the 1 that a pel row needs.
    EXPECT_EQ(platform::fromQtRect(QRect(10, 50, 30, 30), 100), IRectangle(10, 20, 40, 50));
    EXPECT_EQ(platform::fromQtRect(QRect(0, 0, 100, 100), 100), IRectangle(0, 0, 100, 100));
}

// --- child windows ---

// A shown frame whose client is a canvas `client` pels large; children go into the client.
struct Parent {
    // The frame comes first because the client's constructor takes its address; destruction runs
    // the other way, so the client goes before its frame.
    IFrameWindow frame{"Placement"};
    ICanvas client{0x8008, &frame, &frame};
    // The parameter `client` is a size and hides the member of the same name, hence `this->client`
    // below.
    explicit Parent(const ISize& client = ISize(200, 100))
    {
        frame.setClient(&this->client);
        frame.show();
        resize(client);
    }
    // Sets the client's size through the frame: frameRectFor turns the wanted client rectangle
    // into the frame's, and events are pumped until the client has that size. A failed ASSERT
    // leaves only this method, so the calling test runs on with the failure recorded.
    void resize(const ISize& size)
    {
        frame.moveSizeTo(frame.frameRectFor(IRectangle(IPoint(40, 60), size)));
        pumpUntil([&] { return client.size() == size; });
        ASSERT_EQ(client.size(), size);
    }
};

// How a child gets its place: the first two hand it to the constructor, the last builds the canvas
// without one and then calls moveSizeTo.
enum class Made { canvasAt, staticTextAt, canvasMovedTo };

struct PlacementCase {
    const char* name;
    Made made;
    IRectangle place;
};

// The places fit the starting client of 200 x 100. The last one reaches up to 99, so it sticks out
// at the top once the client is only 90 high.
const PlacementCase placementCases[] = {
    {"canvas at the bottom left", Made::canvasAt, IRectangle(0, 0, 30, 20)},
    {"canvas inside", Made::canvasAt, IRectangle(12, 34, 62, 44)},
    {"static text inside", Made::staticTextAt, IRectangle(5, 70, 105, 86)},
    {"canvas moved into place", Made::canvasMovedTo, IRectangle(150, 1, 199, 99)},
};

std::unique_ptr<IWindow> make(Made made, IWindow* parent, const IRectangle& place)
{
    switch (made) {
    case Made::canvasAt:
        return std::make_unique<ICanvas>(0x10, parent, parent, place);
    case Made::staticTextAt:
        return std::make_unique<IStaticText>(0x10, parent, parent, place);
    case Made::canvasMovedTo: {
        auto canvas = std::make_unique<ICanvas>(0x10, parent, parent);
        canvas->moveSizeTo(place);
        return canvas;
    }
    }
    // Reached only for a value that is none of the enumerators; the switch returns for each of the
    // three.
    return nullptr;
}

// Qt's geometry of a child at `place` in a parent `parentHeight` pels high, worked out by hand.
std::string qtGeometry(const IRectangle& place, int parentHeight)
{
    // Reckoned without toQtRect, so that a mistake there can't hide in the expected value. Place
    // (12, 34, 62, 44) in a parent 170 high gives y = 170 - 44 = 126, thus "12, 126 50 x 10". A
    // place reaching above the parent gives a negative y: top 99 at height 90 is -9.
    return text(QRect(place.left(), parentHeight - place.top(), place.width(), place.height()));
}

TEST(ChildPlacement, ChildKeepsItsBottomLeftPlaceWhileTheParentGrowsAndShrinks)
{
    for (const PlacementCase& c : placementCases) {
        SCOPED_TRACE(c.name);
        // A fresh parent for each case, declared before the child so that the child is destroyed
        // first.
        Parent parent;
        std::unique_ptr<IWindow> child = make(c.made, &parent.client, c.place);
        QWidget* widget = platform::widgetOf(child.get());
        EXPECT_TRUE(child->isVisible()) << "a child shows with a parent on the screen";

        // The first size is the one the parent already has; then it grows both ways, drops below
        // its starting height while still wider, and returns. A child that drifted by some pels on
        // a resize would show it by the last step.
        for (const ISize size : {ISize(200, 100), ISize(260, 170), ISize(220, 90), ISize(200, 100)}) {
            parent.resize(size);
            // The bottom-left rectangle must stay the same at each size, while the widget's Qt y
            // below has to change with the parent's height.
            EXPECT_EQ(child->rect(), c.place) << "parent " << size.width << " x " << size.height;
            EXPECT_EQ(child->position(), c.place.bottomLeft());
            EXPECT_EQ(child->size(), c.place.size());
            EXPECT_EQ(text(widget->geometry()), qtGeometry(c.place, size.height))
                << "parent " << size.width << " x " << size.height;
        }
    }
}

TEST(ChildPlacement, MovingAChildPlacesItAnewFromTheBottomLeft)
{
    Parent parent;
    ICanvas child(0x10, &parent.client, &parent.client, IRectangle(10, 10, 20, 20));
    // moveTo keeps the size of 10 x 10, so the new rectangle ends at (40, 50). After the parent
    // grows to 150, Qt's y is 150 - 50 = 100; a place still remembered from the constructor would
    // give 130.
    child.moveTo(IPoint(30, 40));
    EXPECT_EQ(child.rect(), IRectangle(30, 40, 40, 50));
    parent.resize(ISize(200, 150));
    EXPECT_EQ(child.rect(), IRectangle(30, 40, 40, 50));
    EXPECT_EQ(text(platform::widgetOf(&child)->geometry()), "30, 100 10 x 10");
}

// --- the control factory ---

constexpr std::uint16_t pressedCode = 7;

// A control over QPushButton made the factory's way; it reports a click to its owner.
class TestButton : public IWindow {
  public:
    // makeControl is evaluated before the IWindow base is constructed. That is why setUp is
    // static: there is no TestButton yet that it could use.
    TestButton(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& initial)
        : IWindow(platform::makeControl<QPushButton>(parent, initial, setUp), id, parent, owner)
    {
    }

  private:
    static void setUp(QPushButton& button, platform::WindowCore& core)
    {
        button.setText(QStringLiteral("Press"));
        // The window is asked of the core at the click, not here, since the IWindow is not yet
        // built when makeControl runs. The core is held by reference and must last as long as the
        // button can be clicked.
        QObject::connect(&button, &QPushButton::clicked,
                         [&core] { platform::notifyOwner(core.window(), pressedCode); });
    }
};

// Keeps the control messages that reach the window it is attached to. Returning true marks them as
// handled; for other events it returns false and records nothing.
class ControlRecorder : public IHandler {
  public:
    struct Seen {
        // The event's id, so WM_CONTROL in each entry; the control's own id is in parameter1.
        unsigned long id;
        IEventData parameter1;
        IEventData parameter2;
    };
    std::vector<Seen> seen;

  protected:
    bool dispatchHandlerEvent(IEvent& event) override
    {
        if (event.eventId() != WM_CONTROL)
            return false;
        seen.push_back({event.eventId(), event.parameter1(), event.parameter2()});
        return true;
    }
};

// The handler sits on the frame, while the button's owner is the client, so the click is seen only
// if the message travels one owner further. The expected Qt geometry is y = 100 - 30 = 70, with a
// size of 80 x 25.
TEST(ControlFactory, MakesAPlacedChildThatShowsWithItsParentAndReportsToItsOwner)
{
    Parent parent;
    ControlRecorder owner;
    owner.handleEventsFor(&parent.frame);
    TestButton button(0x21, &parent.client, &parent.client, IRectangle(10, 5, 90, 30));
    auto* widget = platform::controlWidget<QPushButton>(&button);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), platform::widgetOf(&parent.client));
    EXPECT_TRUE(button.isVisible());
    EXPECT_EQ(text(widget->geometry()), "10, 70 80 x 25");

    // The client does not handle the control message: it goes on to the client's owner, the frame.
    widget->click();
    // Fatal, because the lines below index the first entry.
    ASSERT_EQ(owner.seen.size(), 1u);
    EXPECT_EQ(owner.seen[0].parameter1.number1(), 0x21);
    EXPECT_EQ(owner.seen[0].parameter1.number2(), pressedCode);
    EXPECT_EQ(owner.seen[0].parameter2.asUnsignedLong(), button.handle().asUnsigned());
    // Detached while both the recorder and the frame still exist.
    owner.stopHandlingEventsFor(&parent.frame);
}

// The button is made before the frame is ever shown, so it must start out hidden and needs no show
// call of its own. Events are pumped because the showing may not be finished when show returns.
TEST(ControlFactory, AChildOfAHiddenParentShowsWhenTheParentDoes)
{
    IFrameWindow frame("Hidden");
    ICanvas client(0x8008, &frame, &frame);
    frame.setClient(&client);
    TestButton button(0x21, &client, &client, IRectangle(0, 0, 40, 20));
    EXPECT_FALSE(button.isVisible());
    frame.show();
    EXPECT_TRUE(pumpUntil([&] { return button.isVisible(); }));
}

// --- geometry in failures ---

TEST(GeometryPrinters, FailuresShowTheNumbers)
{
    EXPECT_EQ(testing::PrintToString(IPoint(3, -4)), "(3, -4)");
    EXPECT_EQ(testing::PrintToString(ISize(640, 480)), "640 x 480");
    // The round bracket marks the right and top edges as exclusive.
    EXPECT_EQ(testing::PrintToString(IRectangle(1, 2, 30, 40)), "[1, 2 .. 30, 40)");
    EXPECT_EQ(testing::PrintToString(IRange(1, 5)), "1..5");
}

} // namespace
