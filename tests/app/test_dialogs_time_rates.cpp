// The time-rates dialog through its live controls: preselection, OK matching the labels, the box for a
// text that matches none, Cancel and Esc, and its help panel.
#include "app/dialogs/time_rates_dialog.hpp"
#include "dialog_test_support.hpp"
#include "platform/ihelp_window.hpp"
#include "settings/settings.hpp"

#include <QPushButton>

namespace {

using dialogtest::click;
using dialogtest::controlOf;
using dialogtest::key;
using dialogtest::runModally;

// Drives a live TimeRatesDialog with simulated keys and clicks and checks what it leaves in
// Settings. The usual path is to put a period and a rate into the fixture's settings, build the
// dialog on them, act inside the runModally callback, then compare the dialog's result, the stored
// values and the recorded message boxes. The settings must be filled before the dialog is built,
// because the preselected texts are read straight after construction. A parameter table covers OK,
// and separate tests cover leaving without OK, unmatched text and help.
constexpr unsigned long periodId = 351;
constexpr unsigned long rateId = 352;

class TimeRatesTest : public ::testing::Test {
  protected:
    QLineEdit* field(TimeRatesDialog& d, unsigned long id) const { return controlOf<QLineEdit>(d, id); }
    QString shown(TimeRatesDialog& d, unsigned long id) const { return field(d, id)->text(); }
    // The Up or Down key in a spin field.
    void spin(TimeRatesDialog& d, unsigned long id, bool up, int times)
    {
        // key() takes no target, so the field needs the focus first or the arrows would go to
        // another control.
        field(d, id)->setFocus();
        for (int i = 0; i < times; ++i)
            key(up ? Qt::Key_Up : Qt::Key_Down);
    }

    // Keeps the message boxes raised during a test, so a test can check their number, text, owner
    // and style.
    apptest::BoxRecorder boxes;
    dialogtest::OwnerFrame owner;
    Settings settings;
};

struct RatesCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int period, speed; // in the settings when the dialog opens
    const char* shownPeriod;
    const char* shownRate;      // as the dialog opens
    int periodSteps, rateSteps; // Up (positive) or Down keys before OK
    // Expected dialog result: true when OK stores something different from what the settings held,
    // even if no key was pressed.
    bool changed;
    int storedPeriod, storedSpeed;
};

// GoogleTest finds this by its name and prints the case's name in failure messages instead of its
// raw bytes.
void PrintTo(const RatesCase& c, std::ostream* os)
{
    *os << c.name;
}

class Rates : public TimeRatesTest, public ::testing::WithParamInterface<RatesCase> {};

TEST_P(Rates, PreselectAndStoreOnOk)
{
    const RatesCase& c = GetParam();
    settings.setUpdatePeriod(c.period);
    settings.setTimeSpeed(c.speed);
    TimeRatesDialog dialog(&owner.client, &settings);
    EXPECT_EQ(dialog.title(), "Orlamber - Set time rates");
    EXPECT_EQ(shown(dialog, periodId), c.shownPeriod);
    EXPECT_EQ(shown(dialog, rateId), c.shownRate);
    runModally(dialog, [&] {
        if (c.periodSteps)
            spin(dialog, periodId, c.periodSteps > 0, std::abs(c.periodSteps));
        if (c.rateSteps)
            spin(dialog, rateId, c.rateSteps > 0, std::abs(c.rateSteps));
        // Enter in a spin field presses OK.
        field(dialog, rateId)->setFocus();
        key(Qt::Key_Return);
    });
    // Untouched fields can still count as a change: 5000 matches no entry, shows as "1 second",
    // and OK stores 1000 with a true result. With 60000 the entry matches, so the result is false.
    EXPECT_EQ(dialog.result(), c.changed);
    EXPECT_EQ(settings.updatePeriod(), c.storedPeriod);
    EXPECT_EQ(settings.timeSpeed(), c.storedSpeed);
    EXPECT_TRUE(boxes.boxes.empty());
}

