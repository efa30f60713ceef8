// The star-parameters dialog through its live controls: the magnitude texts and their conversion, the
// size sliders keeping the dimmest size no larger than the brightest (by keys and by dragging), OK,
// Cancel and Esc.
#include "app/dialogs/star_parameters_dialog.hpp"
#include "dialog_test_support.hpp"
#include "platform/ihelp_window.hpp"
#include "settings/settings.hpp"

#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

using dialogtest::click;
using dialogtest::controlOf;
using dialogtest::key;
using dialogtest::runModally;

constexpr unsigned long magnitudeId = 381;
constexpr unsigned long brightestId = 382;
constexpr unsigned long dimmestId = 383;

class StarParametersTest : public ::testing::Test {
  protected:
    // The magnitude is read as text, just as the user sees it, so the tests cover the conversion
    // from hundredths to one decimal.
    QLineEdit* field(StarParametersDialog& d) const { return controlOf<QLineEdit>(d, magnitudeId); }
    QSlider* slider(StarParametersDialog& d, unsigned long id) const { return controlOf<QSlider>(d, id); }
    // The two arm positions, brightest first.
    std::pair<int, int> arms(StarParametersDialog& d) const
    {
        // Slider positions, not sizes: size s is at position 7 - s, so a larger number means a
        // smaller star. As value() is used, an arm still being dragged counts at its old place.
        return {slider(d, brightestId)->value(), slider(d, dimmestId)->value()};
    }
    // Left (negative) or Right keys on a slider.
    void moveArm(StarParametersDialog& d, unsigned long id, int steps)
    {
        // key() takes no target, so the slider needs the focus first, or the arrow keys would go
        // to another control.
        slider(d, id)->setFocus();
        for (int i = 0; i < std::abs(steps); ++i)
            key(steps > 0 ? Qt::Key_Right : Qt::Key_Left);
    }

    apptest::BoxRecorder boxes;
    dialogtest::OwnerFrame owner;
    Settings settings;
};

TEST_F(StarParametersTest, ListsTheMagnitudesAndShowsTheSettingsWithoutHundredths)
{
    // 655 means magnitude 6.55. The last digit is cut, not rounded, so the field shows 6.5.
    settings.setLimitingMagnitude(655);
    settings.setBrightestStarSize(6);
    settings.setDimmestStarSize(2);
    StarParametersDialog dialog(&owner.client, &settings);
    EXPECT_EQ(dialog.title(), "Orlamber - Set star parameters");
    EXPECT_EQ(field(dialog)->text(), "6.5");
    // Size s at position 7 - s.
    EXPECT_EQ(arms(dialog), std::make_pair(1, 5));
    // Positions run up to 6, which is the smallest size, 7 - 6 = 1.
    EXPECT_EQ(slider(dialog, brightestId)->maximum(), 6);

    // Up from the shown 6.5 steps through the tenths to 7.0, then wraps to 2.0.
    std::vector<QString> seen;
    runModally(dialog, [&] {
        field(dialog)->setFocus();
        for (int i = 0; i < 6; ++i) {
            key(Qt::Key_Up);
            seen.push_back(field(dialog)->text());
        }
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(seen, (std::vector<QString>{"6.6", "6.7", "6.8", "6.9", "7.0", "2.0"}));
    EXPECT_FALSE(dialog.result());
    // Still 655 and not 650: showing the value without its hundredths must not change the setting
    // unless the dialog is confirmed.
    EXPECT_EQ(settings.limitingMagnitude(), 655);
}

// The first fields set up the dialog and the last two are what is expected: changed is the
// dialog's result, storedMagnitude the setting after OK in hundredths.
struct OkCase {
    const char* name;
    int magnitude, brightest, dimmest; // settings as the dialog opens
    int magnitudeSteps;                // Up (positive) or Down keys in the magnitude field
    bool changed;
    int storedMagnitude;
};

void PrintTo(const OkCase& c, std::ostream* os)
{
    *os << c.name;
}

class MagnitudeOnOk : public StarParametersTest, public ::testing::WithParamInterface<OkCase> {};

// OK writes back what the field shows, times 100, and the result is true if that differs from the
// setting the dialog opened with, even when no key was pressed.
TEST_P(MagnitudeOnOk, IsStoredInTenthsWhenAnythingDiffers)
{
    const OkCase& c = GetParam();
    settings.setLimitingMagnitude(c.magnitude);
    settings.setBrightestStarSize(c.brightest);
    settings.setDimmestStarSize(c.dimmest);
    StarParametersDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        field(dialog)->setFocus();
        for (int i = 0; i < std::abs(c.magnitudeSteps); ++i)
            key(c.magnitudeSteps > 0 ? Qt::Key_Up : Qt::Key_Down);
        key(Qt::Key_Return);
    });
    EXPECT_EQ(dialog.result(), c.changed);
    EXPECT_EQ(settings.limitingMagnitude(), c.storedMagnitude);
    // No slider is touched in these cases, so both sizes must come back from the conversion to
    // positions and back unchanged.
    EXPECT_EQ(settings.brightestStarSize(), c.brightest);
    EXPECT_EQ(settings.dimmestStarSize(), c.dimmest);
}

