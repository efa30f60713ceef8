// The Find dialog through its live list: the four lists in source order, OK enabled only while a line is
// selected, Enter and double click as OK, the visibility questions and No, the solar-system look-up at
// the time of OK, Cancel and Esc.
#include "app/dialogs/find_object_dialog.hpp"
#include "astronomy/constellation_list.hpp"
#include "astronomy/simulation_clock.hpp"
#include "astronomy/solar_system.hpp"
#include "dialog_test_support.hpp"
#include "platform/ihelp_window.hpp"
#include "platform/iresource.hpp"
#include "platform/qt/text.hpp"
#include "settings/settings.hpp"

#include <QPushButton>
#include <thread>

namespace {

using dialogtest::click;
using dialogtest::clickRow;
using dialogtest::controlOf;
using dialogtest::key;
using dialogtest::runModally;

// Opens the dialog on one of its four lists, picks a line with mouse or keyboard and checks
// whether an object was found and at which coordinates. The command number passed to open()
// chooses the list; a row in it is also the index of the object in its source, which lets the
// tests get a row from a database look-up. The fixture holds the settings, clock and message-box
// recorder. Settings, clock rate and box answers have to be in place before OK is pressed, as the
// visibility question and the look-up happen then.
constexpr unsigned long findConstellation = 129;
constexpr unsigned long findStar = 130;
constexpr unsigned long findDeepSky = 131;
constexpr unsigned long findSolarSystem = 132;
// The same number is the Moon's row in the list and its body number for SolarSystem::position.
constexpr int moon = 9;

const StarDatabase& database()
{
    return apptest::starDatabase();
}

// The name-index entry whose display name starts with `name`.
int namedStarIndex(const IString& name)
{
    for (int i = 0; i < database().nameCount(); ++i)
        if (database().starDisplayName(i).rfind(name, 0) == 0)
            return i;
    return -1;
}

class FindTest : public ::testing::Test {
  protected:
    // The dialog gets a pointer to the running clock rather than a fixed time, which the test of
    // the Moon's position depends on.
    std::unique_ptr<FindObjectDialog> open(unsigned long command)
    {
        return std::make_unique<FindObjectDialog>(&owner.client, &settings, &database(), &clock, command);
    }
    QListWidget* list(FindObjectDialog& d) const { return controlOf<QListWidget>(d, 512); }
    QPushButton* okButton(FindObjectDialog& d) const { return controlOf<QPushButton>(d, 1); }
    // Picks line `row` with a click and presses OK.
    void pickAndOk(FindObjectDialog& d, int row)
    {
        clickRow(list(d), row);
        click(okButton(d));
    }

