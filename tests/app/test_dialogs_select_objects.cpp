// The select-objects dialog through its live controls: each control and the setting it stands for, the
// greyed controls that keep and write their states, Cancel and Esc.
#include "app/dialogs/select_objects_dialog.hpp"
#include "dialog_test_support.hpp"
#include "platform/ihelp_window.hpp"
#include "settings/settings.hpp"

#include <QPushButton>

namespace {

using dialogtest::click;
using dialogtest::controlOf;
using dialogtest::key;
using dialogtest::runModally;

// The settings the dialog shows, in its controls' order; the full-names flag stands for 408/409.
struct Shown {
    // The order matters: fromSettings(), shownBy() and the brace-initialised constants fill these
    // by position, and as all are bool a swapped pair would still compile.
    bool starNames, solarSystem, deepSky, deepSkyNames, lines, names, fullNames, celestialGrid, altAzGrid,
        horizon;
    bool operator==(const Shown&) const = default;
};

// Prints one digit for each flag in declaration order when a comparison fails, so allOn appears as
// 1111111111 and a wrong setting can be found by its place in the row.
std::ostream& operator<<(std::ostream& os, const Shown& s)
{
    return os << s.starNames << s.solarSystem << s.deepSky << s.deepSkyNames << s.lines << s.names
              << s.fullNames << s.celestialGrid << s.altAzGrid << s.horizon;
}

// Reads the settings back into one value, so that a single EXPECT_EQ covers all ten flags and also
// catches a write to a setting that should have stayed as it was.
Shown fromSettings(const Settings& s)
{
    return {s.showStarNames(),
            s.showSolarSystem(),
            s.showDeepSky(),
            s.showDeepSkyNames(),
            s.showConstellationLines(),
            s.showConstellationNames(),
            s.fullConstellationNames(),
            s.showCelestialGrid(),
            s.showAltAzGrid(),
            s.showHorizon()};
}

// The reverse of fromSettings(). A flag added to Shown has to be added in both, and in shownBy(),
// or the comparisons stop covering it.
void toSettings(Settings& s, const Shown& v)
{
    s.setShowStarNames(v.starNames);
    s.setShowSolarSystem(v.solarSystem);
    s.setShowDeepSky(v.deepSky);
    s.setShowDeepSkyNames(v.deepSkyNames);
    s.setShowConstellationLines(v.lines);
    s.setShowConstellationNames(v.names);
    s.setFullConstellationNames(v.fullNames);
    s.setShowCelestialGrid(v.celestialGrid);
    s.setShowAltAzGrid(v.altAzGrid);
    s.setShowHorizon(v.horizon);
}

class SelectObjectsTest : public ::testing::Test {
  protected:
    // The common base class is used because the tests need only isChecked(), isEnabled() and a
    // click, whatever kind of button the id belongs to.
    QAbstractButton* button(SelectObjectsDialog& d, unsigned long id) const
    {
        return controlOf<QAbstractButton>(d, id);
    }
    // Reads the states from the live controls, not from the settings, so it shows unsaved changes
    // while the dialog is open.
    Shown shownBy(SelectObjectsDialog& d) const
    {
        auto on = [&](unsigned long id) { return button(d, id)->isChecked(); };
        // Exactly one of the two name forms must be chosen; after this check 408 alone can stand
        // for the flag. It has to be an EXPECT, as the ASSERT macros cannot be used in a function
        // that returns a value.
        EXPECT_NE(on(408), on(409));
        return {on(402), on(403), on(404), on(405), on(406), on(407), on(408), on(410), on(411), on(412)};
    }

