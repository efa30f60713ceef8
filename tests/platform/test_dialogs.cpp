// Dialogs of the layer: frames from templates, dialog units, wrapping controls by id, control messages,
// spin buttons, titles and the program's icon.
#include "platform/icontrol_handlers.hpp"
#include "platform/iexception.hpp"
#include "platform/iframe_window.hpp"
#include "platform/ihandler.hpp"
#include "platform/ipush_button.hpp"
#include "platform/ispin_button.hpp"
#include "platform/istatic_text.hpp"
#include "platform/ititle.hpp"
#include "platform/qt/coordinates.hpp"
#include "platform/qt/dialog.hpp"
#include "platform/qt/icon.hpp"
#include "platform/qt/window_core.hpp"
#include "resources/dialog_templates.hpp"
#include "test_support.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Checks that dialogs built from numbered templates are sized and laid out in dialog units, and
// that their controls work through the widgets beneath. A frame made from an IResourceId already
// holds its controls; controlWidget() finds one by id, and a wrapper such as IPushButton attaches
// to that same widget while the wrapper lives. An action on a widget comes back as a command or
// control message to the handlers, whose recorders keep ids and windows for the checks. Further
// tests cover spin buttons, title texts and the program icon.
QWidget* controlWidget(const IWindow& dialog, unsigned long id)
{
    return platform::widgetOf(platform::dialogControl(&dialog, id));
}

TEST(DialogUnits, AreQuartersOfTheAverageWidthAndEighthsOfTheHeight)
{
    QFont font;
    const QFontMetrics metrics(font);
    const platform::DialogUnits units(font);
    EXPECT_EQ(units.toPelsX(4), metrics.averageCharWidth());
    EXPECT_EQ(units.toPelsY(8), metrics.height());
    // Edges are converted one by one: neighbours in dialog units stay neighbours in pels.
    const IRectangle left = units.toPels(10, 20, 33, 17);
    // 10 + 33 = 43 and 20 + 17 = 37, so this rectangle begins at the upper right corner of the
    // other. If widths were converted by themselves, the rounding of 10 and 33 could differ from
    // that of 43 and leave a gap of a pel.
    const IRectangle right = units.toPels(43, 37, 5, 3);
    EXPECT_EQ(left.right(), right.left());
    EXPECT_EQ(left.top(), right.bottom());
}

TEST(DialogTemplate, LaysOutItsControlsFromTheBottomLeftAndKeepsThemThereWhenItGrows)
{
    IFrameWindow dialog(IResourceId(200), IWindow::desktopWindow());
    QWidget* frame = platform::widgetOf(&dialog);
    const platform::DialogUnits units(frame->font());
    EXPECT_EQ(frame->size(), QSize(units.toPelsX(288), units.toPelsY(162)));
    EXPECT_EQ(dialog.title(), "Location");

    QWidget* list = controlWidget(dialog, 201);
    ASSERT_NE(list, nullptr);
    const IRectangle expected = units.toPels(12, 73, 264, 64);
    // The template counts from the bottom left and Qt from the top left, so the frame's height is
    // needed to turn one into the other.
    EXPECT_EQ(list->geometry(), platform::toQtRect(expected, frame->height()));
    EXPECT_EQ(platform::childRect(list), expected);
    // An entry field's border lies around its rectangle.
    EXPECT_EQ(platform::childRect(controlWidget(dialog, 202)).left(), units.toPelsX(46) - 3);

    dialog.show();
    // Qt keeps a child at its distance from the top. For the list to stay at the same height above
    // the bottom, its Qt y has to grow by the 50 pels the frame gains.
    frame->setFixedSize(frame->width() + 40, frame->height() + 50);
    EXPECT_EQ(platform::childRect(list), expected);
    // Taken from the grown size, this ends 30 pels lower than the template's height (+50 - 80) and
    // at its old width, so shrinking below the start is covered too.
    frame->setFixedSize(frame->width() - 40, frame->height() - 80);
    EXPECT_EQ(platform::childRect(list), expected);
}

TEST(DialogTemplate, AMissingTemplateOrControlIsAnInvalidParameter)
{
    EXPECT_THROW(IFrameWindow(IResourceId(4711), IWindow::desktopWindow()), IInvalidParameter);
    IFrameWindow dialog(IResourceId(124), IWindow::desktopWindow());
    EXPECT_THROW(IPushButton(99, &dialog), IInvalidParameter);
    // Static texts and icons have no id to wrap them by.
    EXPECT_THROW(IStaticText(resources::unnamedControl, &dialog), IInvalidParameter);
    IPushButton ok(1, &dialog);
    // ok is still alive here and holds control 1; a second wrapper for it is refused until the
    // first is gone.
    EXPECT_THROW(IPushButton(1, &dialog), IInvalidParameter);
}

class CommandRecorder : public ICommandHandler {
  public:
    std::vector<unsigned long> commands;

  protected:
    bool command(ICommandEvent& event) override
    {
        commands.push_back(event.commandId());
        return true;
    }
};

TEST(DialogTemplate, AControlWorksWithOrWithoutItsWrapperAndCanBeWrappedAgain)
{
    IFrameWindow dialog(IResourceId(124), IWindow::desktopWindow());
    CommandRecorder recorder;
    recorder.handleEventsFor(&dialog);
    auto* button = qobject_cast<QPushButton*>(controlWidget(dialog, 1));
    ASSERT_NE(button, nullptr);
    button->click();
    {
        IPushButton ok(1, &dialog);
        EXPECT_EQ(platform::widgetOf(&ok), button);
        EXPECT_TRUE(ok.isDefault());
        ok.click();
        ok.disable();
        // A disabled button ignores click(), so this adds no entry. The three recorded are the
        // bare widget's click, the first one through ok and the one through again.
        ok.click();
    }
    // The control stays, disabled as it was left.
    EXPECT_EQ(controlWidget(dialog, 1), button);
    EXPECT_FALSE(button->isEnabled());
    IPushButton again(1, &dialog);
    again.enable();
    again.click();
    EXPECT_EQ(recorder.commands, (std::vector<unsigned long>{1, 1, 1}));
    recorder.stopHandlingEventsFor(&dialog);
}

