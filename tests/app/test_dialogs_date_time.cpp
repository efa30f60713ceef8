// The date/time dialog through its live controls: the day corrections of the date spin group, the 12- and
// 24-hour forms, OK, Set to computer date/time and the invalid-date box.
#include "app/dialogs/date_time_dialog.hpp"
#include "dialog_test_support.hpp"
#include "platform/ihelp_window.hpp"
#include "platform/local_clock.hpp"
#include "settings/settings.hpp"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

using dialogtest::click;
using dialogtest::controlOf;
using dialogtest::key;
using dialogtest::runModally;

// Opens the dialog on a date and time kept in the fixture, drives its fields inside the modal loop
// and checks both what is shown and what is written back. The dialog receives the addresses of
// those two members and of the settings, so after a result of 1 they hold the user's choice, and
// after 0 they hold what they held before. Four of the tests are run over tables of cases. The
// hour form must be set before open(), since the dialog builds its first display from the
// settings.
constexpr unsigned long monthId = 311;
constexpr unsigned long dayId = 312;
constexpr unsigned long yearId = 313;
constexpr unsigned long hourId = 314;
constexpr unsigned long minuteId = 315;

class DateTimeTest : public ::testing::Test {
  protected:
    // Gives the tests a common starting point. Those that click box 318 or 319 once and expect the
    // flag to be on, without clearing it themselves, rely on it being off after this.
    void SetUp() override { settings.load(); }

    std::unique_ptr<DateTimeDialog> open(const IDate& d, const ITime& t)
    {
        // The dialog is given pointers to these members, not to the arguments, so a second open()
        // overwrites the values an earlier dialog was given.
        date = d;
        time = t;
        return std::make_unique<DateTimeDialog>(&owner.client, &date, &time, &settings);
    }

    QLineEdit* field(DateTimeDialog& d, unsigned long id) const { return controlOf<QLineEdit>(d, id); }
    QString shown(DateTimeDialog& d, unsigned long id) const { return field(d, id)->text(); }
    QString shownDate(DateTimeDialog& d) const
    {
        return shown(d, monthId) + " " + shown(d, dayId) + " " + shown(d, yearId);
    }
    QString shownTime(DateTimeDialog& d) const
    {
        // The text joins what the controls show, for example "8:09 PM" or "0:07 disabled". A radio
        // button that stayed checked while disabled would add its suffix too, so the expected
        // 24-hour texts also require that neither is checked.
        auto* am = controlOf<QRadioButton>(d, 316);
        auto* pm = controlOf<QRadioButton>(d, 317);
        return shown(d, hourId) + ":" + shown(d, minuteId) + (am->isChecked() ? " AM" : "") +
               (pm->isChecked() ? " PM" : "") + (am->isEnabled() ? "" : " disabled");
    }
    // The Up or Down key in a spin field, as the user types it there.
    void spin(DateTimeDialog& d, unsigned long id, bool up, int times = 1)
    {
        field(d, id)->setFocus();
        for (int i = 0; i < times; ++i)
            key(up ? Qt::Key_Up : Qt::Key_Down);
    }

    apptest::BoxRecorder boxes;
    dialogtest::OwnerFrame owner;
    Settings settings;
    IDate date;
    ITime time;
};

struct Step {
    unsigned long spin;
    bool up;
};

struct DayCase {
    const char* name;
    int month, day, year;
    // One expected date per step; no steps means the dialog is merely opened and left with Esc.
    std::vector<Step> steps;
    std::vector<const char*> shownAfterEach; // "Month day year"
};

void PrintTo(const DayCase& c, std::ostream* os)
{
    *os << c.name;
}

