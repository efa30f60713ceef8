/*
 * Exercises ViewState through a fake scroll bar and a fake menu that record what they are told, so
 * a test can compare the view's altitude, azimuth and zoom with what the widgets last received.
 * The fixture attaches two bars and a menu to one view, while the table-driven tests build a fresh
 * ViewState for each row so that remembered views cannot leak between rows. Remembered views are
 * observed only by going back to them with previousView or previousZoom. Those calls change the
 * state themselves, so the order of calls and checks within a test matters.
 */
#include "platform/imenu.hpp"
#include "platform/iscrollbar.hpp"
#include "settings/view_state.hpp"

#include <gtest/gtest.h>

#include <map>

namespace {

class FakeScrollBar : public IScrollBar {
  public:
    IScrollBar& setScrollBarRange(const IRange& r) override
    {
        range = r;
        return *this;
    }
    IRange scrollBarRange() const override { return range; }
    IScrollBar& moveScrollBoxTo(int p) override
    {
        // Stored as given, without clamping to the range, so a test can see a position that lies
        // outside it.
        position = p;
        ++moves;
        return *this;
    }
    int scrollBoxPosition() const override { return position; }
    IScrollBar& setMinScrollIncrement(int i) override
    {
        line = i;
        return *this;
    }
    int minScrollIncrement() const override { return line; }
    IScrollBar& setPageScrollIncrement(int i) override
    {
        page = i;
        return *this;
    }
    int pageScrollIncrement() const override { return page; }

    // These starting values differ from everything attaching is expected to set, so a call that
    // never arrives shows up as a mismatch.
    IRange range{-1, -1};
    int position = -1000;
    // Counts every move, even one to the same position, which comparing positions alone would
    // miss.
    int moves = 0;
    int line = 0;
    int page = 0;
};

class FakeMenu : public IMenu {
  public:
    IMenu& enableItem(unsigned long id, bool enable) override
    {
        enabled[id] = enable;
        return *this;
    }
    // An id that was never enabled or disabled makes at() throw instead of passing as disabled.
    bool isItemEnabled(unsigned long id) const override { return enabled.at(id); }
    IMenu& checkItem(unsigned long, bool) override { return *this; }
    bool isItemChecked(unsigned long) const override { return false; }

    // Holds an entry only for ids that enableItem has touched, so an empty map means the menu was
    // left alone.
    std::map<unsigned long, bool> enabled;
};

constexpr unsigned long zoomInId = 114;
constexpr unsigned long zoomOutId = 115;

// A view state attached as the main window attaches it.
class AttachedView : public ::testing::Test {
  protected:
    AttachedView()
    {
        view.attachHorizontalScrollBar(&horizontal);
        view.attachVerticalScrollBar(&vertical);
        view.attachZoomMenu(&menu, zoomInId, zoomOutId);
    }

    bool zoomInEnabled() const { return menu.enabled.at(zoomInId); }
    bool zoomOutEnabled() const { return menu.enabled.at(zoomOutId); }
    void expectView(double altitude, double azimuth, double zoom) const
    {
        // Exact comparison of doubles works here because 1.5 and its first few powers have exact
        // binary forms.
        EXPECT_EQ(view.altitude(), altitude);
        EXPECT_EQ(view.azimuth(), azimuth);
        EXPECT_EQ(view.zoom(), zoom);
    }
    void expectBoxesInStep() const
    {
        EXPECT_EQ(horizontal.position, static_cast<int>(view.azimuth()));
        // The vertical box runs from the top down: altitude 90 is position 0, the horizon is 90
        // and altitude -90 is 180.
        EXPECT_EQ(vertical.position, 90 - static_cast<int>(view.altitude()));
    }

