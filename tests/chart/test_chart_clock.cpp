// The chart's clock commands, its date and time text and the font dialog.
#include "chart_test_support.hpp"

#include "chart/time_text.hpp"
#include "platform/ifont_dialog.hpp"
#include "platform/local_clock.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using charttest::ChartFixture;
using charttest::PaintThread;
using charttest::pumpUntil;

// Days are Julian day numbers, the form that IDate is built from and that julianDate() returns, so
// adding 1 gives the next calendar day.
constexpr long march5th2024 = 2460375;
constexpr long december21st2026 = 2461396;

struct TimeTextCase {
    const char* name;
    long day;
    ITime time;
    const char* twelveHour; // the status line's form
    const char* printed;    // the printed page keeps the leading zero
    const char* twentyFour;
};

// The cases sit at the edges of the twelve-hour form. 21:05 becomes 9:05 or 09:05 depending on the
// leading zero, hour 0 reads as 12 AM, and 12:59:59 stays 12:59 PM because seconds are cut off,
// not rounded up to 1:00.
const TimeTextCase timeTextCases[] = {
    {"Evening", march5th2024, ITime(21, 5), "2024/03/05 9:05 PM", "2024/03/05 09:05 PM", "2024/03/05 21:05"},
    {"Morning", march5th2024, ITime(10, 30), "2024/03/05 10:30 AM", "2024/03/05 10:30 AM",
     "2024/03/05 10:30"},
    {"Midnight", december21st2026, ITime(0, 0), "2026/12/21 12:00 AM", "2026/12/21 12:00 AM",
     "2026/12/21 00:00"},
    {"Noon", december21st2026, ITime(12, 59, 59), "2026/12/21 12:59 PM", "2026/12/21 12:59 PM",
     "2026/12/21 12:59"},
};

class ChartTimeText : public ::testing::TestWithParam<TimeTextCase> {};