// The wrapping row starts at 1000 and -1: one Down from the first period gives 120000, and one Up
// from the last rate gives 1.
INSTANTIATE_TEST_SUITE_P(Table, Rates,
                         ::testing::Values(RatesCase{"APeriodNotInTheTableShowsTheFirstAndOkStoresIt", 5000,
                                                     1, "1 second", "1X (normal speed)", 0, 0, true, 1000, 1},
                                           RatesCase{"NothingTouchedIsNoChange", 60000, 1, "1 minute",
                                                     "1X (normal speed)", 0, 0, false, 60000, 1},
                                           RatesCase{"ABackwardRateIsPreselected", 4000, -1440, "4 seconds",
                                                     "-1440X (1 min -> -1 day)", 0, 0, false, 4000, -1440},
                                           RatesCase{"TheArrowsStepOnFromThePreselectedEntry", 15000, 60,
                                                     "15 seconds", "60X (1 min -> 1 hour)", 1, -1, true,
                                                     30000, 10},
                                           RatesCase{"OnlyTheRateChangedWritesBoth", 120000, 1, "2 minutes",
                                                     "1X (normal speed)", 0, 4, true, 120000, 10080},
                                           RatesCase{"TheListsWrapRound", 1000, -1, "1 second",
                                                     "-1X (1 min -> -1 min)", -1, 1, true, 120000, 1},
                                           RatesCase{"ARateNotInTheTableShowsTheFirst", 8000, 7, "8 seconds",
                                                     "1X (normal speed)", 0, 0, true, 8000, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeRatesTest, CancelAndEscChangeNothing)
{
    for (const bool escape : {false, true}) {
        // Set again in each round, so that a failed Cancel round cannot spoil the Esc round.
        settings.setUpdatePeriod(8000);
        settings.setTimeSpeed(10);
        TimeRatesDialog dialog(&owner.client, &settings);
        runModally(dialog, [&] {
            // Both fields are moved away from the stored values first; otherwise unchanged
            // settings would prove nothing.
            spin(dialog, periodId, true, 2);
            spin(dialog, rateId, false, 1);
            if (escape)
                key(Qt::Key_Escape);
            else
                click(controlOf<QPushButton>(dialog, 2));
        });
        EXPECT_FALSE(dialog.result()) << (escape ? "Esc" : "Cancel");
        EXPECT_EQ(settings.updatePeriod(), 8000);
        EXPECT_EQ(settings.timeSpeed(), 10);
    }
}

// The period is moved to a valid entry while the rate is wrong only in its lower-case x. That 2000
// survives shows that one bad field keeps the good one from being stored too.
TEST_F(TimeRatesTest, AFieldThatMatchesNoLabelIsReportedAndChangesNothing)
{
    settings.setUpdatePeriod(2000);
    settings.setTimeSpeed(60);
    TimeRatesDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        // The labels are compared exactly, case and all.
        field(dialog, rateId)->setText("60x (1 min -> 1 hour)");
        spin(dialog, periodId, true, 1);
        key(Qt::Key_Return);
    });
    EXPECT_FALSE(dialog.result());
    EXPECT_EQ(settings.updatePeriod(), 2000);
    EXPECT_EQ(settings.timeSpeed(), 60);
    // A fatal check, because the lines below index the first box.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Oops!  Something screwed Up!");
    EXPECT_EQ(boxes.boxes[0].title, "Orlamber - Set time rates");
    EXPECT_EQ(boxes.boxes[0].owner, &dialog);
    EXPECT_EQ(boxes.boxes[0].style, IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
}

TEST_F(TimeRatesTest, HelpShowsTheDialogsPanel)
{
    // The dialog is not handed this window; the two are tied only through the owner frame.
    IHelpWindow help(100, &owner.frame);
    help.addLibraries(IString(ORLM_RUN_DIR) + "/ORLM.HLP");
    TimeRatesDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        click(controlOf<QPushButton>(dialog, 353));
        // Checked inside the callback, while the dialog is still running, before Esc ends it with
        // a false result.
        EXPECT_EQ(help.currentPanel(), 350u);
        key(Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.result());
}

} // namespace