    // The bars and the menu are declared before the view, so they are destroyed after it and the
    // pointers it was given stay valid for its whole life.
    FakeScrollBar horizontal;
    FakeScrollBar vertical;
    FakeMenu menu;
    ViewState view;
};

TEST_F(AttachedView, AttachingSetsRangesBoxesAndMenu)
{
    expectView(90, 180, 1.0);
    EXPECT_EQ(horizontal.range, IRange(0, 359));
    EXPECT_EQ(horizontal.position, 180);
    EXPECT_EQ(vertical.range, IRange(0, 179));
    EXPECT_EQ(vertical.position, 0);
    for (const FakeScrollBar* bar : {&horizontal, &vertical}) {
        EXPECT_EQ(bar->line, 1);
        EXPECT_EQ(bar->page, 15);
    }
    EXPECT_TRUE(zoomInEnabled());
    EXPECT_TRUE(zoomOutEnabled());
}

TEST_F(AttachedView, ZoomStepsReachEachLimitAndDisableItsItem)
{
    // Successive powers of 1.5. The fifth, 7.59375, is exactly the upper limit, so the zoom-in
    // item goes off on that step and not one step later.
    const double inSteps[] = {1.5, 2.25, 3.375, 5.0625, 7.59375};
    for (double expected : inSteps) {
        ASSERT_TRUE(view.zoomBy(1.5));
        EXPECT_EQ(view.zoom(), expected);
        EXPECT_EQ(zoomInEnabled(), expected != 7.59375) << "at zoom " << expected;
        EXPECT_TRUE(zoomOutEnabled());
    }
    // Past the limit the zoom stays and the call still answers a change.
    EXPECT_TRUE(view.zoomBy(1.5));
    EXPECT_EQ(view.zoom(), 7.59375);

    // A second view takes over the same menu, whose zoom-in item the first view left disabled. The
    // later check on that item shows it was enabled again.
    ViewState out;
    out.attachZoomMenu(&menu, zoomInId, zoomOutId);
    ASSERT_TRUE(out.zoomBy(0.6666666666666666));
    EXPECT_EQ(out.zoom(), 0.6666666666666666);
    EXPECT_TRUE(zoomOutEnabled());
    // Two steps give about 0.44444444444444, slightly above the minimum of 0.444444444444. The
    // zoom is therefore not clamped yet although its item is already disabled; the third step
    // would give about 0.296 and is clamped.
    ASSERT_TRUE(out.zoomBy(0.6666666666666666));
    EXPECT_GT(out.zoom(), ViewState::minimumZoom);
    EXPECT_FALSE(zoomOutEnabled()) << "(2/3)^2 lies below the item limit";
    EXPECT_TRUE(zoomInEnabled());
    ASSERT_TRUE(out.zoomBy(0.6666666666666666));
    EXPECT_EQ(out.zoom(), 0.444444444444);
    EXPECT_FALSE(zoomOutEnabled());
}

TEST_F(AttachedView, FactorsInsideTheNoOpBandChangeNothing)
{
    struct Case {
        double factor;
        bool acts;
    };
    // Factors 0.0005 away from 1 are ignored and factors 0.001 away act, in both directions.
    const Case cases[] = {{1.0005, false}, {0.9995, false}, {1.0, false}, {1.001, true}, {0.999, true}};
    for (const Case& c : cases) {
        ViewState v;
        v.tiltKey('h'); // previous view (90, 180, 1) differs from the present (0, 180, 1)
        EXPECT_EQ(v.zoomBy(c.factor), c.acts) << c.factor;
        EXPECT_EQ(v.zoom(), c.acts ? c.factor : 1.0) << c.factor;
        // An ignored factor leaves the previous view at the zenith; an acting one saves the horizon view.
        ASSERT_TRUE(v.previousView()) << c.factor;
        EXPECT_EQ(v.altitude(), c.acts ? 0 : 90) << c.factor;
        // The zoom is 1 in either outcome, so only the altitude tells which view had been
        // remembered.
        EXPECT_EQ(v.zoom(), 1.0) << c.factor;
    }
}

TEST_F(AttachedView, ZoomAtTheLimitOverwritesBothRememberedViews)
{
    for (int i = 0; i < 5; ++i)
        view.zoomBy(1.5);
    view.tiltKey('h');
    // Before this call the previous view is (90, 180, 7.59375) and the pre-zoom view is (90, 180,
    // 5.0625). The clamped zoom replaces both with the present (0, 180, 7.59375), so neither way
    // back finds a different view and both return false.
    ASSERT_TRUE(view.zoomBy(1.5));
    expectView(0, 180, 7.59375);
    EXPECT_FALSE(view.previousView());
    EXPECT_FALSE(view.previousZoom());
    expectView(0, 180, 7.59375);
}

TEST_F(AttachedView, SetViewClampsAltitudeFoldsAzimuthAndClampsZoom)
{
    struct Case {
        int altitude, azimuth;
        double factor;
        int expectedAltitude, expectedAzimuth;
        double expectedZoom;
    };
    // Whole turns are removed only until the azimuth lies in 0 to 360, with both ends kept: 361
    // becomes 1 but 720 becomes 360, while -370 becomes 350 and -720 becomes 0. A fresh view has
    // zoom 1, so the expected zoom is the factor itself, clamped to the limits.
    const Case cases[] = {
        {100, -30, 1.0, 90, 330, 1.0},
        {0, 720, 2.0, 0, 360, 2.0},
        {-100, -360, 1.0, -90, 0, 1.0},
        {10, 360, 1.0, 10, 360, 1.0},
        {10, 361, 1.0, 10, 1, 1.0},
        {10, -720, 1.0, 10, 0, 1.0},
        {10, -370, 1.0, 10, 350, 1.0},
        {10, 100, 100.0, 10, 100, 7.59375},
        {10, 100, 0.01, 10, 100, 0.444444444444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.altitude << ", " << c.azimuth << ", " << c.factor);
        ViewState v;
        FakeScrollBar h, vbar;
        FakeMenu m;
        v.attachHorizontalScrollBar(&h);
        v.attachVerticalScrollBar(&vbar);
        v.attachZoomMenu(&m, zoomInId, zoomOutId);
        v.setView(c.altitude, c.azimuth, c.factor);
        EXPECT_EQ(v.altitude(), c.expectedAltitude);
        EXPECT_EQ(v.azimuth(), c.expectedAzimuth);
        EXPECT_EQ(v.zoom(), c.expectedZoom);
        // Azimuth 360 reaches the bar as position 360, one past the 0 to 359 range set on
        // attaching.
        EXPECT_EQ(h.position, c.expectedAzimuth);
        EXPECT_EQ(vbar.position, 90 - c.expectedAltitude);
        EXPECT_EQ(m.enabled.at(zoomInId), c.expectedZoom != 7.59375);
        EXPECT_EQ(m.enabled.at(zoomOutId), c.expectedZoom != 0.444444444444);
    }
}

TEST_F(AttachedView, SetViewSavesThePreZoomViewOnlyWhenItZooms)
{
    view.tiltKey('h'); // (0, 180, 1); the pre-zoom view is still the zenith
    view.setView(100, -30, 1.0);
    // Returns true although both zooms are 1, because the directions differ.
    ASSERT_TRUE(view.previousZoom());
    expectView(90, 180, 1.0);

    ViewState zooming;
    zooming.tiltKey('h');
    zooming.setView(0, 720, 2.0);
    // The factor 2 made setView save the view it left, so this goes back to the horizon and not to
    // the zenith.
    ASSERT_TRUE(zooming.previousZoom());
    EXPECT_EQ(zooming.altitude(), 0);
    EXPECT_EQ(zooming.azimuth(), 180);
    EXPECT_EQ(zooming.zoom(), 1.0);
}

// Shared by the pan and tilt tables: start and expected are azimuths in one and altitudes in the
// other. Where acts is false, expected equals start.
struct KeyCase {
    int start;
    char letter;
    bool acts;
    int expected;
};

TEST_F(AttachedView, PanKeysStopAtTheirLimits)
{
    // Small letters step by 1 degree and capitals by 15, stopping at 0 and 360 without wrapping:
    // 'L' from 10 gives 0, not 355. The letters n, e, s and w jump to 0, 90, 180 and 270. At 360
    // the view already faces north, so 'n' does nothing and the azimuth stays 360.
    const KeyCase cases[] = {
        {0, 'l', false, 0},     {1, 'l', true, 0},      {0, 'L', false, 0},     {10, 'L', true, 0},
        {100, 'L', true, 85},   {360, 'r', false, 360}, {359, 'r', true, 360},  {350, 'R', true, 360},
        {360, 'R', false, 360}, {100, 'R', true, 115},  {360, 'n', false, 360}, {0, 'n', false, 0},
        {10, 'n', true, 0},     {180, 's', false, 180}, {360, 's', true, 180},  {90, 'e', false, 90},
        {0, 'e', true, 90},     {270, 'w', false, 270}, {0, 'w', true, 270},    {100, 'x', false, 100},
        {100, 'u', false, 100},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "azimuth " << c.start << " key " << c.letter);
        ViewState v;
        FakeScrollBar h;
        v.attachHorizontalScrollBar(&h);
        v.setView(0, c.start, 1.0); // the previous view is the zenith
        EXPECT_EQ(v.panKey(c.letter), c.acts);
        EXPECT_EQ(v.azimuth(), c.expected);
        EXPECT_EQ(h.position, c.expected);
        EXPECT_EQ(v.altitude(), 0);
        // Acting keys make the view before them the previous one; the others leave it.
        ASSERT_TRUE(v.previousView());
        EXPECT_EQ(v.altitude(), c.acts ? 0 : 90);
    }
}