class DayCorrections : public DateTimeTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DayCorrections, KeepTheDayInsideTheShownMonth)
{
    const DayCase& c = GetParam();
    auto dialog = open(IDate(c.month, c.day, c.year), ITime(10, 0));
    std::vector<QString> seen;
    runModally(*dialog, [&] {
        for (const Step& step : c.steps) {
            spin(*dialog, step.spin, step.up);
            seen.push_back(shownDate(*dialog));
        }
        key(Qt::Key_Escape);
    });
    ASSERT_EQ(seen.size(), c.shownAfterEach.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], c.shownAfterEach[i]) << "after step " << i;
    EXPECT_EQ(dialog->result(), 0);
}

// A corrected day replaces the old one and is not remembered: 31 January goes to 28 February and
// then 28 March, and 29 February 2024 stays on the 28th after a year up and down. The day wraps
// within its month without changing the month, December wraps to January without changing the
// year, and the year wraps between 2099 and 1900.
INSTANTIATE_TEST_SUITE_P(
    Table, DayCorrections,
    ::testing::Values(
        DayCase{"JanuaryThe31stToFebruaryAndMarch",
                1,
                31,
                2023,
                {{monthId, true}, {monthId, true}},
                {"February 28 2023", "March 28 2023"}},
        DayCase{"JanuaryThe31stToALeapFebruary", 1, 31, 2024, {{monthId, true}}, {"February 29 2024"}},
        DayCase{"LeapDayToANonLeapYearAndBack",
                2,
                29,
                2024,
                {{yearId, true}, {yearId, false}},
                {"February 28 2025", "February 28 2024"}},
        DayCase{"LeapDay2000Down", 2, 29, 2000, {{yearId, false}}, {"February 28 1999"}},
        DayCase{"February28thKeepsItsDay", 2, 28, 2023, {{yearId, true}}, {"February 28 2024"}},
        DayCase{"AprilThe30thUp", 4, 30, 2026, {{dayId, true}}, {"April 1 2026"}},
        DayCase{"AprilThe1stDown", 4, 1, 2026, {{dayId, false}}, {"April 30 2026"}},
        DayCase{"DayDownWithoutCorrection", 4, 15, 2026, {{dayId, false}}, {"April 14 2026"}},
        DayCase{"YearWrapsUp", 6, 10, 2099, {{yearId, true}}, {"June 10 1900"}},
        DayCase{"YearWrapsDown", 6, 10, 1900, {{yearId, false}}, {"June 10 2099"}},
        DayCase{"DecemberUpIsJanuaryOfTheSameYear", 12, 5, 2026, {{monthId, true}}, {"January 5 2026"}},
        DayCase{"AYearBefore1900IsShownAs1900", 3, 7, 1850, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DateTimeTest, AYearOutsideTheRangeIsShownAtItsLimit)
{
    auto early = open(IDate(3, 7, 1850), ITime(10, 0));
    EXPECT_EQ(shownDate(*early), "March 7 1900");
    // The first dialog goes before the second open() changes the date it points to.
    early.reset();
    auto late = open(IDate(3, 7, 2150), ITime(10, 0));
    EXPECT_EQ(shownDate(*late), "March 7 2099");
}

TEST_F(DateTimeTest, TheYearsArrowsSpinTheFieldOfTheirGroupWithTheFocus)
{
    auto dialog = open(IDate(1, 31, 2023), ITime(10, 0));
    QToolButton* up = nullptr;
    // The arrows are child buttons of the year field, and the month field has none; the search
    // picks the one pointing up.
    for (QToolButton* arrow : dialogtest::widgetOf(*dialog, yearId)->findChildren<QToolButton*>())
        if (arrow->arrowType() == Qt::UpArrow)
            up = arrow;
    ASSERT_NE(up, nullptr);
    EXPECT_TRUE(dialogtest::widgetOf(*dialog, monthId)->findChildren<QToolButton*>().isEmpty());
    runModally(*dialog, [&] {
        // The same button acts on whichever field has the focus: first the month, 31 January to 28
        // February, then the year, 2023 to 2024.
        field(*dialog, monthId)->setFocus();
        click(up);
        EXPECT_EQ(shownDate(*dialog), "February 28 2023");
        field(*dialog, yearId)->setFocus();
        click(up);
        EXPECT_EQ(shownDate(*dialog), "February 28 2024");
        key(Qt::Key_Return);
    });
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(date, IDate(2, 28, 2024));
}

struct HourCase {
    const char* name;
    bool twentyFourHour;
    int hours, minutes;
    const char* shown;
};

void PrintTo(const HourCase& c, std::ostream* os)
{
    *os << c.name;
}

class HourForms : public DateTimeTest, public ::testing::WithParamInterface<HourCase> {};

TEST_P(HourForms, ShowTheTimeOfDay)
{
    const HourCase& c = GetParam();
    settings.setTwentyFourHour(c.twentyFourHour);
    auto dialog = open(IDate(5, 5, 2026), ITime(c.hours, c.minutes));
    EXPECT_EQ(shownTime(*dialog), c.shown);
    EXPECT_EQ(controlOf<QCheckBox>(*dialog, 318)->isChecked(), c.twentyFourHour);
}

// The 12-hour form shows 0 and 12 both as 12, told apart by AM and PM, and takes 12 off later
// hours: 23:59 becomes 11:59 PM. Minutes have two digits in both forms, hours no leading zero.
INSTANTIATE_TEST_SUITE_P(Table, HourForms,
                         ::testing::Values(HourCase{"HalfPastMidnight", false, 0, 30, "12:30 AM"},
                                           HourCase{"FivePastNoon", false, 12, 5, "12:05 PM"},
                                           HourCase{"LastMinute", false, 23, 59, "11:59 PM"},
                                           HourCase{"Morning", false, 9, 0, "9:00 AM"},
                                           HourCase{"Midnight24", true, 0, 7, "0:07 disabled"},
                                           HourCase{"Evening24", true, 21, 45, "21:45 disabled"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwitchCase {
    const char* name;
    bool twentyFourHour;
    int hours;
    std::vector<const char*> shownAfterEachClick;
};

void PrintTo(const SwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

class HourFormSwitch : public DateTimeTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(HourFormSwitch, KeepsTheTimeOfDayAndLeavesTheSettingsAlone)
{
    const SwitchCase& c = GetParam();
    settings.setTwentyFourHour(c.twentyFourHour);
    auto dialog = open(IDate(5, 5, 2026), ITime(c.hours, 10));
    std::vector<QString> seen;
    runModally(*dialog, [&] {
        for (std::size_t i = 0; i < c.shownAfterEachClick.size(); ++i) {
            click(controlOf<QCheckBox>(*dialog, 318));
            seen.push_back(shownTime(*dialog));
        }
        click(controlOf<QPushButton>(*dialog, 2));
    });
    ASSERT_EQ(seen.size(), c.shownAfterEachClick.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], c.shownAfterEachClick[i]);
    EXPECT_EQ(dialog->result(), 0);
    // The dialog was left with Cancel, so the form chosen inside it must not reach the settings.
    EXPECT_EQ(settings.twentyFourHour(), c.twentyFourHour);
}

// 12 and 0 are the hours where plainly adding or taking off 12 goes wrong: noon must stay 12 in
// both forms, while midnight's 0 becomes 12 AM. An ordinary evening hour such as 20 loses 12 and
// gives 8 PM.
INSTANTIATE_TEST_SUITE_P(
    Table, HourFormSwitch,
    ::testing::Values(SwitchCase{"NoonThereAndBack", false, 12, {"12:10 disabled", "12:10 PM"}},
                      SwitchCase{"MidnightTo12Hours", true, 0, {"12:10 AM"}},
                      SwitchCase{"EveningThereAndBack", false, 20, {"20:10 disabled", "8:10 PM"}},
                      SwitchCase{"MorningTo24", false, 7, {"7:10 disabled"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OkCase {
    const char* name;
    int hours, minutes, seconds;
    bool pickPm; // click PM before OK (else AM)
    int expectedHours;
};

void PrintTo(const OkCase& c, std::ostream* os)
{
    *os << c.name;
}

class OkIn12Hours : public DateTimeTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(OkIn12Hours, GivesTheHourOfTheDayAndDropsTheSeconds)
{
    const OkCase& c = GetParam();
    settings.setTwentyFourHour(false);
    auto dialog = open(IDate(5, 5, 2026), ITime(c.hours, c.minutes, c.seconds));
    runModally(*dialog, [&] {
        click(controlOf<QRadioButton>(*dialog, c.pickPm ? 317 : 316));
        click(controlOf<QCheckBox>(*dialog, 319));
        click(controlOf<QPushButton>(*dialog, 1));
    });
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(time, ITime(c.expectedHours, c.minutes, 0));
    EXPECT_EQ(date, IDate(5, 5, 2026));
    EXPECT_TRUE(settings.daylightSaving());
    EXPECT_FALSE(settings.twentyFourHour());
}

// The result is the shown hour, plus 12 for PM, with 12 itself counted as 0: 12 AM gives 0, 12 PM
// gives 0 + 12, and 3 PM gives 15.
INSTANTIATE_TEST_SUITE_P(Table, OkIn12Hours,
                         ::testing::Values(OkCase{"TwelveAmIsMidnight", 0, 15, 40, false, 0},
                                           OkCase{"TwelvePmIsNoon", 12, 15, 40, true, 12},
                                           OkCase{"PmAddsTwelve", 3, 59, 59, true, 15},
                                           OkCase{"AmTakesTwelveOff", 15, 1, 1, false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DateTimeTest, OkIn24HoursWritesTheFlagAndTheHour)
{
    auto dialog = open(IDate(5, 5, 2026), ITime(18, 20, 35));
    runModally(*dialog, [&] {
        click(controlOf<QCheckBox>(*dialog, 318));
        spin(*dialog, hourId, true);
        // From minute 20, twenty steps down reach 0 and the twenty-first wraps to 59. The hour
        // stays at 19, as nothing is borrowed from it.
        spin(*dialog, minuteId, false, 21);
        EXPECT_EQ(shownTime(*dialog), "19:59 disabled");
        key(Qt::Key_Enter);
    });
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(time, ITime(19, 59, 0));
    EXPECT_TRUE(settings.twentyFourHour());
}

TEST_F(DateTimeTest, SpinFieldsPassTabAndEnterToTheDialog)
{
    auto dialog = open(IDate(5, 5, 2026), ITime(8, 9));
    std::vector<QWidget*> visited;
    runModally(*dialog, [&] {
        field(*dialog, dayId)->setFocus();
        key(Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
        key(Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
        // Two steps back from the hour return to the day, so Tab and Backtab cross between the
        // date fields and the time fields in both directions.
        key(Qt::Key_Backtab);
        key(Qt::Key_Backtab);
        visited.push_back(QApplication::focusWidget());
        key(Qt::Key_Return);
    });
    const std::vector<QWidget*> expected{field(*dialog, yearId), field(*dialog, hourId),
                                         field(*dialog, dayId)};
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(time, ITime(8, 9, 0));
}

TEST_F(DateTimeTest, TheMinuteIsShownWithTwoDigits)
{
    auto dialog = open(IDate(5, 5, 2026), ITime(8, 9));
    EXPECT_EQ(shown(*dialog, minuteId), "09");
    EXPECT_EQ(shown(*dialog, hourId), "8");
}

TEST_F(DateTimeTest, SetToComputerDateTimeReadsOneConsistentPairAcrossMidnight)
{
    const long day = IDate(12, 31, 2026).julianDate();
    platform::TestClockSource clock(day, 86399);
    int readings = 0;
    // The day changes between the first date and the first time reading.
    clock.setAfterReading([&] {
        // Just the first reading moves the clock, from 23:59:59 to 00:00:01 of the next day. A
        // dialog that paired the old date with the new time would be a day behind.
        if (++readings == 1)
            clock.advance(2);
    });
    settings.setTwentyFourHour(false);
    auto dialog = open(IDate(5, 5, 2026), ITime(8, 9));
    readings = 0;
    runModally(*dialog, [&] {
        // The count starts again once the dialog is up, so the advance falls on the first reading
        // made from the clicks onwards.
        readings = 0;
        click(controlOf<QCheckBox>(*dialog, 318));
        click(controlOf<QPushButton>(*dialog, 321));
    });
    // readings is destroyed before clock, so the hook that refers to it is removed first.
    clock.setAfterReading({});
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(date, IDate(day + 1));
    EXPECT_EQ(time, ITime(1));
    EXPECT_TRUE(settings.twentyFourHour());
}

TEST_F(DateTimeTest, SetToComputerDateTimeKeepsTheSeconds)
{
    // The second argument is seconds since midnight, here 45296 for 12:34:56.
    platform::TestClockSource clock(IDate(7, 4, 2026).julianDate(), 12 * 3600 + 34 * 60 + 56);
    auto dialog = open(IDate(5, 5, 2026), ITime(8, 9));
    runModally(*dialog, [&] { click(controlOf<QPushButton>(*dialog, 321)); });
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(date, IDate(7, 4, 2026));
    // OK sets the seconds to 0, while this button passes them on as read.
    EXPECT_EQ(time, ITime(12, 34, 56));
}

TEST_F(DateTimeTest, AnInvalidDateIsReportedAndNothingIsWritten)
{
    settings.setDaylightSaving(false);
    // 29 February 2104 is shown as 29 February 2099, which does not exist.
    auto dialog = open(IDate(2, 29, 2104), ITime(8, 9));
    // Opening limits the year to 2099 but leaves the day alone; the day is corrected when a field
    // is spun, which does not happen here.
    EXPECT_EQ(shownDate(*dialog), "February 29 2099");
    runModally(*dialog, [&] {
        // Changing the daylight saving flag first shows that a refused date holds back the
        // settings as well.
        click(controlOf<QCheckBox>(*dialog, 319));
        key(Qt::Key_Return);
    });
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Oops!  Something screwed Up!");
    EXPECT_EQ(boxes.boxes[0].title, "Orlamber - Set local date/time");
    EXPECT_EQ(boxes.boxes[0].style, IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(date, IDate(2, 29, 2104));
    EXPECT_FALSE(settings.daylightSaving());
}

TEST_F(DateTimeTest, ArrowsSelectTheRadioButtonsOfTheirGroup)
{
    settings.setTwentyFourHour(false);
    auto dialog = open(IDate(5, 5, 2026), ITime(8, 9));
    runModally(*dialog, [&] {
        // Left and Right both move to the other button and check it, without a click or Space, and
        // the hour is left as it was.
        controlOf<QRadioButton>(*dialog, 316)->setFocus();
        key(Qt::Key_Right);
        EXPECT_EQ(shownTime(*dialog), "8:09 PM");
        key(Qt::Key_Left);
        EXPECT_EQ(shownTime(*dialog), "8:09 AM");
        key(Qt::Key_Return);
    });
    EXPECT_EQ(time, ITime(8, 9, 0));
}

TEST_F(DateTimeTest, HelpShowsTheDialogsPanel)
{
    IHelpWindow help(100, &owner.frame);
    help.addLibraries(IString(ORLM_RUN_DIR) + "/ORLM.HLP");
    auto dialog = open(IDate(5, 5, 2026), ITime(8, 9));
    runModally(*dialog, [&] {
        click(controlOf<QPushButton>(*dialog, 320));
        // Help leaves the dialog open, so Esc is still needed to end the modal loop with result 0.
        EXPECT_EQ(help.currentPanel(), 310u);
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(dialog->result(), 0);
}

} // namespace
