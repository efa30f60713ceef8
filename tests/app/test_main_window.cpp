/*
 * Opens a real MainWindow on a scratch profile and drives it with commands, system and mouse
 * messages, Qt key events and simulated scroll bars. The results are read back from the settings,
 * the menu state, the window rectangles, the recorded message boxes and a frame counter. Placement
 * is settled during construction, so those tests fill the settings and the globals noAdjustWindow
 * and savedFrameRect before they open the window. Commands change state at once, while painting
 * waits in the event queue, so a test pumps before it looks at frames.
 */
#include "app/command_line.hpp"
#include "app/main_window.hpp"
#include "app_test_support.hpp"
#include "astronomy/city_list.hpp"
#include "platform/ifont_dialog.hpp"
#include "platform/imenu_handler.hpp"
#include "platform/qt/menu_model.hpp"
#include "platform/qt/window_core.hpp"
#include "settings/settings.hpp"
#include "test_support.hpp"

#include <QAction>
#include <QExposeEvent>
#include <QMenu>
#include <QWindow>
#include <atomic>
#include <climits>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using apptest::pump;
using apptest::pumpUntil;

// The window holds pointers to cities and settings, and its frame hook writes to frames. It is
// therefore declared last, so that it is destroyed before them even if TearDown has not released
// it.
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // These two are globals that outlive a window. Without the reset, a value left by one test
        // would decide the placement in the next.
        noAdjustWindow = 0;
        savedFrameRect = IRectangle();
        settings.load();
    }

    void TearDown() override
    {
        // The window goes while the fixture is still whole, so a late frame can still reach the
        // counter.
        window.reset();
        noAdjustWindow = 0;
    }

    // Builds the window without showing it. Whatever placement the settings hold at this moment is
    // the one it starts with, so setWindowRect has to come before this call.
    MainWindow& open(bool paintThread = false)
    {
        // The choice must be made before construction. Without a paint thread, frames are drawn
        // while the test pumps, which is what lets repaints() give a definite answer.
        if (!paintThread)
            settings.disablePaintThread();
        window = std::make_unique<MainWindow>("Orlamber", 100, &cities, &apptest::starDatabase(), &settings);
        window->chartWindow().setFrameHook([this](const RenderContext&) { ++frames; });
        return *window;
    }

    // On the screen and active, as after start-up, with every paint of the showing done.
    MainWindow& openShown(bool paintThread = false)
    {
        MainWindow& w = open(paintThread);
        w.show();
        w.setFocus();
        QApplication::setActiveWindow(frameWidget());
        // The first frame proves that the window is up. The pump after it drains the remaining
        // start-up events, so that they are not counted as the effect of a later command.
        pumpUntil([this] { return frames > 0; });
        pump();
        return w;
    }

    QWidget* frameWidget() const { return platform::widgetOf(window.get()); }
    QWidget* chartWidget() const { return platform::widgetOf(&window->chartWindow()); }

    // The message is handled before sendEvent returns, so menu and settings checks may follow
    // directly. A check on painting still needs a pump.
    void command(unsigned long id) { window->sendEvent(WM_COMMAND, IEventData(id), IEventData(0)); }

    // Whether handling what is queued now draws at least one frame.
    bool repaints()
    {
        // Frames drawn before this point do not count. Call it right after the action under test,
        // because a pump in between would use up the frame it looks for.
        const int before = frames;
        pump();
        return frames > before;
    }

    testsupport::ScratchDirectory scratch;
    apptest::BoxRecorder boxes;
    Settings settings;
    // The list comes from a full path, so it does not depend on the scratch directory in which the
    // tests read and write ORLM.INI.
    CityList cities{IString(ORLM_RUN_DIR) + "/ORLM.CTY"};
    // Atomic because the hook runs on the paint thread in the tests that keep one, while the test
    // reads the count.
    std::atomic<int> frames{0};
    std::unique_ptr<MainWindow> window;
};

// --- placement ---

struct FitCase {
    // Also serves as the suffix of the test's name, so it may hold just letters, digits and
    // underscores and must be unique within the suite.
    const char* name;
    IRectangle saved;
    IRectangle expected;
};