TEST_F(AttachedView, TiltKeysStopAtTheirLimits)
{
    // Steps are again 1 and 15 degrees, cut off at -90 and 90, so 'D' from -80 gives -90. Here 'n'
    // means straight down, whereas panKey takes it as north.
    const KeyCase cases[] = {
        {-80, 'D', true, -90},  {-90, 'D', false, -90}, {-89, 'd', true, -90}, {-90, 'd', false, -90},
        {-90, 'n', false, -90}, {10, 'n', true, -90},   {90, 'u', false, 90},  {89, 'u', true, 90},
        {80, 'U', true, 90},    {90, 'U', false, 90},   {0, 'U', true, 15},    {0, 'h', false, 0},
        {5, 'h', true, 0},      {90, 'z', false, 90},   {10, 'z', true, 90},   {10, 'l', false, 10},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "altitude " << c.start << " key " << c.letter);
        ViewState v;
        FakeScrollBar vbar;
        v.attachVerticalScrollBar(&vbar);
        // Azimuth 100 keeps this view different from the initial one even in rows that start at
        // altitude 90. Otherwise previousView would return false for the keys that do nothing
        // there.
        v.setView(c.start, 100, 1.0); // the previous view faces south
        EXPECT_EQ(v.tiltKey(c.letter), c.acts);
        EXPECT_EQ(v.altitude(), c.expected);
        EXPECT_EQ(vbar.position, 90 - c.expected);
        ASSERT_TRUE(v.previousView());
        EXPECT_EQ(v.azimuth(), c.acts ? 100 : 180);
    }
}