TEST_P(ChartTimeText, ShowsDateThenTimeInEitherHourStyle)
{
    const TimeTextCase& c = GetParam();
    const IDate date(c.day);
    using chart::HourStyle;
    using chart::LeadingZero;
    EXPECT_EQ(chart::timeText(date, c.time, HourStyle::twelveHour, LeadingZero::drop), c.twelveHour);
    EXPECT_EQ(chart::timeText(date, c.time, HourStyle::twelveHour, LeadingZero::keep), c.printed);
    // Dropping the leading zero has no effect in this style: midnight is still expected as 00:00.
    EXPECT_EQ(chart::timeText(date, c.time, HourStyle::twentyFourHour, LeadingZero::drop), c.twentyFour);
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ChartTimeText, ::testing::ValuesIn(timeTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Day and seconds since midnight are compared as one value, so a time carried past midnight cannot
// match on the seconds alone.
struct Shown {
    long day;
    long seconds;
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this through the argument's namespace and prints readable values when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    return out << s.day << " + " << s.seconds << " s";
}

class ChartClock : public ::testing::Test {
  protected:
    ChartClock() { chart = &f.build(ISize(200, 150)); }

    Shown shown()
    {
        IDate date;
        ITime time;
        int dst = -1;
        chart->getDateTime(date, time, dst);
        return {date.julianDate(), time.asSeconds()};
    }

    // Delivers a tick of the update timer as the timer would.
    void tick() { chart->sendEvent(WM_TIMER, ChartTimerHandler::timerId); }

    // The frames drawn once everything queued has been handled (the paint thread is off, so frames are
    // drawn inside the paint messages).
    int framesAfterEvents()
    {
        // Handling one event can queue another, so a single pass may stop short. The number of
        // rounds is fixed because a test that expects no frame has no condition to wait for.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        // This is the running total since the fixture was made, so callers compare it with a count
        // taken earlier.
        return f.commands.statusLineCommands;
    }

    // Declared before the fixture so that the source, set to 21:07, exists when the chart is built
    // and outlives it. The chart is not handed it explicitly.
    platform::TestClockSource computer{march5th2024, 21 * 3600 + 7 * 60};
    ChartFixture f{PaintThread::off};
    ChartWindow* chart = nullptr;
};

TEST_F(ChartClock, StartsAtTheComputersLocalTimeAndRuns)
{
    EXPECT_EQ(shown(), (Shown{march5th2024, 21 * 3600 + 7 * 60}));
    computer.advance(90);
    EXPECT_EQ(shown(), (Shown{march5th2024, 21 * 3600 + 8 * 60 + 30}));
}

TEST_F(ChartClock, FreezeHoldsTheTimeAndSkipsTicksThawContinuesFromThere)
{
    // The first frame, requested during construction, must be counted before the baseline below is
    // taken, or it would look like a repaint caused by the tick.
    ASSERT_TRUE(pumpUntil([&] { return f.commands.statusLineCommands >= 1; }));
    chart->freeze();
    computer.advance(3600);
    EXPECT_EQ(shown(), (Shown{march5th2024, 21 * 3600 + 7 * 60}));

    int frames = f.commands.statusLineCommands;
    tick();
    EXPECT_EQ(framesAfterEvents(), frames) << "a frozen chart is not repainted by its timer";

    // Setting the time while frozen repaints at that instant, and the time stays frozen.
    chart->setDateTime(IDate(march5th2024), ITime(3, 0), f.settings.timeZone(), f.settings.longitude(), 0);
    EXPECT_GT(framesAfterEvents(), frames);
    IString text;
    chart->timeText(text);
    EXPECT_EQ(text, "2024/03/05 3:00 AM");
    computer.advance(600);
    EXPECT_EQ(shown(), (Shown{march5th2024, 3 * 3600}));

    chart->thaw();
    computer.advance(60);
    // The computer's clock has moved on 3600 + 600 + 60 seconds to 22:18, but only the 60 seconds
    // after the thaw count, which gives 3:01.
    EXPECT_EQ(shown(), (Shown{march5th2024, 3 * 3600 + 60})) << "no jump to the present";
    frames = f.commands.statusLineCommands;
    tick();
    EXPECT_GT(framesAfterEvents(), frames) << "ticks repaint again";
}

TEST_F(ChartClock, RateSiteAndCopiesGoThroughTheLiveClock)
{
    // Taken before the rate and the time zone change, so that neither should reach it.
    SimulationClock copy = chart->clock();

    chart->setTimeSpeed(60);
    computer.advance(60);
    // 60 computer seconds at rate 60 are 3600 chart seconds, from 21:07 to 22:07.
    EXPECT_EQ(shown(), (Shown{march5th2024, 22 * 3600 + 7 * 60}));

    // A site two zones further east: the same instant shows two hours later.
    f.settings.setTimeZone("-5:00");
    chart->locationChanged();
    // 22:07 plus two hours is 24:07, which is 0:07 on the following day.
    EXPECT_EQ(shown(), (Shown{march5th2024 + 1, 7 * 60})) << "carried into the next day";

    IDate date;
    ITime time;
    int dst = 0;
    copy.localDateTime(date, time, dst);
    // The same 60 computer seconds at the normal rate and in the old zone give 21:08.
    EXPECT_EQ(time.asSeconds(), 21 * 3600 + 8 * 60) << "the copy runs on by itself at its own rate";
}

TEST_F(ChartClock, TimeTextFollowsTheTwentyFourHourSetting)
{
    ASSERT_TRUE(pumpUntil([&] { return f.commands.statusLineCommands >= 1; }));
    IString text;
    chart->timeText(text);
    EXPECT_EQ(text, "2024/03/05 9:07 PM");
    // The text follows the setting on the next call, with no refresh or other notice to the chart
    // in between.
    f.settings.setTwentyFourHour(true);
    chart->timeText(text);
    EXPECT_EQ(text, "2024/03/05 21:07");
}

class ChartFont : public ChartClock {
  protected:
    // The hook is static and captures the test's locals and members, so it must be cleared before
    // a later test can open a dialog.
    ~ChartFont() override { IFontDialog::setTestHook({}); }
    std::vector<IFontDialog::Record> dialogs;
};

TEST_F(ChartFont, CancelledDialogChangesNothing)
{
    const IFont before = chart->font();
    // An empty optional stands for the user cancelling. The record is kept so that the title,
    // owner and initial font can be checked afterwards.
    IFontDialog::setTestHook([&](const IFontDialog::Record& record) -> std::optional<IFont> {
        dialogs.push_back(record);
        return std::nullopt;
    });
    chart->chooseFont();
    // An assertion that ends the test, because the lines below index the first record.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, "Orlamber - Set font");
    EXPECT_EQ(dialogs[0].owner, chart);
    EXPECT_EQ(dialogs[0].font, before);
    EXPECT_EQ(chart->font(), before);
}

TEST_F(ChartFont, ChosenFontBecomesTheChartsFontAtOnceButNotTheSettings)
{
    const IFont chosen = IFont("DejaVu Serif", 14).setItalic();
    const IFont settingsFont = f.settings.displayFont();
    IFontDialog::setTestHook([&](const IFontDialog::Record&) -> std::optional<IFont> { return chosen; });
    chart->chooseFont();
    EXPECT_EQ(chart->font().name(), chosen.name());
    EXPECT_EQ(chart->font().pointSize(), 14);
    EXPECT_TRUE(chart->font().isItalic());
    // The choice stays with the chart: the settings' display font must still equal the copy taken
    // before the dialog.
    EXPECT_EQ(f.settings.displayFont(), settingsFont);
}

} // namespace