// Google Test finds this overload by argument type and prints the name instead of the raw bytes of
// the structure.
void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

class FitToDesktop : public ::testing::TestWithParam<FitCase> {};

// Size is settled before position. A 1000 by 700 window at (-50, 20) first becomes 800 by 600, and
// then (0, 0) is the one place where it fits.
TEST_P(FitToDesktop, ShrinksThenMovesOntoAn800By600Desktop)
{
    EXPECT_EQ(fitToDesktop(GetParam().saved, ISize(800, 600)), GetParam().expected);
}

// Vertical positions count upwards from the bottom edge: a top at 500 + 200 = 700 exceeds 600, so
// the window drops to 600 - 200 = 400. The four-number constructor takes corners, not sizes. In
// AllOfInt the width, INT_MAX - INT_MIN, does not fit an int, so plain int subtraction would
// overflow. FarRightAndFarDown keeps its width of 642 and lands at 800 - 642 = 158, and
// FarLeftAndFarUp lands at 600 - 505 = 95.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitToDesktop,
    ::testing::Values(FitCase{"TooLargeAndLeftOff", IRectangle(IPoint(-50, 20), ISize(1000, 700)),
                              IRectangle(IPoint(0, 0), ISize(800, 600))},
                      FitCase{"RightAndBelowOff", IRectangle(IPoint(700, -20), ISize(400, 300)),
                              IRectangle(IPoint(400, 0), ISize(400, 300))},
                      FitCase{"AboveOff", IRectangle(IPoint(10, 500), ISize(300, 200)),
                              IRectangle(IPoint(10, 400), ISize(300, 200))},
                      FitCase{"Inside", IRectangle(IPoint(100, 50), ISize(500, 400)),
                              IRectangle(IPoint(100, 50), ISize(500, 400))},
                      FitCase{"ExactlyTheDesktop", IRectangle(IPoint(0, 0), ISize(800, 600)),
                              IRectangle(IPoint(0, 0), ISize(800, 600))},
                      // Corners at the limits of int, as a hand-edited profile can give them.
                      FitCase{"AllOfInt", IRectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX),
                              IRectangle(IPoint(0, 0), ISize(800, 600))},
                      FitCase{"FarRightAndFarDown",
                              IRectangle(INT_MAX - 642, INT_MIN, INT_MAX, INT_MIN + 505),
                              IRectangle(IPoint(158, 0), ISize(642, 505))},
                      FitCase{"FarLeftAndFarUp", IRectangle(INT_MIN, INT_MAX - 505, INT_MIN + 642, INT_MAX),
                              IRectangle(IPoint(0, 95), ISize(642, 505))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, ASavedPlacementAtTheLimitsOfIntIsFittedWithItsSize)
{
    // The numbers stay just inside int: 2147483000 + 642 = 2147483642, five below INT_MAX. The
    // size must survive the reading, so the fitted left edge is again 800 - 642 = 158.
    scratch.write("ORLM.INI", "[ORLM]\nWINLT=2147483000\nWINBT=-2147483600\nWINWD=642\nWINHT=505\n");
    // The fixture's own settings were loaded in SetUp, before this profile was written, so a
    // second object has to read it.
    Settings edited;
    edited.load();
    IRectangle saved;
    ASSERT_TRUE(edited.windowRect(saved));
    EXPECT_EQ(saved.size(), ISize(642, 505));
    EXPECT_EQ(fitToDesktop(saved, ISize(800, 600)), IRectangle(IPoint(158, 0), ISize(642, 505)));
}

TEST_F(MainWindowTest, RestoresTheSavedRectangleFittedUnlessToldNotTo)
{
    const ISize desktop = IWindow::desktopWindow()->size();
    // Sticks out on the left, right and top. Fitting cuts the width to that of the desktop and
    // keeps the height of 300, as the size check below spells out.
    const IRectangle partlyOff(IPoint(-50, desktop.height - 100), ISize(desktop.width + 200, 300));
    settings.setWindowRect(partlyOff);
    open();
    EXPECT_EQ(window->rect(), fitToDesktop(partlyOff, desktop));
    EXPECT_EQ(window->rect().size(), ISize(desktop.width, 300));
    // A window as wide as the desktop is not yet a full-screen one, so the full-screen item stays
    // unchecked.
    EXPECT_FALSE(window->menu().isItemChecked(117));
    window.reset();

    // Set before the second window is opened, since the constructor decides whether to fit. The
    // rectangle is then taken as saved, even where it lies off the desktop.
    noAdjustWindow = 1;
    open();
    EXPECT_EQ(window->rect(), partlyOff);
}