TEST_F(AttachedView, NadirPutsTheVerticalBoxOneBeyondItsRange)
{
    ASSERT_TRUE(view.tiltKey('n'));
    // 90 - (-90) = 180, passed on unclamped while the range keeps its end at 179.
    EXPECT_EQ(vertical.position, 180);
    EXPECT_EQ(vertical.range, IRange(0, 179));
}

TEST_F(AttachedView, PreviousViewTogglesBetweenTwoViews)
{
    view.tiltKey('h');
    view.panKey('e');
    // Going back exchanges the present and previous views, so repeated calls alternate between
    // azimuths 180 and 90.
    ASSERT_TRUE(view.previousView());
    expectView(0, 180, 1.0);
    expectBoxesInStep();
    ASSERT_TRUE(view.previousView());
    expectView(0, 90, 1.0);
    expectBoxesInStep();
    ASSERT_TRUE(view.previousView());
    expectView(0, 180, 1.0);
}

TEST_F(AttachedView, PreviousViewMovesThePreZoomViewOnlyWhenTheZoomDiffers)
{
    // Zoom differs: the view left behind becomes the pre-zoom view.
    view.zoomBy(1.5);
    ASSERT_TRUE(view.previousView());
    expectView(90, 180, 1.0);
    EXPECT_TRUE(zoomOutEnabled());
    // The pre-zoom view was (90, 180, 1), which is now the present view. This returns true only
    // because going back stored the 1.5 view in its place.
    ASSERT_TRUE(view.previousZoom());
    expectView(90, 180, 1.5);

    // Same zoom: the pre-zoom view stays the one before the zoom.
    ViewState v;
    v.zoomBy(1.5);
    v.tiltKey('h');
    // Both views have zoom 1.5, so the pre-zoom view remains (90, 180, 1). Had it been replaced by
    // the view left behind, previousZoom would lead to altitude 0.
    ASSERT_TRUE(v.previousView());
    EXPECT_EQ(v.altitude(), 90);
    ASSERT_TRUE(v.previousZoom());
    EXPECT_EQ(v.altitude(), 90);
    EXPECT_EQ(v.zoom(), 1.0);
}

TEST_F(AttachedView, PreviousZoomTogglesAndUpdatesTheMenu)
{
    for (int i = 0; i < 5; ++i)
        view.zoomBy(1.5);
    ASSERT_FALSE(zoomInEnabled());
    ASSERT_TRUE(view.previousZoom());
    expectView(90, 180, 5.0625);
    EXPECT_TRUE(zoomInEnabled());
    ASSERT_TRUE(view.previousZoom());
    expectView(90, 180, 7.59375);
    EXPECT_FALSE(zoomInEnabled());
    // Previous view follows previous zoom as one step.
    ASSERT_TRUE(view.previousView());
    EXPECT_EQ(view.zoom(), 5.0625);
}