    apptest::BoxRecorder boxes;
    dialogtest::OwnerFrame owner;
    Settings settings;
    SimulationClock clock{-7.0, -105.0, 0};
};

TEST_F(FindTest, ListsEachClassInSourceOrderUnderItsTitle)
{
    struct Case {
        unsigned long command;
        const char* title;
        std::vector<std::string> names;
    };
    std::vector<Case> cases;
    ConstellationList constellations;
    cases.push_back({findConstellation, "Orlamber - Find constellation", {}});
    for (int i = 0; i < constellations.count(); ++i)
        cases.back().names.push_back(constellations.fullName(i));
    cases.push_back({findStar, "Orlamber - Find star", {}});
    for (int i = 0; i < database().nameCount(); ++i)
        cases.back().names.push_back(database().starDisplayName(i));
    cases.push_back({findDeepSky, "Orlamber - Find deep sky object", {}});
    // The name is a field of eight characters, so its length is given outright and the padding
    // stays in the expected text.
    for (int i = 0; i < database().deepSkyCount(); ++i)
        cases.back().names.push_back(std::string(database().deepSkyObjects()[i].name, 8));
    // The planets come first and the Sun and Moon last, which puts the Moon on row 9.
    cases.push_back(
        {findSolarSystem,
         "Orlamber - Find solar system object",
         {"Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto", "Sun", "Moon"}});

    for (const Case& c : cases) {
        auto dialog = open(c.command);
        EXPECT_EQ(dialog->title(), c.title);
        QListWidget* lines = list(*dialog);
        ASSERT_EQ(lines->count(), static_cast<int>(c.names.size())) << c.title;
        std::vector<std::string> shown;
        for (int i = 0; i < lines->count(); ++i)
            shown.push_back(platform::fromQString(lines->item(i)->text()));
        EXPECT_EQ(shown, c.names) << c.title;
        EXPECT_FALSE(okButton(*dialog)->isEnabled());
    }
    // The expected names come from the same sources the dialog lists, so these checks on fixed
    // values keep two empty lists from passing as equal.
    EXPECT_EQ(cases[0].names.size(), 89u);
    EXPECT_NE(namedStarIndex("Sirius (Alpha CMa)"), -1);
    // Deep-sky names keep their blanks: "M31     ".
    EXPECT_EQ(cases[2].names[0].size(), 8u);
}

TEST_F(FindTest, OkStaysDisabledUntilALineIsSelected)
{
    auto dialog = open(findConstellation);
    runModally(*dialog, [&] {
        // With the focus on the list, Enter arrives there while no line is selected.
        list(*dialog)->setFocus();
        // Enter without a selection presses nothing.
        key(Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        click(okButton(*dialog));
        EXPECT_TRUE(dialog->isVisible());
        clickRow(list(*dialog), 3);
        EXPECT_TRUE(okButton(*dialog)->isEnabled());
        key(Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog->found());
}

class OkWhenTheSelectionGoes : public FindTest,
                               public ::testing::WithParamInterface<dialogtest::Deselection> {};

TEST_P(OkWhenTheSelectionGoes, IsDisabledAgainUntilTheNextSelection)
{
    auto dialog = open(findConstellation);
    runModally(*dialog, [&] {
        clickRow(list(*dialog), 3);
        ASSERT_TRUE(okButton(*dialog)->isEnabled());
        // Deselecting leaves the cursor on row 3, so the dialog has to go by the selection and not
        // by the current row.
        dialogtest::deselect(list(*dialog), GetParam());
        EXPECT_FALSE(okButton(*dialog)->isEnabled());
        // Enter on the line with the cursor, not selected, finds nothing.
        key(Qt::Key_Return);
        EXPECT_TRUE(dialog->isVisible());
        // A new selection must enable OK again, which shows that the button follows the selection
        // both ways.
        clickRow(list(*dialog), 5);
        EXPECT_TRUE(okButton(*dialog)->isEnabled());
        click(okButton(*dialog));
    });
    EXPECT_TRUE(dialog->found());
}

INSTANTIATE_TEST_SUITE_P(Table, OkWhenTheSelectionGoes,
                         ::testing::Values(dialogtest::Deselection::ctrlSpace,
                                           dialogtest::Deselection::ctrlClick),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

struct ConfirmCase {
    const char* name;
    bool doubleClick; // else Enter on the selected line
};

void PrintTo(const ConfirmCase& c, std::ostream* os)
{
    *os << c.name;
}

class Confirm : public FindTest, public ::testing::WithParamInterface<ConfirmCase> {};

TEST_P(Confirm, ActsAsOk)
{
    // The name index serves as the row because the star list is in the same order as the database
    // names.
    const int sirius = namedStarIndex("Sirius");
    ASSERT_GE(sirius, 0);
    auto dialog = open(findStar);
    runModally(*dialog, [&] {
        if (GetParam().doubleClick) {
            // The third argument makes it a double click, which finds the star with no key or OK
            // press.
            clickRow(list(*dialog), sirius, true);
        } else {
            clickRow(list(*dialog), sirius);
            key(Qt::Key_Return);
        }
    });
    EXPECT_TRUE(dialog->found());
    const StarRecord* star = database().namedStar(sirius);
    EXPECT_EQ(dialog->rightAscension(), star->rightAscension);
    EXPECT_EQ(dialog->declination(), star->declination);
    // Under the settings the fixture starts with, Sirius counts as visible, so no question comes
    // up.
    EXPECT_TRUE(boxes.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, Confirm,
                         ::testing::Values(ConfirmCase{"Enter", false}, ConfirmCase{"DoubleClick", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindTest, TheTypedNameSelectsTheStarAndEnterFindsIt)
{
    auto dialog = open(findStar);
    runModally(*dialog, [&] {
        list(*dialog)->setFocus();
        // Typing moves the selection to the matching line, so OK is enabled by the time Enter
        // arrives.
        dialogtest::typeText("Sirius");
        key(Qt::Key_Return);
    });
    EXPECT_TRUE(dialog->found());
    EXPECT_EQ(dialog->rightAscension(), database().namedStar(namedStarIndex("Sirius"))->rightAscension);
}

struct VisibilityCase {
    const char* name;
    unsigned long command;
    // Runs on the fixture's settings before the dialog opens. The cases that need the faint star
    // look it up at that point, when the test runs and not when the table is built.
    std::function<void(Settings&)> setUp;
    bool asks;
};

void PrintTo(const VisibilityCase& c, std::ostream* os)
{
    *os << c.name;
}

// A named star fainter than magnitude 4 (its magnitude times 100), and its name-index entry.
std::pair<int, int> faintNamedStar()
{
    for (int i = 0; i < database().nameCount(); ++i)
        if (const StarRecord* star = database().namedStar(i); star && star->magnitude > 400)
            return {i, star->magnitude};
    return {-1, 0};
}

class Visibility : public FindTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(Visibility, AsksOnlyForWhatIsNotDrawnAndYesFindsIt)
{
    const VisibilityCase& c = GetParam();
    c.setUp(settings);
    // The star must be the faint one that the limit was set from; for the other lists row 2 will
    // do, since their cases switch a whole class on or off.
    const int row = c.command == findStar ? faintNamedStar().first : 2;
    ASSERT_GE(row, 0);
    // The answer is queued beforehand because the box opens inside the modal loop. Where no box is
    // expected, it is left over.
    boxes.answers.push_back(IMessageBox::yes);
    auto dialog = open(c.command);
    runModally(*dialog, [&] { pickAndOk(*dialog, row); });
    EXPECT_TRUE(dialog->found());
    ASSERT_EQ(boxes.boxes.size(), c.asks ? 1u : 0u);
    if (c.asks) {
        const IMessageBox::Record& box = boxes.boxes[0];
        EXPECT_EQ(box.text, "Object not visible under current settings.  Show location?");
        EXPECT_EQ(box.owner, dialog.get());
        EXPECT_EQ(box.title, dialog->title());
        EXPECT_EQ(box.style, IMessageBox::yesNoButton | IMessageBox::queryIcon | IMessageBox::moveable);
    }
}

// The limit itself still counts as visible: for a star of magnitude 4.20, say, a limit of 420 asks
// nothing and 419 does.
INSTANTIATE_TEST_SUITE_P(
    Table, Visibility,
    ::testing::Values(
        VisibilityCase{"StarExactlyAtTheLimit", findStar,
                       [](Settings& s) { s.setLimitingMagnitude(faintNamedStar().second); }, false},
        VisibilityCase{"StarOneHundredthFainter", findStar,
                       [](Settings& s) { s.setLimitingMagnitude(faintNamedStar().second - 1); }, true},
        VisibilityCase{"DeepSkyOff", findDeepSky, [](Settings& s) { s.setShowDeepSky(false); }, true},
        VisibilityCase{"DeepSkyOn", findDeepSky, [](Settings& s) { s.setShowDeepSky(true); }, false},
        VisibilityCase{"SolarSystemOff", findSolarSystem, [](Settings& s) { s.setShowSolarSystem(false); },
                       true},
        VisibilityCase{"SolarSystemOn", findSolarSystem, [](Settings& s) { s.setShowSolarSystem(true); },
                       false},
        VisibilityCase{"ConstellationsNeverAsk", findConstellation,
                       [](Settings& s) {
                           s.setShowConstellationLines(false);
                           s.setShowConstellationNames(false);
                       },
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindTest, NoKeepsTheDialogOpenForAnotherChoiceOrCancel)
{
    settings.setShowDeepSky(false);
    // One No for each of the two picks, so neither of them ends the dialog.
    boxes.answers = {IMessageBox::no, IMessageBox::no};
    auto dialog = open(findDeepSky);
    runModally(*dialog, [&] {
        pickAndOk(*dialog, 0);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(list(*dialog)->currentRow(), 0);
        pickAndOk(*dialog, 1);
        EXPECT_TRUE(dialog->isVisible());
        click(controlOf<QPushButton>(*dialog, 2));
    });
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_FALSE(dialog->found());
    // The last look-up stays in the dialog; the caller does not read it.
    EXPECT_EQ(dialog->rightAscension(), database().deepSkyObjects()[1].rightAscension);
}

TEST_F(FindTest, EscIsCancel)
{
    auto dialog = open(findSolarSystem);
    runModally(*dialog, [&] {
        clickRow(list(*dialog), 4);
        key(Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog->found());
    // Selecting a line looks nothing up; without OK the coordinates keep their starting value of
    // 0.
    EXPECT_EQ(dialog->rightAscension(), 0.0);
    EXPECT_EQ(dialog->declination(), 0.0);
}

TEST_F(FindTest, ABodyIsLookedUpAtTheClocksTimeWhenOkIsPressed)
{
    // A week a minute: the Moon moves about a degree in a second.
    clock.setRate(10080);
    SimulationClock atOpening = clock;
    const double openedAt = atOpening.julianDate();
    auto dialog = open(findSolarSystem);
    double before = 0.0, after = 0.0;
    runModally(*dialog, [&] {
        // The computer's clock is read in whole seconds: past a second, it has moved on.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        // The clock is read just before and just after OK, so the moment of the look-up lies
        // between the two times.
        SimulationClock justBefore = clock;
        before = justBefore.julianDate();
        pickAndOk(*dialog, moon);
        SimulationClock justAfter = clock;
        after = justAfter.julianDate();
    });
    ASSERT_TRUE(dialog->found());
    SolarSystem bodies;
    double ra0, dec0, ra1, dec1, ra2, dec2;
    bodies.position(moon, openedAt, ra0, dec0);
    bodies.position(moon, before, ra1, dec1);
    bodies.position(moon, after, ra2, dec2);
    // At least one whole second passes, which at 10080 times real speed is 2.8 hours or about
    // 0.117 days, well above 0.02.
    EXPECT_GT(before - openedAt, 0.02); // more than half an hour of sky time
    // A look-up made at opening would give a difference of 0 here and fail; one made at OK differs
    // by about as much as ra1 does.
    EXPECT_GT(std::abs(dialog->rightAscension() - ra0), 0.5 * std::abs(ra1 - ra0));
    // min and max spare the test from assuming which of the two times has the larger right
    // ascension.
    EXPECT_GE(dialog->rightAscension(), std::min(ra1, ra2));
    EXPECT_LE(dialog->rightAscension(), std::max(ra1, ra2));
}

TEST_F(FindTest, HelpShowsTheDialogsPanel)
{
    IHelpWindow help(100, &owner.frame);
    help.addLibraries(IString(ORLM_RUN_DIR) + "/ORLM.HLP");
    auto dialog = open(findStar);
    runModally(*dialog, [&] {
        click(controlOf<QPushButton>(*dialog, 513));
        EXPECT_EQ(help.currentPanel(), 510u);
        key(Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog->found());
}

} // namespace