TEST_F(MainWindowTest, WithoutASavedRectangleKeepsTheDefaultPlacement)
{
    // A width of zero makes the saved rectangle unusable. Two windows opened one after the other
    // from the same settings must then get the same place.
    settings.setWindowRect(IRectangle(IPoint(10, 10), ISize(0, 300)));
    open();
    const IRectangle defaultPlace = window->rect();
    window.reset();

    MainWindow other("Orlamber", 100, &cities, &apptest::starDatabase(), &settings);
    EXPECT_EQ(other.rect(), defaultPlace);
}

// --- full screen ---

TEST_F(MainWindowTest, FullScreenShowsOnlyTheChartAndTogglesBackExactly)
{
    openShown();
    const IRectangle before(IPoint(60, 40), ISize(520, 410));
    window->moveSizeTo(before);
    pump();
    // Makes sure the move took effect exactly. Otherwise the comparison after the second toggle
    // would prove nothing about restoring.
    ASSERT_EQ(window->rect(), before);

    command(117);
    pump();
    EXPECT_TRUE(window->menu().isItemChecked(117));
    // Menu bar, status line, scroll bars and borders lie beyond the screen's edges.
    EXPECT_EQ(window->chartWindow().size(), IWindow::desktopWindow()->size());

    command(117);
    pump();
    EXPECT_FALSE(window->menu().isItemChecked(117));
    EXPECT_EQ(window->rect(), before);
}

TEST_F(MainWindowTest, AWindowSavedInFullScreenStartsInFullScreen)
{
    // The full-screen rectangle as a new, not yet shown, main window works it out.
    open();
    // Works back from the chart to the frame: the result is the frame rectangle whose inner area
    // covers the desktop, so it is larger than the desktop itself.
    const IRectangle fullScreen =
        window->frameRectFor(IRectangle(IPoint(0, 0), IWindow::desktopWindow()->size()));
    window.reset();
    // The first window may have left its placement here, and the second one has to start from a
    // blank value as a fresh program would.
    savedFrameRect = IRectangle();

    // This rectangle reaches beyond the desktop, yet it must be recognised as full screen and kept
    // instead of being shrunk like another oversized one.
    settings.setWindowRect(fullScreen);
    open();
    EXPECT_TRUE(window->menu().isItemChecked(117));
    EXPECT_EQ(window->rect(), fullScreen);
    // Leaving it returns to where the framework put the frame.
    const IRectangle unplaced = savedFrameRect;
    // The return rectangle was copied before this toggle, so the check below does not depend on
    // what the toggle leaves in the global.
    command(117);
    EXPECT_FALSE(window->menu().isItemChecked(117));
    EXPECT_EQ(window->rect(), unplaced);
}

TEST_F(MainWindowTest, SavingInFullScreenStoresTheFullScreenRectangle)
{
    openShown();
    command(117);
    pump();
    const IRectangle fullScreen = window->rect();
    command(104);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Window parameters have been saved.");
    // A separate object reads the profile from disk, which shows that the rectangle was written
    // and not merely kept in memory.
    Settings next;
    next.load();
    IRectangle stored;
    ASSERT_TRUE(next.windowRect(stored));
    EXPECT_EQ(stored, fullScreen);
}

// --- uncovering ---

TEST_F(MainWindowTest, UncoveringTheChartRequestsAFrame)
{
    openShown();
    window->chartWindow().freeze();
    // Past the exposures that belong to the showing itself.
    testsupport::pumpFor(300);
    // Guards the real check: with the chart frozen and the queue drained nothing is left to draw,
    // so a frame after the event can be put down to the event.
    ASSERT_FALSE(repaints());
    // What the window system sends when a covered part of the frame comes into view again.
    QExposeEvent uncovered(QRegion(0, 0, 100, 100));
    QCoreApplication::sendEvent(frameWidget()->windowHandle(), &uncovered);
    EXPECT_TRUE(repaints());
}