// 655 is shown as 6.5 and stored as 650, which differs, so the result is true with no steps at
// all. From 700 one step up leaves the end of the list and wraps to 2.0, stored as 200. 12345 is
// shown as 7.0, and one step down from there is 6.9, stored as 690.
INSTANTIATE_TEST_SUITE_P(Table, MagnitudeOnOk,
                         ::testing::Values(OkCase{"NothingTouched", 600, 7, 1, 0, false, 600},
                                           OkCase{"HundredthsAreDropped", 655, 7, 1, 0, true, 650},
                                           OkCase{"OneTenthFainter", 600, 5, 3, 1, true, 610},
                                           OkCase{"DownToTheBrightestLimit", 210, 4, 4, -1, true, 200},
                                           OkCase{"SevenWrapsToTwo", 700, 7, 1, 1, true, 200},
                                           // Outside the list: what is shown, the nearest end.
                                           OkCase{"FarAboveTheListStoresSeven", 12345, 7, 1, 0, true, 700},
                                           OkCase{"BelowTheListStoresTwo", 150, 7, 1, 0, true, 200},
                                           OkCase{"NegativeStoresTwo", -250, 7, 1, 0, true, 200},
                                           OkCase{"OneStepFromTheTopEnd", 12345, 7, 1, -1, true, 690}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShownCase {
    int magnitude; // from the profile, times 100
    const char* shown;
    const char* afterUp; // one step up from the shown entry
};

void PrintTo(const ShownCase& c, std::ostream* os)
{
    *os << c.magnitude;
}

class ShownMagnitude : public StarParametersTest, public ::testing::WithParamInterface<ShownCase> {};

// Stepping up once shows that the field really stands on the entry it displays: for 12345 the text
// is 7.0 and the next one is 2.0, the wrap from the last entry.
TEST_P(ShownMagnitude, IsTheNearestEntryOfTheList)
{
    const ShownCase& c = GetParam();
    settings.setLimitingMagnitude(c.magnitude);
    StarParametersDialog dialog(&owner.client, &settings);
    EXPECT_EQ(field(dialog)->text(), c.shown);
    QString stepped;
    runModally(dialog, [&] {
        field(dialog)->setFocus();
        key(Qt::Key_Up);
        stepped = field(dialog)->text();
        key(Qt::Key_Escape);
    });
    EXPECT_EQ(stepped, c.afterUp);
    // Even a value outside the list survives Esc, as the nearest entry is only shown and not
    // written back.
    EXPECT_EQ(settings.limitingMagnitude(), c.magnitude);
}

// 709 loses its hundredths and becomes 7.0, while 710 would be 7.1 and is held at the top end. 199
// would be 1.9 and is raised to 2.0, as are zero and the negative value.
INSTANTIATE_TEST_SUITE_P(Table, ShownMagnitude,
                         ::testing::Values(ShownCase{200, "2.0", "2.1"}, ShownCase{709, "7.0", "2.0"},
                                           ShownCase{710, "7.0", "2.0"}, ShownCase{12345, "7.0", "2.0"},
                                           ShownCase{199, "2.0", "2.1"}, ShownCase{0, "2.0", "2.1"},
                                           ShownCase{-250, "2.0", "2.1"}),
                         [](const auto& info) {
                             // Test names in googletest may not contain a minus sign, so -250
                             // becomes Minus250.
                             const int m = info.param.magnitude;
                             return (m < 0 ? "Minus" : "") + std::to_string(std::abs(m));
                         });

// The sizes go in as settings, while steps and arms are in slider positions, which run the other
// way.
struct SliderCase {
    const char* name;
    int brightest, dimmest; // sizes as the dialog opens
    unsigned long moved;
    int steps; // Right (positive, smaller sizes) or Left keys
    // Expected positions after the keys, the brightest star's first.
    std::pair<int, int> arms;
};

void PrintTo(const SliderCase& c, std::ostream* os)
{
    *os << c.name;
}

class SizeSliders : public StarParametersTest, public ::testing::WithParamInterface<SliderCase> {};

// In positions the rule reads: the brightest arm is never to the right of the dimmest. The arm
// being moved wins and takes the other one along when they would cross.
TEST_P(SizeSliders, KeepTheDimmestSizeNoLargerThanTheBrightest)
{
    const SliderCase& c = GetParam();
    settings.setBrightestStarSize(c.brightest);
    settings.setDimmestStarSize(c.dimmest);
    StarParametersDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        moveArm(dialog, c.moved, c.steps);
        // Checked before Return, so the other arm must have followed at once and not only when the
        // sizes are stored.
        EXPECT_EQ(arms(dialog), c.arms);
        key(Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.result());
    // The same rule turns positions back into sizes: arms at 5 and 6 are stored as sizes 2 and 1.
    EXPECT_EQ(settings.brightestStarSize(), 7 - c.arms.first);
    EXPECT_EQ(settings.dimmestStarSize(), 7 - c.arms.second);
}

// Sizes 4 and 3 are positions 3 and 4; two steps right put the brightest at 5 and pull the dimmest
// from 4 to 5. Sizes 5 and 4 are positions 2 and 3; two steps left put the dimmest at 1 and push
// the brightest there too. With 2 and 2 both start at 5, and three steps right stop at 6, the end
// of the range.
INSTANTIATE_TEST_SUITE_P(
    Table, SizeSliders,
    ::testing::Values(SliderCase{"BrightestSmallerPullsTheDimmestAlong", 4, 3, brightestId, 2, {5, 5}},
                      SliderCase{"DimmestLargerPushesTheBrightestAlong", 5, 4, dimmestId, -2, {1, 1}},
                      SliderCase{"BothMayBeEqual", 5, 3, dimmestId, -2, {2, 2}},
                      SliderCase{"BrightestLargerLeavesTheDimmest", 4, 2, brightestId, -3, {0, 5}},
                      SliderCase{"TheArmStopsAtTheEnd", 2, 2, dimmestId, 3, {5, 6}},
                      SliderCase{"AllTheWayToTheSmallest", 7, 7, brightestId, 6, {6, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// Mouse events on a slider's widget.
void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // The last argument but one holds the buttons still down after the event, which is why a
    // release passes NoButton.
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    // sendEvent() delivers the event before it returns, so the slider's state can be checked on
    // the next line.
    QApplication::sendEvent(widget, &event);
}

TEST_F(StarParametersTest, DraggingAnArmMovesTheOtherOnlyWhenItIsLetGo)
{
    // Sizes 7 and 5 put the arms at 0 and 2, so the drag starts at the left end and has to pass
    // the other arm's position.
    settings.setBrightestStarSize(7);
    settings.setDimmestStarSize(5);
    StarParametersDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        QSlider* brightest = slider(dialog, brightestId);
        // QSlider::initStyleOption() is protected, so the option is filled in by hand. The style
        // needs the range and the position to work out where the handle is.
        QStyleOptionSlider option;
        option.initFrom(brightest);
        option.orientation = Qt::Horizontal;
        option.minimum = brightest->minimum();
        option.maximum = brightest->maximum();
        option.sliderPosition = option.sliderValue = brightest->value();
        option.subControls = QStyle::SC_All;
        const QRect handle = brightest->style()->subControlRect(QStyle::CC_Slider, &option,
                                                                QStyle::SC_SliderHandle, brightest);
        const QRect groove = brightest->style()->subControlRect(QStyle::CC_Slider, &option,
                                                                QStyle::SC_SliderGroove, brightest);
        ASSERT_TRUE(handle.isValid());
        // The press has to land on the handle itself, as a press on the groove would not start a
        // drag of the arm.
        QPoint at = handle.center();
        mouse(brightest, QEvent::MouseButtonPress, at, Qt::LeftButton);
        // Dragged to the far right: the arm follows, the value and the other slider wait.
        for (int step = 0; step < 8; ++step) {
            // Eight moves of an eighth add up to about the groove's width, which takes the arm
            // from position 0 to the end; the slider limits any excess to its maximum.
            at.setX(at.x() + groove.width() / 8);
            mouse(brightest, QEvent::MouseMove, at, Qt::LeftButton);
        }
        // sliderPosition() follows the mouse while value() stays at 0 until the button is
        // released, so the rule between the two sizes is not applied halfway through a drag.
        EXPECT_EQ(brightest->sliderPosition(), 6);
        EXPECT_EQ(arms(dialog), std::make_pair(0, 2));
        mouse(brightest, QEvent::MouseButtonRelease, at, Qt::NoButton);
        // The release sets the value to 6, and only now is the dimmest arm pulled from 2 to 6.
        EXPECT_EQ(arms(dialog), std::make_pair(6, 6));
        key(Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.result());
    EXPECT_EQ(settings.brightestStarSize(), 7);
    EXPECT_EQ(settings.dimmestStarSize(), 5);
}

TEST_F(StarParametersTest, CancelLeavesTheSettingsAlone)
{
    settings.setLimitingMagnitude(500);
    settings.setBrightestStarSize(6);
    settings.setDimmestStarSize(2);
    StarParametersDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        // Both kinds of control are changed before Cancel: the dimmest arm goes from position 5 to
        // 2, still right of the brightest at 1, and the magnitude from 5.0 to 5.1. None of it may
        // reach the settings.
        moveArm(dialog, dimmestId, -3);
        field(dialog)->setFocus();
        key(Qt::Key_Up);
        click(controlOf<QPushButton>(dialog, 2));
    });
    EXPECT_FALSE(dialog.result());
    EXPECT_EQ(settings.limitingMagnitude(), 500);
    EXPECT_EQ(settings.brightestStarSize(), 6);
    EXPECT_EQ(settings.dimmestStarSize(), 2);
}

TEST_F(StarParametersTest, HelpShowsTheDialogsPanel)
{
    // The help window is tied to the owner's frame, not to the dialog, and as the earlier local it
    // outlives the dialog.
    IHelpWindow help(100, &owner.frame);
    help.addLibraries(IString(ORLM_RUN_DIR) + "/ORLM.HLP");
    StarParametersDialog dialog(&owner.client, &settings);
    runModally(dialog, [&] {
        click(controlOf<QPushButton>(dialog, 384));
        // The panel is read inside the modal loop, since Help has to leave the dialog open; Esc
        // then closes it with a false result.
        EXPECT_EQ(help.currentPanel(), 380u);
        key(Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.result());
}

} // namespace