    apptest::BoxRecorder boxes;
    dialogtest::OwnerFrame owner;
    // The dialogs get a pointer to this object. They are locals of the test bodies, so they are
    // gone before the fixture's members are destroyed.
    Settings settings;
};

constexpr Shown allOn{true, true, true, true, true, true, true, true, true, true};

struct ControlCase {
    const char* name;
    unsigned long id;     // the control clicked
    // A pointer to member lets one test body clear a different flag of the expected value for each
    // row.
    bool Shown::*setting; // the setting it turns off
};

void PrintTo(const ControlCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each row starts from allOn, in which no control is greyed, so one click is enough to turn any of
// the listed settings off.
class EachControl : public SelectObjectsTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(EachControl, WritesItsOwnSettingOnly)
{
    const ControlCase& c = GetParam();
    toSettings(settings, allOn);
    SelectObjectsDialog dialog(&owner.client, &settings);
    EXPECT_EQ(dialog.title(), "Orlamber - Select objects");
    EXPECT_EQ(shownBy(dialog), allOn);
    runModally(dialog, [&] {
        click(button(dialog, c.id));
        key(Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.result());
    Shown expected = allOn;
    expected.*c.setting = false;
    // Comparing the whole set proves the "only" part: clicking 404 greys 405, yet deepSkyNames
    // must still be written as true.
    EXPECT_EQ(fromSettings(settings), expected);
}

// 409 stands in the table in place of 408: with allOn 408 is already chosen, and choosing 409 is
// what clears fullNames.
INSTANTIATE_TEST_SUITE_P(Table, EachControl,
                         ::testing::Values(ControlCase{"StarNames", 402, &Shown::starNames},
                                           ControlCase{"SolarSystem", 403, &Shown::solarSystem},
                                           ControlCase{"DeepSky", 404, &Shown::deepSky},
                                           ControlCase{"DeepSkyNames", 405, &Shown::deepSkyNames},
                                           ControlCase{"ConstellationLines", 406, &Shown::lines},
                                           ControlCase{"ConstellationNames", 407, &Shown::names},
                                           ControlCase{"Abbreviated", 409, &Shown::fullNames},
                                           ControlCase{"CelestialGrid", 410, &Shown::celestialGrid},
                                           ControlCase{"AltAzGrid", 411, &Shown::altAzGrid},
                                           ControlCase{"Horizon", 412, &Shown::horizon}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectObjectsTest, OpensWithTheSettingsAndGreysTheSubordinateControls)
{
    // deepSkyNames is true while deepSky is false, so the test also sees that a greyed box still
    // shows its own setting.
    const Shown values{false, true, false, true, false, false, false, true, false, true};
    toSettings(settings, values);
    SelectObjectsDialog dialog(&owner.client, &settings);
    EXPECT_EQ(shownBy(dialog), values);
    // 405 depends on deepSky, and 408 and 409 depend on names; both are off here. 410 is unchecked
    // by nothing but its own setting and stays enabled.
    EXPECT_FALSE(button(dialog, 405)->isEnabled());
    EXPECT_FALSE(button(dialog, 408)->isEnabled());
    EXPECT_FALSE(button(dialog, 409)->isEnabled());
    EXPECT_TRUE(button(dialog, 410)->isEnabled());
}

TEST_F(SelectObjectsTest, AGreyedNamesBoxKeepsAndWritesItsStateAndComesBackWithDeepSky)
{
    toSettings(settings, allOn);
    SelectObjectsDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        // Turning 404 off greys 405 without clearing its check mark, and Return then has to write
        // that kept state as true.
        click(button(dialog, 404));
        EXPECT_FALSE(button(dialog, 405)->isEnabled());
        EXPECT_TRUE(button(dialog, 405)->isChecked());
        // A click on a greyed box does nothing.
        click(button(dialog, 405));
        EXPECT_TRUE(button(dialog, 405)->isChecked());
        key(Qt::Key_Return);
    });
    Shown expected = allOn;
    expected.deepSky = false;
    EXPECT_EQ(fromSettings(settings), expected);

    // The second dialog opens on the settings the first one wrote, so 405 starts greyed but
    // checked. Turning 404 on must enable it again, and only then can the click on 405 clear it.
    SelectObjectsDialog again(&owner.client, &settings);
    runModally(again, [&] {
        EXPECT_FALSE(button(again, 405)->isEnabled());
        click(button(again, 404));
        EXPECT_TRUE(button(again, 405)->isEnabled());
        click(button(again, 405));
        key(Qt::Key_Return);
    });
    expected.deepSky = true;
    expected.deepSkyNames = false;
    EXPECT_EQ(fromSettings(settings), expected);
}

TEST_F(SelectObjectsTest, GreyedNameFormsStillWriteTheFullNamesFlag)
{
    Shown values = allOn;
    values.fullNames = false;
    toSettings(settings, values);
    SelectObjectsDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        // 408 has to be clicked first: clicking 407 turns the names off and greys both forms,
        // after which a click would have no effect.
        click(button(dialog, 408));
        click(button(dialog, 407));
        EXPECT_FALSE(button(dialog, 408)->isEnabled());
        EXPECT_FALSE(button(dialog, 409)->isEnabled());
        EXPECT_TRUE(button(dialog, 408)->isChecked());
        key(Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.result());
    values.names = false;
    // The flag went from false to true before the greying, and it is expected in the settings even
    // though names is now off.
    values.fullNames = true;
    EXPECT_EQ(fromSettings(settings), values);
}

TEST_F(SelectObjectsTest, OkWithoutAChangeReportsTrue)
{
    const Shown values{true, false, true, false, true, false, true, false, true, false};
    toSettings(settings, values);
    SelectObjectsDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] { click(controlOf<QPushButton>(dialog, 1)); });
    // Here the result tells that the dialog was confirmed, not that something differs. The
    // star-parameters dialog behaves otherwise and returns false from OK when nothing changed.
    EXPECT_TRUE(dialog.result());
    EXPECT_EQ(fromSettings(settings), values);
}

TEST_F(SelectObjectsTest, CancelAndEscChangeNothing)
{
    for (const bool escape : {false, true}) {
        // Set again for both passes, so the Esc and the Cancel runs start from the same state and
        // neither depends on the other.
        toSettings(settings, allOn);
        SelectObjectsDialog dialog(&owner.client, &settings);
        runModally(dialog, [&] {
            // None of these clicks greys a later one in the list: 404 affects only 405. All four
            // therefore really change a control, and there is something to discard.
            for (unsigned long id : {402ul, 404ul, 409ul, 412ul})
                click(button(dialog, id));
            if (escape)
                key(Qt::Key_Escape);
            else
                click(controlOf<QPushButton>(dialog, 2));
        });
        EXPECT_FALSE(dialog.result()) << (escape ? "Esc" : "Cancel");
        EXPECT_EQ(fromSettings(settings), allOn);
    }
}

TEST_F(SelectObjectsTest, HelpShowsTheDialogsPanel)
{
    // Created before the dialog, and so destroyed after it; the help window is there for as long
    // as the dialog can ask for a panel.
    IHelpWindow help(100, &owner.frame);
    help.addLibraries(IString(ORLM_RUN_DIR) + "/ORLM.HLP");
    SelectObjectsDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        click(controlOf<QPushButton>(dialog, 413));
        // Checked while the dialog is still open: Help must show its panel without ending the
        // modal loop, which is left by the Esc that follows.
        EXPECT_EQ(help.currentPanel(), 400u);
        key(Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.result());
}

} // namespace