// --- pop-up menu ---

QMenu* openPopUp()
{
    // Gives null when no pop-up is open and also when the open one is not a menu.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// QMenu::actions() lists one level, so the submenus are searched as well, and before the top
// level. The result is null if no entry has the id.
QAction* item(QMenu* menu, unsigned long id)
{
    for (QMenu* m : menu->findChildren<QMenu*>(QString(), Qt::FindChildrenRecursively)) {
        for (QAction* a : m->actions())
            if (platform::MenuModel::itemIdOf(a) == id)
                return a;
    }
    for (QAction* a : menu->actions())
        if (platform::MenuModel::itemIdOf(a) == id)
            return a;
    return nullptr;
}

TEST_F(MainWindowTest, PopUpMenuCopiesTheMenuBarStates)
{
    openShown();
    command(120); // Freeze
    // Five steps of 1.5 bring the zoom to its limit, which disables item 114. The bar now differs
    // from its initial state in a disabled, an enabled and a checked item, so a pop-up built from
    // defaults would be noticed.
    for (int i = 0; i < 5; ++i)
        command(114);
    command(117);
    pump();
    ASSERT_FALSE(window->menu().isItemEnabled(114));

    window->showPopupMenu(IPoint(50, 50));
    QMenu* popup = openPopUp();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(item(popup, 114), nullptr);
    EXPECT_FALSE(item(popup, 114)->isEnabled());
    EXPECT_TRUE(item(popup, 115)->isEnabled());
    EXPECT_FALSE(item(popup, 120)->isEnabled());
    EXPECT_TRUE(item(popup, 121)->isEnabled());
    EXPECT_TRUE(item(popup, 117)->isChecked());
    popup->close();
    pump();

    // Reverses the states while no pop-up is open. The second opening must show the new ones, so
    // the states have to be copied at each opening and not once.
    command(121); // Thaw
    command(115);
    command(117);
    pump();
    window->showPopupMenu(IPoint(50, 50));
    popup = openPopUp();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(item(popup, 114)->isEnabled());
    EXPECT_TRUE(item(popup, 120)->isEnabled());
    EXPECT_FALSE(item(popup, 121)->isEnabled());
    EXPECT_FALSE(item(popup, 117)->isChecked());
    popup->close();
    pump();
}

TEST_F(MainWindowTest, TheWindowMayGoWhileItsPopUpMenuIsOpen)
{
    openShown();
    window->showPopupMenu(IPoint(50, 50));
    ASSERT_NE(openPopUp(), nullptr);
    // Left to the framework, the menu goes with its owner, and only once.
    window.reset();
    // Runs what the menu or the window had queued. None of it may reach the destroyed window.
    pump();
    EXPECT_EQ(openPopUp(), nullptr);
}

TEST_F(MainWindowTest, FreezeAndThawSwapTheirMenuItems)
{
    openShown();
    EXPECT_TRUE(window->menu().isItemEnabled(120));
    EXPECT_FALSE(window->menu().isItemEnabled(121));
    command(120);
    EXPECT_FALSE(window->menu().isItemEnabled(120));
    EXPECT_TRUE(window->menu().isItemEnabled(121));
    command(121);
    EXPECT_TRUE(window->menu().isItemEnabled(120));
    EXPECT_FALSE(window->menu().isItemEnabled(121));
}

// The press alone must open nothing, and the release opens the menu through the queue, hence the
// wait. The message carries x and then y counted from the bottom, while Qt counts rows from the
// top: in a chart 400 pixels high, y = 200 is Qt row 400 - 1 - 200 = 199.
TEST_F(MainWindowTest, ButtonTwoReleaseOpensThePopUpMenuAtThatSpot)
{
    openShown();
    ChartWindow& chart = window->chartWindow();
    chart.sendEvent(WM_BUTTON2DOWN, IEventData(std::uint16_t(300), std::uint16_t(200)));
    EXPECT_EQ(openPopUp(), nullptr);
    chart.sendEvent(WM_BUTTON2UP, IEventData(std::uint16_t(300), std::uint16_t(200)));
    ASSERT_TRUE(pumpUntil([] { return openPopUp() != nullptr; }));
    QMenu* popup = openPopUp();
    // The menu's top-left corner is the chart pixel (300, 200); rows count from the chart's top in Qt.
    const QPoint expected = chartWidget()->mapToGlobal(QPoint(300, chartWidget()->height() - 1 - 200));
    EXPECT_EQ(popup->geometry().topLeft(), expected);
    popup->close();
    pump();
}

// Pointer capture stands for a started rubber band. The end of a menu must block a press that
// arrives before the queue is handled, and must not block one that comes later.
TEST_F(MainWindowTest, ThePressThatClosesAMenuStartsNoRubberBand)
{
    openShown();
    ChartWindow& chart = window->chartWindow();
    const IEventData at(std::uint16_t(100), std::uint16_t(100));

    // The menu ends, and the press that ended it arrives before anything queued after it.
    window->sendEvent(WM_MENUEND, IEventData(FID_MENU));
    chart.sendEvent(WM_BUTTON1DOWN, at);
    EXPECT_FALSE(chart.hasPointerCaptured());
    chart.sendEvent(WM_BUTTON1UP, at);
    // Delivers what the end of the menu had queued, after which the next press has to work
    // normally.
    pump();

    chart.sendEvent(WM_BUTTON1DOWN, at);
    EXPECT_TRUE(chart.hasPointerCaptured());
    chart.sendEvent(WM_BUTTON1UP, at);
    EXPECT_FALSE(chart.hasPointerCaptured());

    // Command 165 alone clears the flag as well.
    window->sendEvent(WM_MENUEND, IEventData(FID_MENU));
    // This time no press comes between the end of the menu and the pump, so the block must go away
    // without having been used.
    pump();
    chart.sendEvent(WM_BUTTON1DOWN, at);
    EXPECT_TRUE(chart.hasPointerCaptured());
    chart.sendEvent(WM_BUTTON1UP, at);
}

// --- the close question ---

TEST_F(MainWindowTest, CancelInTheCloseQuestionKeepsEverythingRunning)
{
    openShown(true);
    ASSERT_TRUE(window->chartWindow().hasPaintThread());
    // The question is answered while sendEvent is still running, so the answer must be in the list
    // beforehand.
    boxes.answers.push_back(IMessageBox::cancel);
    window->sendEvent(WM_SYSCOMMAND, IEventData(SC_CLOSE));

    ASSERT_EQ(boxes.boxes.size(), 1u);
    const IMessageBox::Record& box = boxes.boxes[0];
    EXPECT_EQ(box.owner, window.get());
    EXPECT_EQ(box.title, "Orlamber");
    EXPECT_EQ(box.text, "Do you wish to end Orlamber?");
    EXPECT_EQ(box.style, IMessageBox::okCancelButton | IMessageBox::informationIcon | IMessageBox::moveable);
    EXPECT_TRUE(window->isVisible());

    // The paint thread still draws the frames asked for.
    const int before = frames;
    window->chartWindow().refresh();
    // Waits instead of calling repaints(), because a frame from the paint thread may come after a
    // single pump has finished.
    EXPECT_TRUE(pumpUntil([&] { return frames > before; }));
}

TEST_F(MainWindowTest, OkInTheCloseQuestionStopsDrawingAndClosesTheFrame)
{
    openShown(true);
    boxes.answers.push_back(IMessageBox::ok);
    window->sendEvent(WM_SYSCOMMAND, IEventData(SC_CLOSE));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    // Closing takes the frame off the screen but leaves the object alive, as the fixture still
    // owns it and asks it here.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, OtherSystemCommandsAskNothing)
{
    openShown();
    // A system command other than SC_CLOSE must neither raise the question nor hide the frame.
    window->sendEvent(WM_SYSCOMMAND, IEventData(0x8001UL));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(window->isVisible());
}

// --- view commands ---

struct ViewCase {
    const char* name;
    // The view before the command. Altitude runs from -90 at the nadir to 90 at the zenith, and
    // azimuth from 0 to 360 with both ends meaning north.
    int altitude;
    int azimuth;
    unsigned long command;
    int expectedAltitude;
    int expectedAzimuth;
    // False where the command leaves the view as it was, so that no frame is spent on it.
    bool repaint;
};

void PrintTo(const ViewCase& c, std::ostream* os)
{
    *os << c.name;
}

// The fixture already derives from Test, so the parameter comes in through WithParamInterface.
// TestWithParam would bring a second Test base.
class ViewCommand : public MainWindowTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewCommand, MovesTheViewAndRepaintsOnlyOnAChange)
{
    const ViewCase& c = GetParam();
    openShown();
    settings.setView(c.altitude, c.azimuth, 1.0);
    // setView changes the settings behind the window's back. The start view is drawn here and its
    // frame used up, so that repaints() below sees just the command's own.
    window->chartWindow().refresh();
    pump();

    command(c.command);
    EXPECT_EQ(repaints(), c.repaint);
    EXPECT_EQ(settings.altitude(), c.expectedAltitude);
    EXPECT_EQ(settings.azimuth(), c.expectedAzimuth);
    // The vertical bar runs downwards from the zenith: altitude 90 is position 0, 75 is 15 and -90
    // is 180.
    EXPECT_EQ(window->verticalBar().scrollBoxPosition(), 90 - c.expectedAltitude);
    EXPECT_EQ(window->horizontalBar().scrollBoxPosition(), c.expectedAzimuth);
}

// Steps stop at the ends and do not wrap: 80 goes up to 90 and 350 goes right to 360. North from
// 180 gives 0, but at 360 the view already faces north, so it stays at 360 and nothing is drawn. A
// page down takes 15 degrees, from 90 to 75.
INSTANTIATE_TEST_SUITE_P(Table, ViewCommand,
                         ::testing::Values(ViewCase{"UpAtZenith", 90, 180, 142, 90, 180, false},
                                           ViewCase{"DownAtZenith", 90, 180, 143, 89, 180, true},
                                           ViewCase{"PageDown", 90, 180, 147, 75, 180, true},
                                           ViewCase{"CtrlUpNearZenith", 80, 180, 146, 90, 180, true},
                                           ViewCase{"NadirAtNadir", -90, 180, 160, -90, 180, false},
                                           ViewCase{"Horizon", 45, 180, 158, 0, 180, true},
                                           ViewCase{"Zenith", 45, 180, 159, 90, 180, true},
                                           ViewCase{"LeftAtNorth", 30, 0, 145, 30, 0, false},
                                           ViewCase{"RightAt360", 30, 360, 144, 30, 360, false},
                                           ViewCase{"CtrlRightTo360", 30, 350, 148, 30, 360, true},
                                           ViewCase{"CtrlLeftToNorth", 30, 10, 149, 30, 0, true},
                                           ViewCase{"NorthAt0", 30, 0, 154, 30, 0, false},
                                           ViewCase{"NorthAt360", 30, 360, 154, 30, 360, false},
                                           ViewCase{"North", 30, 180, 154, 30, 0, true},
                                           ViewCase{"East", 30, 180, 156, 30, 90, true},
                                           ViewCase{"WestAtWest", 30, 270, 157, 30, 270, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike the view commands, a zoom that changes nothing still draws. Five steps give 1.5 to the
// fifth power, 7.59375, and a sixth would give about 11.39, so the value holds. One step back
// multiplies by about two thirds, giving 5.0625, and enables item 114 again.
TEST_F(MainWindowTest, ZoomAtItsLimitStillRepaintsAndKeepsTheLimit)
{
    openShown();
    for (int i = 0; i < 5; ++i)
        command(114);
    pump();
    EXPECT_DOUBLE_EQ(settings.zoom(), 7.59375);
    EXPECT_FALSE(window->menu().isItemEnabled(114));
    EXPECT_TRUE(window->menu().isItemEnabled(115));

    command(114);
    EXPECT_TRUE(repaints());
    EXPECT_DOUBLE_EQ(settings.zoom(), 7.59375);

    command(115);
    EXPECT_TRUE(repaints());
    EXPECT_DOUBLE_EQ(settings.zoom(), 7.59375 * 0.6666666666666666);
    EXPECT_TRUE(window->menu().isItemEnabled(114));
}

// --- keys ---

TEST_F(MainWindowTest, KeysReachTheCommandsThroughTheAcceleratorTable)
{
    openShown();
    QWidget* target = chartWidget();
    // A known start: each page or Ctrl+Up step then adds 15 to an altitude of 0, and each z
    // multiplies a zoom of 1 by 1.5.
    settings.setView(0, 180, 1.0);

    apptest::pressKey(target, Qt::Key_PageUp);
    pump();
    EXPECT_EQ(settings.altitude(), 15);

    // Taken by the table and then ignored: neither a tilt nor anything else.
    apptest::pressKey(target, Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_FALSE(repaints());
    EXPECT_EQ(settings.altitude(), 15);
    EXPECT_TRUE(boxes.boxes.empty());

    apptest::pressKey(target, Qt::Key_Up, Qt::ControlModifier);
    pump();
    EXPECT_EQ(settings.altitude(), 30);

    apptest::pressKey(target, Qt::Key_Z, Qt::NoModifier, "z");
    pump();
    EXPECT_DOUBLE_EQ(settings.zoom(), 1.5);
    // Caps Lock: an upper-case letter without Shift means the same.
    apptest::pressKey(target, Qt::Key_Z, Qt::NoModifier, "Z");
    pump();
    EXPECT_DOUBLE_EQ(settings.zoom(), 2.25);
    // Shift is what reverses the direction, not the case of the letter: the same "Z" now takes
    // 2.25 back to 1.5. The comparison allows for rounding, as the factor is not exactly two
    // thirds.
    apptest::pressKey(target, Qt::Key_Z, Qt::ShiftModifier, "Z");
    pump();
    EXPECT_DOUBLE_EQ(settings.zoom(), 1.5);

    apptest::pressKey(target, Qt::Key_N, Qt::NoModifier, "n");
    pump();
    EXPECT_EQ(settings.azimuth(), 0);
    // The same key with Ctrl is another command: plain n turns to azimuth 0, while Ctrl+N looks
    // down to the nadir at -90.
    apptest::pressKey(target, Qt::Key_N, Qt::ControlModifier);
    pump();
    EXPECT_EQ(settings.altitude(), -90);

    apptest::pressKey(target, Qt::Key_F, Qt::ControlModifier);
    pump();
    EXPECT_TRUE(window->menu().isItemChecked(117));
    apptest::pressKey(target, Qt::Key_F, Qt::ControlModifier);
    pump();
    EXPECT_FALSE(window->menu().isItemChecked(117));
}

TEST_F(MainWindowTest, F3AsksBeforeClosing)
{
    openShown();
    // The key leads to the same question as the close command. Cancelling it keeps the window for
    // the last check.
    boxes.answers.push_back(IMessageBox::cancel);
    apptest::pressKey(chartWidget(), Qt::Key_F3);
    pump();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Do you wish to end Orlamber?");
    EXPECT_TRUE(window->isVisible());
}

// --- scroll bars ---

TEST_F(MainWindowTest, ScrollBarClicksTiltAndPanLikeTheKeys)
{
    openShown();
    settings.setView(30, 100, 1.0);
    IFrameScrollBar& vertical = window->verticalBar();
    IFrameScrollBar& horizontal = window->horizontalBar();

    // Back on the vertical bar means up, so 30 becomes 31. A page forward then takes 15 off,
    // giving 16 and the box position 90 - 16 = 74.
    vertical.simulate(IFrameScrollBar::lineBack);
    EXPECT_EQ(settings.altitude(), 31);
    vertical.simulate(IFrameScrollBar::pageForward);
    EXPECT_EQ(settings.altitude(), 16);
    EXPECT_EQ(vertical.scrollBoxPosition(), 74);
    horizontal.simulate(IFrameScrollBar::lineForward);
    EXPECT_EQ(settings.azimuth(), 101);
    horizontal.simulate(IFrameScrollBar::pageBack);
    EXPECT_EQ(settings.azimuth(), 86);
    EXPECT_EQ(horizontal.scrollBoxPosition(), 86);
    EXPECT_TRUE(repaints());
}

// The positions passed on the way must not be remembered as views. The vertical drag ends at 90 -
// 70 = 20, and the first command 151 returns to 30, the altitude before the drag, and not to 40
// from its middle position. A second 151 swaps back to 20.
TEST_F(MainWindowTest, ADragOfTheScrollBoxIsOneStepForPreviousView)
{
    openShown();
    settings.setView(30, 100, 1.0);
    const int positions[] = {110, 140, 200, 250};
    window->horizontalBar().simulateDrag(positions, 4);
    EXPECT_EQ(settings.azimuth(), 250);
    EXPECT_TRUE(repaints());
    const int altitudes[] = {50, 70};
    window->verticalBar().simulateDrag(altitudes, 2);
    EXPECT_EQ(settings.altitude(), 20);

    command(151);
    EXPECT_EQ(settings.azimuth(), 250);
    EXPECT_EQ(settings.altitude(), 30);
    command(151);
    EXPECT_EQ(settings.altitude(), 20);
}

// --- status line ---

TEST_F(MainWindowTest, StatusLineShowsTheViewAndTheFrameTime)
{
    openShown();
    settings.setView(45, 270, 1.0);
    command(127);
    IString time;
    window->chartWindow().timeText(time);
    EXPECT_EQ(window->status().text(), "Alt = 45, Az = 270  -  Local time: " + time);
    // Written again by every frame request.
    settings.setView(-10, 90, 1.0);
    window->chartWindow().refresh();
    pump();
    // The first 35 characters end just before the time, which may have moved on and is left out.
    EXPECT_EQ(window->status().text().substr(0, 35), "Alt = -10, Az = 90  -  Local time: ");
}

// --- saves ---

std::string profileText()
{
    // A missing file gives an empty string, so a search in it finds nothing instead of failing.
    std::ifstream in("ORLM.INI");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(MainWindowTest, SavesConfirmWhatTheyWrote)
{
    openShown();
    const IFont chosen("DejaVu Serif", 17);
    // The hook answers in place of the dialog. It refers to the local font, so it is removed again
    // as soon as the command has returned.
    IFontDialog::setTestHook([&](const IFontDialog::Record&) { return std::optional<IFont>(chosen); });
    command(109);
    IFontDialog::setTestHook({});
    // Choosing the font changes the chart, not the settings.
    EXPECT_EQ(window->chartWindow().font().name(), chosen.name());
    EXPECT_NE(settings.displayFont().name(), chosen.name());
    EXPECT_EQ(profileText().find("DejaVu Serif"), std::string::npos);

    // Command 103 is what carries the chart's font into the settings and the profile. Until then
    // the font belongs to the chart alone.
    command(103);
    command(102);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[0].text, "User preferences have been saved.");
    EXPECT_EQ(boxes.boxes[1].text, "Location data has been saved.");
    for (const auto& box : boxes.boxes) {
        EXPECT_EQ(box.owner, window.get());
        EXPECT_EQ(box.title, "Orlamber");
        EXPECT_EQ(box.style, IMessageBox::okButton | IMessageBox::informationIcon | IMessageBox::moveable);
    }
    EXPECT_EQ(settings.displayFont().name(), chosen.name());
    EXPECT_NE(profileText().find("DejaVu Serif"), std::string::npos);
}

TEST_F(MainWindowTest, AProfileThatCannotBeWrittenIsReportedAndTheProgramGoesOn)
{
    openShown();
    // A folder where the profile should be: no write can replace it.
    std::filesystem::remove("ORLM.INI");
    std::filesystem::create_directory("ORLM.INI");

    // Each of the three saves must report its own failure, without the first one silencing the
    // others.
    for (unsigned long save : {102UL, 103UL, 104UL})
        command(save);
    ASSERT_EQ(boxes.boxes.size(), 3u);
    for (const auto& box : boxes.boxes) {
        EXPECT_EQ(box.text, "Unable to write to \"ORLM.INI\".");
        EXPECT_EQ(box.title, "Orlamber");
        EXPECT_EQ(box.owner, window.get());
        EXPECT_EQ(box.style, IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
    }
    EXPECT_TRUE(window->isVisible());
    // Shows that commands still work after the failures: one step up from the horizon gives
    // altitude 1.
    settings.setView(0, 180, 1.0);
    command(142);
    EXPECT_EQ(settings.altitude(), 1);
}

} // namespace
