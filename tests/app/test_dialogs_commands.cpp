// The settings and Find dialogs run from the main window's commands: each repaints the chart after OK
// and leaves everything alone after Cancel; Time, Rates... also sets the chart's clock running at the
// new speed, and a confirmed Find turns the view to the object at the present zoom.
#include "app/dialogs/find_object_dialog.hpp"
#include "app/main_window.hpp"
#include "astronomy/city_list.hpp"
#include "chart/projection.hpp"
#include "dialog_test_support.hpp"
#include "settings/settings.hpp"

#include <QPushButton>
#include <atomic>
#include <thread>

namespace {

using apptest::pump;
using apptest::pumpUntil;
using dialogtest::controlOf;
using dialogtest::key;

// Runs the dialogs through a real main window and judges the outcome by the settings and by the
// frames the chart draws. The frame hook adds to a counter, and repaints() compares that counter
// before and after it handles pending events. runCommand() must queue the dialog's input before it
// sends the command, because sending does not return until the modal dialog has closed. A test
// calls repaints() straight after a command, so that the frames counted belong to it.
class DialogCommandTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        settings.disablePaintThread();
        window = std::make_unique<MainWindow>("Orlamber", 100, &cities, &apptest::starDatabase(), &settings);
        window->chartWindow().setFrameHook([this](const RenderContext&) { ++frames; });
        window->show();
        QApplication::setActiveWindow(platform::widgetOf(window.get()));
        // Opening the window draws the chart by itself, so those first frames are waited for and
        // drained before a test starts counting.
        pumpUntil([this] { return frames > 0; });
        pump();
    }
    // The window was given pointers to the cities and settings, and its hook writes to frames, so
    // it is destroyed while they still exist.
    void TearDown() override { window.reset(); }

    // The dialog the command opens, for `actions` to drive inside its modal loop.
    void runCommand(unsigned long id, const std::function<void(IFrameWindow&)>& actions)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            IFrameWindow* dialog = nullptr;
            // The main window's title is "Orlamber" without the dash, so the prefix does not match
            // it.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->windowTitle().startsWith("Orlamber - "))
                    dialog = dynamic_cast<IFrameWindow*>(platform::windowOf(top));
            // A failed ASSERT leaves just this lambda; ran then stays false and the check after
            // the command fails too.
            ASSERT_NE(dialog, nullptr) << "no dialog for command " << id;
            QApplication::setActiveWindow(platform::widgetOf(dialog));
            actions(*dialog);
            ran = true;
            pump();
            // An open dialog would keep the modal loop, and with it the test run, from ending.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                dialog->close();
            }
        });
        window->sendEvent(WM_COMMAND, IEventData(id), IEventData(0));
        EXPECT_TRUE(ran);
    }
    bool repaints()
    {
        const int before = frames;
        pump();
        return frames > before;
    }

    apptest::BoxRecorder boxes;
    Settings settings;
    CityList cities{IString(ORLM_RUN_DIR) + "/ORLM.CTY"};
    std::atomic<int> frames{0};
    std::unique_ptr<MainWindow> window;
};

struct CommandCase {
    const char* name;
    unsigned long command;
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsDialogCommand : public DialogCommandTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(SettingsDialogCommand, RepaintsAfterOkAndNotAfterCancel)
{
    const unsigned long id = GetParam().command;
    // Commands 111 and 113 are expected to repaint after a plain OK, but 110 is given a real
    // change first.
    if (id == 110)
        // Something to change: one tenth fainter.
        runCommand(id, [](IFrameWindow& d) {
            controlOf<QLineEdit>(d, 381)->setFocus();
            key(Qt::Key_Up);
            key(Qt::Key_Return);
        });
    else
        runCommand(id, [](IFrameWindow&) { key(Qt::Key_Return); });
    EXPECT_TRUE(repaints());
    runCommand(id, [](IFrameWindow&) { key(Qt::Key_Escape); });
    EXPECT_FALSE(repaints());
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsDialogCommand,
                         ::testing::Values(CommandCase{"Stars", 110}, CommandCase{"Colors", 111},
                                           CommandCase{"SelectObjects", 113}),
                         [](const auto& info) { return std::string(info.param.name); });

// Days of sky time that pass on the chart's clock in `wait`.
double skyDaysIn(ChartWindow& chart, std::chrono::milliseconds wait)
{
    SimulationClock first = chart.clock();
    const double from = first.julianDate();
    std::this_thread::sleep_for(wait);
    SimulationClock second = chart.clock();
    return second.julianDate() - from;
}

TEST_F(DialogCommandTest, RatesSetTheChartsClockToTheNewSpeed)
{
    // Unchanged: nothing repainted.
    runCommand(122, [](IFrameWindow&) { key(Qt::Key_Return); });
    EXPECT_FALSE(repaints());

    // Three steps up: a day a minute.
    runCommand(122, [](IFrameWindow& d) {
        controlOf<QLineEdit>(d, 352)->setFocus();
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Up);
        key(Qt::Key_Return);
    });
    EXPECT_EQ(settings.timeSpeed(), 1440);
    EXPECT_TRUE(repaints());
    // The computer clock is read in whole seconds: one or two of them pass.
    const double seconds = skyDaysIn(window->chartWindow(), std::chrono::milliseconds(1100)) * 86400.0;
    // A wait of 1.1 seconds crosses one or two whole seconds, giving 1440 to 2880 seconds of sky
    // time, with one second of slack at either end.
    EXPECT_GT(seconds, 1440 - 1);
    EXPECT_LT(seconds, 2 * 1440 + 1);
}

TEST_F(DialogCommandTest, AConfirmedFindTurnsTheViewToTheStarAtTheSameZoom)
{
    // A starting view and a zoom of its own are set and painted first, so the repaint seen later
    // comes from the find and the zoom check means something.
    settings.setView(30, 100, 1.0);
    settings.zoomBy(1.5);
    window->chartWindow().refresh();
    pump();
    const double zoom = settings.zoom();

    runCommand(130, [](IFrameWindow& d) {
        controlOf<QListWidget>(d, 512)->setFocus();
        dialogtest::typeText("Sirius");
        key(Qt::Key_Return);
    });
    EXPECT_TRUE(repaints());
    int sirius = 0;
    while (apptest::starDatabase().starDisplayName(sirius).rfind("Sirius", 0) != 0)
        ++sirius;
    const StarRecord* star = apptest::starDatabase().namedStar(sirius);
    // The expected direction is worked out here from the star's coordinates and the chart's clock;
    // the tolerance of 1 covers rounding to whole numbers and the sky turning since OK.
    SimulationClock clock = window->chartWindow().clock();
    int altitude = 0, azimuth = 0;
    ASSERT_TRUE(chart::directionOf(clock.siderealTime(), settings.latitude(), star->rightAscension,
                                   star->declination, altitude, azimuth));
    EXPECT_NEAR(settings.altitude(), altitude, 1);
    EXPECT_NEAR(settings.azimuth(), azimuth, 1);
    EXPECT_EQ(settings.zoom(), zoom);

    // Cancelled: nothing moves.
    const double altitudeBefore = settings.altitude();
    const double azimuthBefore = settings.azimuth();
    runCommand(131, [](IFrameWindow& d) {
        // A line is selected before Esc, so there is a target that the view could wrongly turn to.
        dialogtest::clickRow(controlOf<QListWidget>(d, 512), 0);
        key(Qt::Key_Escape);
    });
    EXPECT_FALSE(repaints());
    EXPECT_EQ(settings.altitude(), altitudeBefore);
    EXPECT_EQ(settings.azimuth(), azimuthBefore);
}

} // namespace
