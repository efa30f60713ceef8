// The location dialog through its live controls: preselection, the default push button, both OKs, the
// coordinate checks, Cancel and the empty city list.
#include "app/dialogs/location_dialog.hpp"
#include "astronomy/city_list.hpp"
#include "dialog_test_support.hpp"
#include "platform/ihelp_window.hpp"
#include "platform/iresource.hpp"
#include "settings/settings.hpp"

#include <QCheckBox>
#include <QPushButton>

namespace {

using dialogtest::click;
using dialogtest::clickRow;
using dialogtest::controlOf;
using dialogtest::key;
using dialogtest::runModally;
using dialogtest::typeText;

// Columns 1-25 name, 27-33 longitude, 35-40 latitude, 42-47 time zone.
const char* const cityFile = "Aalborg, Nordjylland        9:55  57:03   1:00\n"
                             "Pelko, Colorado           -105:10  40:06  -7:00\n"
                             "Oslo                        10:45  59:55   1:00\n"
                             "Pelko, Colorado           -105:00  40:00  -7:00\n";

// Pads a name with blanks to the 25 characters of the city file's name column, the form in which
// OK City stores it: "Oslo" gets 21 blanks. The name must not be longer than 25, or the
// subtraction gives no usable count.
IString padded(const IString& name)
{
    return name + IString(25 - name.size(), ' ');
}

// Gives a test its own city file, settings, owner window and box recorder. Dialogs are locals of
// the test bodies, so they are gone before the owner, settings and cities whose addresses they
// were given.
class LocationTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The file has to be on disk before a CityList is built on its path, which is why the list
        // is made here and not in the member's initialiser.
        scratch.write("cities.cty", cityFile);
        cities = std::make_unique<CityList>((scratch.path() / "cities.cty").string());
        // The tests name lines by number, 0 to 3, so a list of another length makes those numbers
        // meaningless. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_EQ(cities->count(), 4);
        // Loading comes before the test body, so the values that a test sets afterwards are the
        // ones its dialog sees.
        settings.load();
    }

    // Controls are looked up by id: 201 is the city list, 202 to 204 are longitude, latitude and
    // time zone, 205 is the daylight saving box, 206 is OK City, 207 OK Coordinates, 208 Help and
    // 2 Cancel.
    QListWidget* list(LocationDialog& d) const { return controlOf<QListWidget>(d, 201); }
    QLineEdit* field(LocationDialog& d, unsigned long id) const { return controlOf<QLineEdit>(d, id); }
    QPushButton* button(LocationDialog& d, unsigned long id) const { return controlOf<QPushButton>(d, id); }

    testsupport::ScratchDirectory scratch;
    apptest::BoxRecorder boxes;
    dialogtest::OwnerFrame owner;
    Settings settings;
    std::unique_ptr<CityList> cities;
};