TEST_F(AttachedView, NorthAsZeroAndAs360SwapInsteadOfChangingTheView)
{
    view.setView(10, 0, 1.0);
    view.setView(10, 360, 1.0);
    // False means the direction did not really change, not that nothing was written: the stored
    // azimuth and the box still switch from 360 to 0, and the next call switches them back.
    EXPECT_FALSE(view.previousView());
    EXPECT_EQ(view.azimuth(), 0);
    EXPECT_EQ(horizontal.position, 0);
    EXPECT_EQ(view.directionText(), "Alt = 10, Az = 0");
    EXPECT_FALSE(view.previousView());
    EXPECT_EQ(view.azimuth(), 360);
    EXPECT_EQ(horizontal.position, 360);

    ViewState v;
    FakeScrollBar h;
    v.attachHorizontalScrollBar(&h);
    for (int i = 0; i < 5; ++i)
        v.zoomBy(1.5);
    v.setView(10, 0, 1.0);
    v.zoomBy(1.5); // at the limit: pre-zoom view (10, 0) at the same zoom
    // A factor of 1 leaves the pre-zoom view alone, so it differs from the present view only in 0
    // against 360.
    v.setView(10, 360, 1.0);
    EXPECT_FALSE(v.previousZoom());
    EXPECT_EQ(v.azimuth(), 0);
    EXPECT_EQ(h.position, 0);
}

TEST_F(AttachedView, AScrollDragIsOneStep)
{
    view.tiltKey('h'); // (0, 180)
    // The previous view is saved once, before the first scroll call, and covers both bars until
    // endScroll. The last vertical position, 179, gives altitude 90 - 179 = -89.
    for (int p = 180; p <= 250; p += 5)
        view.scrollAzimuth(p);
    for (int p = 90; p <= 179; p += 10)
        view.scrollAltitude(p);
    view.scrollAltitude(179);
    EXPECT_EQ(view.azimuth(), 250);
    EXPECT_EQ(view.altitude(), -89);
    view.endScroll();

    ASSERT_TRUE(view.previousView());
    expectView(0, 180, 1.0);
    expectBoxesInStep();

    // A new drag after the end is a step of its own.
    view.scrollAzimuth(30);
    view.endScroll();
    view.scrollAzimuth(60);
    view.endScroll();
    // Goes back to 30, where the first of the two drags ended. Without the endScroll between them
    // they would count as one step and this would return to 180.
    ASSERT_TRUE(view.previousView());
    EXPECT_EQ(view.azimuth(), 30);
}

TEST_F(AttachedView, DraggingLeavesTheBoxesAndTheMenuToTheUser)
{
    // Attaching has already moved the boxes, so the counts are compared with these values and not
    // with zero.
    int horizontalMoves = horizontal.moves;
    int verticalMoves = vertical.moves;
    // Emptied so that any enableItem call during the drag would leave an entry behind.
    menu.enabled.clear();
    view.scrollAzimuth(42);
    view.scrollAltitude(100);
    view.endScroll();
    EXPECT_EQ(horizontal.moves, horizontalMoves);
    EXPECT_EQ(vertical.moves, verticalMoves);
    EXPECT_TRUE(menu.enabled.empty());
}

TEST(ViewStateText, DirectionTextWritesWholeDegrees)
{
    ViewState v;
    EXPECT_EQ(v.directionText(), "Alt = 90, Az = 180");
    v.setView(-45, 270, 1.0);
    EXPECT_EQ(v.directionText(), "Alt = -45, Az = 270");
}

TEST(ViewStateDetached, OperationsWorkWithoutAttachments)
{
    ViewState v;
    EXPECT_TRUE(v.zoomBy(1.5));
    EXPECT_TRUE(v.panKey('e'));
    EXPECT_TRUE(v.tiltKey('h'));
    // The view goes from (0, 90, 1.5) to (10, 20, 3). The zooms differ, so previousView also makes
    // the latter the pre-zoom view, and previousZoom then has a different view to return to.
    v.setView(10, 20, 2.0);
    EXPECT_TRUE(v.previousView());
    EXPECT_TRUE(v.previousZoom());
    v.scrollAzimuth(5);
    v.endScroll();
    EXPECT_EQ(v.azimuth(), 5);
}

} // namespace