// Records which window each selection message reached first and how the handler saw it.
class SelectionRecorder : public ISelectHandler {
  public:
    explicit SelectionRecorder(bool takes) : takes_(takes) {}
    std::vector<const IWindow*> eventWindows;
    std::vector<unsigned long> controls;

  protected:
    // Keeps the window the event names apart from the control's id, then answers takes_: false
    // lets the message go on to the next handler, true ends it.
    bool selected(IControlEvent& event) override
    {
        eventWindows.push_back(event.window());
        controls.push_back(event.controlId());
        return takes_;
    }

  private:
    bool takes_;
};

TEST(DialogTemplate, ControlMessagesReachTheControlsHandlersFirstWithTheDialogAsTheirWindow)
{
    IFrameWindow dialog(IResourceId(310), IWindow::desktopWindow());
    SelectionRecorder onDialog(true);
    SelectionRecorder onControl(false);
    onDialog.handleEventsFor(&dialog);
    {
        IPushButton unrelated(321, &dialog);
        auto* box = qobject_cast<QCheckBox*>(controlWidget(dialog, 318));
        ASSERT_NE(box, nullptr);
        // A wrapper is a window of its own: handlers attach to it.
        class CheckBox : public IControl {
          public:
            CheckBox(unsigned long id, IWindow* d) : IControl(id, d) {}
        } wrapped(318, &dialog);
        onControl.handleEventsFor(&wrapped);
        box->click();
        EXPECT_TRUE(box->isChecked());
        onControl.stopHandlingEventsFor(&wrapped);
    }
    // One entry in both recorders: the control's handler declined, so the dialog's saw the same
    // click. The event's window is the dialog even for the handler attached to the wrapper.
    EXPECT_EQ(onControl.eventWindows, (std::vector<const IWindow*>{&dialog}));
    EXPECT_EQ(onControl.controls, (std::vector<unsigned long>{318}));
    EXPECT_EQ(onDialog.eventWindows, (std::vector<const IWindow*>{&dialog}));
    onDialog.stopHandlingEventsFor(&dialog);
}

TEST(SpinButton, WrapsPadsAndClamps)
{
    IFrameWindow dialog(IResourceId(310), IWindow::desktopWindow());
    ISpinButton minute(315, &dialog);
    auto* field = controlWidget(dialog, 315)->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    minute.setRange(IRange(0, 59)).setLimit(2).setCurrent(7);
    EXPECT_EQ(field->text(), "07");
    EXPECT_TRUE(field->isReadOnly());
    // Stepping past an end wraps (59 up gives 0, 0 down gives 59), while setting a value beyond it
    // clamps: 75 becomes 59.
    minute.setValue(59).spinUp();
    EXPECT_EQ(minute.value(), 0);
    EXPECT_EQ(minute.text(), "00");
    minute.spinDown();
    EXPECT_EQ(minute.text(), "59");
    minute.setValue(75);
    EXPECT_EQ(minute.value(), 59);
    // A new range pulls the current value in at once: 59 becomes 20, the nearest end.
    minute.setRange(IRange(10, 20));
    EXPECT_EQ(minute.value(), 20);
    EXPECT_EQ(minute.range(), IRange(10, 20));
}

TEST(SpinButton, WalksItsTextItems)
{
    IFrameWindow dialog(IResourceId(310), IWindow::desktopWindow());
    ISpinButton month(311, &dialog);
    for (const char* name : {"one", "two", "three"})
        month.addAsLast(name);
    month.refreshText();
    EXPECT_EQ(month.text(), "one");
    month.setText("three");
    EXPECT_EQ(month.value(), 0) << "the shown text is not the current item";
    ISpinButton::Cursor cursor(month);
    std::vector<IString> seen;
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
        month.setCurrent(cursor);
        seen.push_back(month.text());
    }
    EXPECT_EQ(seen, (std::vector<IString>{"one", "two", "three"}));
    // The loop left the last item current, so up wraps to the first and down wraps back to the
    // last.
    month.spinUp();
    EXPECT_EQ(month.text(), "one");
    month.spinDown();
    EXPECT_EQ(month.text(), "three");
}

TEST(Title, JoinsObjectAndViewText)
{
    IFrameWindow frame("x");
    ITitle title(&frame, "Orlamber", "Set location");
    EXPECT_EQ(frame.title(), "Orlamber - Set location");
    // An empty view text takes the separator with it; no trailing dash stays.
    title.setViewText("");
    EXPECT_EQ(frame.title(), "Orlamber");
    title.setViewText("Set font").setObjectText("Other");
    EXPECT_EQ(title.text(), "Other - Set font");
    EXPECT_EQ(frame.title(), "Other - Set font");
}

TEST(ProgramIcon, IsARoundPictureInTheLogicalColours)
{
    const QImage icon = platform::iconImage(100);
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(31, 31)), 0);
    // pixel() carries alpha in its top byte; the mask drops it before the colours are compared.
    EXPECT_EQ(icon.pixel(16, 12) & 0xFFFFFF, platform::colourRgb(CLR_DARKBLUE));
    EXPECT_TRUE(platform::iconImage(101).isNull());

    IFrameWindow main("Orlamber", 100, IFrameWindow::defaultStyle | IFrameWindow::icon);
    EXPECT_FALSE(platform::widgetOf(&main)->windowIcon().isNull());
}

} // namespace