// One saved state and the line it must preselect. A cityIndex of -1 stands for no saved line, so
// that the name decides.
struct PreselectionCase {
    const char* name;
    const char* city; // the settings' CITY text
    int cityIndex;
    int expected;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// in place of the struct's bytes.
void PrintTo(const PreselectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class Preselection : public LocationTest, public ::testing::WithParamInterface<PreselectionCase> {};

// Opens the dialog on a saved city and presses Enter with nothing touched, so the line stored by
// OK City has to be the preselected one.
TEST_P(Preselection, SelectsTheLineAndEnterTakesIt)
{
    const PreselectionCase& c = GetParam();
    settings.setCityName(c.city);
    settings.setCityIndex(c.cityIndex);
    LocationDialog dialog(&owner.client, cities.get(), &settings);
    EXPECT_EQ(dialog.title(), "Orlamber - Set location");
    EXPECT_EQ(dialog.selectedIndex(), c.expected);
    // Enter reaches OK City through the default push button, so this has to hold before the key is
    // sent.
    EXPECT_TRUE(button(dialog, 206)->isDefault());
    runModally(dialog, [&] { key(Qt::Key_Return); });
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(settings.cityIndex(), c.expected);
    // The name is checked against the chosen line's own text, because in two of the cases the
    // saved name belongs to no line.
    EXPECT_EQ(settings.cityName(), cityNameText(cities->line(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Preselection,
    ::testing::Values(PreselectionCase{"DefaultSiteByPaddedName", "Pelko, Colorado          ", -1, 1},
                      PreselectionCase{"NoMatchTakesTheFirst", "Nowhere", -1, 0},
                      PreselectionCase{"EmptyCityTakesTheFirst", "", -1, 0},
                      PreselectionCase{"AnIndexWinsOverTheName", "Pelko, Colorado          ", 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocationTest, EmptyCityShowsTheSavedCoordinates)
{
    settings.setCityName("");
    settings.setLongitude("12:34");
    settings.setLatitude("-45:06");
    settings.setTimeZone("3");
    LocationDialog dialog(&owner.client, cities.get(), &settings);
    EXPECT_EQ(dialog.selectedIndex(), 0);
    EXPECT_EQ(field(dialog, 202)->text(), "12:34");
    EXPECT_EQ(field(dialog, 203)->text(), "-45:06");
    EXPECT_EQ(field(dialog, 204)->text(), "3");
    runModally(dialog, [&] { dialog.close(); });
}

TEST_F(LocationTest, OkCityPadsTheNameAndWritesTheLinesValues)
{
    LocationDialog dialog(&owner.client, cities.get(), &settings);
    runModally(dialog, [&] {
        clickRow(list(dialog), 2);
        // One click must end in daylight saving being on, so the box has to start unchecked with
        // the loaded settings.
        click(controlOf<QCheckBox>(dialog, 205));
        click(button(dialog, 206));
    });
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(settings.cityName(), padded("Oslo"));
    // Checks the width by itself, so a mistake in the padding helper cannot hide behind the
    // comparison above.
    EXPECT_EQ(settings.cityName().size(), 25u);
    EXPECT_EQ(settings.cityIndex(), 2);
    EXPECT_EQ(settings.longitudeText(), "10:45");
    EXPECT_EQ(settings.latitudeText(), "59:55");
    EXPECT_EQ(settings.timeZoneText(), "1:00");
    // The text is read as degrees and minutes: 10:45 is 10 + 45/60 = 10.75.
    EXPECT_DOUBLE_EQ(settings.longitude(), 10.75);
    EXPECT_TRUE(settings.daylightSaving());
}

TEST_F(LocationTest, TheDefaultPushButtonFollowsTheLastAction)
{
    LocationDialog dialog(&owner.client, cities.get(), &settings);
    runModally(dialog, [&] {
        // Typing in a field makes Enter take the coordinates.
        field(dialog, 203)->setFocus();
        // The cursor goes behind the text, so the digit is added to the value that is there.
        key(Qt::Key_End);
        typeText("1");
        EXPECT_TRUE(button(dialog, 207)->isDefault());
        EXPECT_FALSE(button(dialog, 206)->isDefault());
        // Picking a city fills the fields without blanks and makes Enter take the city again.
        clickRow(list(dialog), 0);
        // Picking a line changes the three fields too. That filling must not count as typing, or
        // the default would stay on OK Coordinates.
        EXPECT_TRUE(button(dialog, 206)->isDefault());
        EXPECT_EQ(field(dialog, 202)->text(), "9:55");
        EXPECT_EQ(field(dialog, 203)->text(), "57:03");
        EXPECT_EQ(field(dialog, 204)->text(), "1:00");
        // The edit turns "1:00" into "1:0" with Backspace and into "1:05" with the digit. This is
        // the value that Enter stores below.
        field(dialog, 204)->setFocus();
        key(Qt::Key_End);
        key(Qt::Key_Backspace);
        typeText("5");
        EXPECT_TRUE(button(dialog, 207)->isDefault());
        key(Qt::Key_Return);
    });
    // OK Coordinates: the city line's values with the typed digit, no city name, the line still selected.
    EXPECT_EQ(dialog.result(), 1);
    // An empty name marks typed coordinates, while the index still remembers the line they started
    // from.
    EXPECT_EQ(settings.cityName(), "");
    EXPECT_EQ(settings.cityIndex(), 0);
    EXPECT_EQ(settings.timeZoneText(), "1:05");
}

// Three field texts and the resource id of the one message they must bring up: 1016 for the
// longitude, 1017 for the latitude, 1018 for the time zone.
struct BadCoordinatesCase {
    const char* name;
    const char* longitude;
    const char* latitude;
    const char* timeZone;
    unsigned long message;
};

void PrintTo(const BadCoordinatesCase& c, std::ostream* os)
{
    *os << c.name;
}

class BadCoordinates : public LocationTest, public ::testing::WithParamInterface<BadCoordinatesCase> {};

// A rejected OK Coordinates must show one box, leave the texts in place and store nothing. The
// check after Cancel would also catch a longitude stored before the latitude failed.
TEST_P(BadCoordinates, ReportTheFirstFailingFieldAndKeepTheDialogOpen)
{
    const BadCoordinatesCase& c = GetParam();
    // A copy by value, taken before the dialog can write to the settings.
    const Settings before = settings;
    LocationDialog dialog(&owner.client, cities.get(), &settings);
    runModally(dialog, [&] {
        field(dialog, 202)->setText(c.longitude);
        field(dialog, 203)->setText(c.latitude);
        field(dialog, 204)->setText(c.timeZone);
        click(button(dialog, 207));
        // Events still waiting are handled first, so a close that was merely posted would show in
        // the next check.
        apptest::pump();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(field(dialog, 202)->text(), c.longitude);
        // Then Cancel.
        key(Qt::Key_Escape);
    });
    // Exactly one box, even where all three fields are bad: checking stops at the first failure.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, IResourceLibrary().loadString(c.message));
    EXPECT_EQ(boxes.boxes[0].title, "Orlamber - Set location");
    EXPECT_EQ(boxes.boxes[0].owner, &dialog);
    EXPECT_EQ(boxes.boxes[0].style, IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(settings.longitudeText(), before.longitudeText());
    EXPECT_EQ(settings.latitudeText(), before.latitudeText());
    EXPECT_EQ(settings.timeZoneText(), before.timeZoneText());
    EXPECT_EQ(settings.cityName(), before.cityName());
}

// The fields before the expected failure are valid, so the message id tells which check fired. 200
// and 13 are out of range, "4x" is bad syntax, and an empty text is refused like a wrong one.
INSTANTIATE_TEST_SUITE_P(Table, BadCoordinates,
                         ::testing::Values(BadCoordinatesCase{"Longitude200", "200", "10", "1", 1016},
                                           BadCoordinatesCase{"EmptyLatitude", "10", "", "1", 1017},
                                           BadCoordinatesCase{"LatitudeSyntax", "10", "4x", "1", 1017},
                                           BadCoordinatesCase{"TimeZone13", "10", "10", "13", 1018},
                                           BadCoordinatesCase{"AllBadLongitudeFirst", "", "", "", 1016}),
                         [](const auto& info) { return std::string(info.param.name); });

// The texts are kept letter for letter, blanks included, and are turned into numbers on reading.
TEST_F(LocationTest, OkCoordinatesStoresTheTextsAsTyped)
{
    LocationDialog dialog(&owner.client, cities.get(), &settings);
    runModally(dialog, [&] {
        clickRow(list(dialog), 3);
        field(dialog, 202)->setText(" -7:30 ");
        field(dialog, 203)->setText("51:28:38");
        // A third part, the seconds, is accepted as well.
        field(dialog, 204)->setText("0");
        click(button(dialog, 207));
    });
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(settings.longitudeText(), " -7:30 ");
    // The blanks are skipped and the sign covers the minutes too: -(7 + 30/60) = -7.5.
    EXPECT_DOUBLE_EQ(settings.longitude(), -7.5);
    EXPECT_EQ(settings.latitudeText(), "51:28:38");
    EXPECT_EQ(settings.cityName(), "");
    EXPECT_EQ(settings.cityIndex(), 3);
    EXPECT_FALSE(settings.daylightSaving());

    // The next opening preselects that line and shows the typed texts.
    LocationDialog again(&owner.client, cities.get(), &settings);
    // The name is empty now, so the saved index alone selects the line, and the line's own -105:00
    // does not displace the typed longitude.
    EXPECT_EQ(again.selectedIndex(), 3);
    EXPECT_EQ(field(again, 202)->text(), " -7:30 ");
    runModally(again, [&] { key(Qt::Key_Escape); });
}

// Changes the list, the check box and a field before Cancel. Until one of the two OKs succeeds,
// edits live in the controls and not in the settings.
TEST_F(LocationTest, CancelAfterEditingChangesNothing)
{
    const Settings before = settings;
    LocationDialog dialog(&owner.client, cities.get(), &settings);
    runModally(dialog, [&] {
        clickRow(list(dialog), 2);
        click(controlOf<QCheckBox>(dialog, 205));
        field(dialog, 202)->setText("1");
        click(button(dialog, 2));
    });
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(settings.cityName(), before.cityName());
    EXPECT_EQ(settings.cityIndex(), before.cityIndex());
    EXPECT_EQ(settings.longitudeText(), before.longitudeText());
    EXPECT_EQ(settings.daylightSaving(), before.daylightSaving());
}

// A way to clear the list's selection, paired with a way to ask for OK City afterwards.
struct NoSelectionCase {
    const char* name;
    dialogtest::Deselection deselection;
    bool enterInTheList; // else a click on OK City
};

void PrintTo(const NoSelectionCase& c, std::ostream* os)
{
    *os << c.name;
}

class OkCityWithoutASelection : public LocationTest, public ::testing::WithParamInterface<NoSelectionCase> {};

// A Qt list can lose its selection while its cursor stays on a line. OK City has to go by the
// selection, so with none it stores nothing and the dialog stays open.
TEST_P(OkCityWithoutASelection, DoesNothing)
{
    const NoSelectionCase& c = GetParam();
    // No line of the city file has this longitude, so writing any city's values would show at the
    // end.
    settings.setLongitude("12:34");
    const Settings before = settings;
    LocationDialog dialog(&owner.client, cities.get(), &settings);
    runModally(dialog, [&] {
        dialogtest::deselect(list(dialog), c.deselection);
        if (c.enterInTheList)
            key(Qt::Key_Return);
        else
            click(button(dialog, 206));
        apptest::pump();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 0);
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(settings.cityName(), before.cityName());
    EXPECT_EQ(settings.cityIndex(), before.cityIndex());
    EXPECT_EQ(settings.longitudeText(), "12:34");
    EXPECT_EQ(settings.latitudeText(), before.latitudeText());
    EXPECT_EQ(settings.timeZoneText(), before.timeZoneText());
}

INSTANTIATE_TEST_SUITE_P(
    Table, OkCityWithoutASelection,
    ::testing::Values(NoSelectionCase{"CtrlSpaceThenEnter", dialogtest::Deselection::ctrlSpace, true},
                      NoSelectionCase{"CtrlClickThenEnter", dialogtest::Deselection::ctrlClick, true},
                      NoSelectionCase{"CtrlSpaceThenOkCity", dialogtest::Deselection::ctrlSpace, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The double click both selects the line and does the work of OK City.
TEST_F(LocationTest, ADoubleClickOnALineTakesThatCity)
{
    LocationDialog dialog(&owner.client, cities.get(), &settings);
    runModally(dialog, [&] { clickRow(list(dialog), 2, true); });
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(settings.cityIndex(), 2);
    EXPECT_EQ(settings.cityName(), padded("Oslo"));
}

TEST_F(LocationTest, EnterInTheListTakesTheLineWithTheCursor)
{
    LocationDialog dialog(&owner.client, cities.get(), &settings);
    runModally(dialog, [&] {
        list(dialog)->setFocus();
        key(Qt::Key_Down);
        key(Qt::Key_Return);
    });
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(settings.cityIndex(), 2);
}

// The list of a file that does not exist is empty. The dialog then has to work by coordinates
// alone, with OK City disabled and OK Coordinates as the default.
TEST_F(LocationTest, WithoutCitiesOnlyCoordinatesCanBeTyped)
{
    const CityList none((scratch.path() / "missing.cty").string());
    ASSERT_EQ(none.count(), 0);
    // Drops whatever building the list without its file may have recorded.
    boxes.boxes.clear();
    LocationDialog dialog(&owner.client, &none, &settings);
    QListWidget* lines = list(dialog);
    // The one line is a notice and no city, which is why the selected index is -1 although the
    // control has an entry.
    ASSERT_EQ(lines->count(), 1);
    EXPECT_EQ(lines->item(0)->text(), "City information unavailable.");
    EXPECT_FALSE(lines->isEnabled());
    EXPECT_EQ(dialog.selectedIndex(), -1);
    EXPECT_FALSE(button(dialog, 206)->isEnabled());
    EXPECT_TRUE(button(dialog, 207)->isDefault());
    runModally(dialog, [&] {
        EXPECT_EQ(QApplication::focusWidget(), field(dialog, 202));
        // With the old text selected, the typed digit replaces it, so the stored longitude is
        // exactly "8".
        field(dialog, 202)->selectAll();
        typeText("8");
        key(Qt::Key_Return);
    });
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(settings.longitudeText(), "8");
    EXPECT_EQ(settings.cityIndex(), -1);
}

TEST_F(LocationTest, TabWalksTheTabStopsInTemplateOrder)
{
    LocationDialog dialog(&owner.client, cities.get(), &settings);
    std::vector<QWidget*> visited;
    runModally(dialog, [&] {
        list(dialog)->setFocus();
        // Eight Tabs lead from the list through the seven other stops and back to the list. Help
        // is not among them.
        for (int i = 0; i < 8; ++i) {
            visited.push_back(QApplication::focusWidget());
            key(Qt::Key_Tab);
        }
        // The ninth entry proves the wrap forward, and the tenth, after Backtab, the wrap back
        // from the list to Cancel.
        visited.push_back(QApplication::focusWidget());
        key(Qt::Key_Backtab);
        visited.push_back(QApplication::focusWidget());
        key(Qt::Key_Escape);
    });
    const std::vector<QWidget*> expected{list(dialog),
                                         field(dialog, 202),
                                         field(dialog, 203),
                                         field(dialog, 204),
                                         dialogtest::widgetOf(dialog, 205),
                                         button(dialog, 206),
                                         button(dialog, 207),
                                         button(dialog, 2),
                                         list(dialog),
                                         button(dialog, 2)};
    EXPECT_EQ(visited, expected);
}

// Right from OK City gives OK Coordinates, Cancel, OK City again and OK Coordinates. Left then
// goes back to OK City.
TEST_F(LocationTest, ArrowsMoveAmongTheButtonsOfTheirGroup)
{
    LocationDialog dialog(&owner.client, cities.get(), &settings);
    std::vector<QWidget*> visited;
    runModally(dialog, [&] {
        button(dialog, 206)->setFocus();
        for (int i = 0; i < 4; ++i) {
            key(Qt::Key_Right);
            visited.push_back(QApplication::focusWidget());
        }
        key(Qt::Key_Left);
        visited.push_back(QApplication::focusWidget());
        key(Qt::Key_Escape);
    });
    // Help takes no focus; the group wraps round.
    const std::vector<QWidget*> expected{button(dialog, 207), button(dialog, 2), button(dialog, 206),
                                         button(dialog, 207), button(dialog, 206)};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(LocationTest, HelpShowsTheDialogsPanelAndLeavesTheFocusWhereItWas)
{
    IHelpWindow help(100, &owner.frame);
    help.addLibraries(IString(ORLM_RUN_DIR) + "/ORLM.HLP");
    LocationDialog dialog(&owner.client, cities.get(), &settings);
    runModally(dialog, [&] {
        // Help is clicked with the focus in the latitude field, so a button that took the focus
        // would be noticed.
        field(dialog, 203)->setFocus();
        click(button(dialog, 208));
        EXPECT_EQ(help.currentPanel(), 200u);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), field(dialog, 203));
        dialog.close();
    });
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(LocationTest, AMinimisedDialogComesBackAndStaysModal)
{
    const Settings before = settings;
    LocationDialog dialog(&owner.client, cities.get(), &settings);
    QWidget* frame = platform::widgetOf(&dialog);
    runModally(dialog, [&] {
        // A line is picked before minimising, so the final check also shows that coming back does
        // not store it.
        clickRow(list(dialog), 2);
        // As the window manager minimises it.
        frame->setWindowState(frame->windowState() | Qt::WindowMinimized);
        // The dialog is restored by way of the event loop, so the test waits for it with a time
        // limit.
        EXPECT_TRUE(apptest::pumpUntil([&] { return !frame->isMinimized(); }, 3000));
        EXPECT_TRUE(dialog.isModal());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(platform::widgetOf(&owner.frame)->isEnabled());
        // Minimising can take the activation away, and Escape has to reach this window.
        QApplication::setActiveWindow(frame);
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(settings.cityName(), before.cityName());
    // The owner is disabled for as long as the dialog is modal and must be usable again
    // afterwards.
    EXPECT_TRUE(platform::widgetOf(&owner.frame)->isEnabled());
}

} // namespace
