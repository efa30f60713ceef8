/*
 * Turns a dialog template into control windows and then works from the slots that
 * buildDialogControls stores in the dialog's DialogState. Lookups by id or window, radio button
 * groups and the arrow keys search those slots, so they find nothing before the controls are
 * built. A control reports through notifyDialog, which reads back from a flag in the same state
 * whether a handler took the message. Enter and Esc in handleDialogKey end in a button click or a
 * command sent to the dialog.
 */
#include "platform/qt/dialog.hpp"

#include "platform/icontrol.hpp"
#include "platform/icontrol_event.hpp"
#include "platform/ievent.hpp"
#include "platform/qt/window_core.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    // At least one pel each, as a font that reports 0 would collapse the controls to nothing.
    characterWidth_ = std::max(1, metrics.averageCharWidth());
    characterHeight_ = std::max(1, metrics.height());
}

int DialogUnits::toPelsX(int units) const
{
    // Adding half the divisor rounds to the nearest pel: with a character width of 7, 5 units give
    // (35 + 2) / 4 = 9. Negative results truncate towards zero, so -1 unit gives -5 / 4 = -1.
    return (units * characterWidth_ + 2) / 4;
}

int DialogUnits::toPelsY(int units) const
{
    return (units * characterHeight_ + 4) / 8;
}

IRectangle DialogUnits::toPels(int x, int y, int width, int height) const
{
    // With a character width of 7, a control at x 1 of width 1 spans pels 2 to 4 and its neighbour
    // at x 2 spans 4 to 5: equal widths in units may differ by a pel.
    return IRectangle(toPelsX(x), toPelsY(y), toPelsX(x + width), toPelsY(y + height));
}

QFont templateFont(const char* presentationFont, const QFont& dialogFont)
{
    if (!presentationFont)
        return dialogFont;
    // The first dot separates size from face: in "10.Helv" atoi stops at the dot and gives 10.
    // Without a dot the whole text is the face and the size stays as the new font has it; nothing
    // is taken over from dialogFont.
    const char* dot = std::strchr(presentationFont, '.');
    const int points = dot ? std::atoi(presentationFont) : 0;
    const QString face = QString::fromLatin1(dot ? dot + 1 : presentationFont);
    QFont font = face.contains(QLatin1String("Monospaced")) || face.contains(QLatin1String("Courier"))
                     ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                     : QFont(face);
    if (points > 0)
        font.setPointSize(points);
    return font;
}

Qt::FocusPolicy focusPolicyFor(const resources::DialogControl& control)
{
    const bool tabStop = control.style & resources::tabStop;
    // A tab stop without pointer focus still takes the focus from Tab, so a click on it leaves the
    // focus where it was.
    if (control.style & resources::noPointerFocus)
        return tabStop ? Qt::TabFocus : Qt::NoFocus;
    return tabStop ? Qt::StrongFocus : Qt::ClickFocus;
}

namespace {

// A control's window while no object wraps it.
class TemplateControl : public IControl {
  public:
    TemplateControl(std::unique_ptr<WindowCore> core, unsigned long id, IWindow* dialog)
        : IControl(std::move(core), id, dialog, dialog)
    {
    }
};

std::unique_ptr<WindowCore> makeTemplateControl(IWindow* dialog, const resources::DialogControl& control,
                                                const IRectangle& rectangle)
{
    using resources::ControlClass;
    switch (control.controlClass) {
    case ControlClass::staticText:
    case ControlClass::staticIcon:
    case ControlClass::groupBox:
    case ControlClass::bitmap:
    case ControlClass::filledRectangle:
        return makeTemplateStatic(dialog, control, rectangle);
    case ControlClass::pushButton:
        return makeTemplatePushButton(dialog, control, rectangle);
    case ControlClass::entryField:
        return makeTemplateEntryField(dialog, control, rectangle);
    case ControlClass::listBox:
        return makeTemplateListBox(dialog, control, rectangle);
    case ControlClass::checkBox:
        return makeTemplateCheckBox(dialog, control, rectangle);
    case ControlClass::radioButton:
        return makeTemplateRadioButton(dialog, control, rectangle);
    case ControlClass::spinButton:
        return makeTemplateSpinButton(dialog, control, rectangle);
    case ControlClass::slider:
        return makeTemplateSlider(dialog, control, rectangle);
    }
    // Reached for a class that no case covers; buildDialogControls then makes no slot for the
    // control.
    return nullptr;
}

bool isButton(resources::ControlClass c)
{
    return c == resources::ControlClass::pushButton || c == resources::ControlClass::checkBox ||
           c == resources::ControlClass::radioButton;
}

} // namespace

std::unique_ptr<IWindow> makeControlHolder(std::unique_ptr<WindowCore> core, unsigned long id,
                                           IWindow* dialog)
{
    return std::make_unique<TemplateControl>(std::move(core), id, dialog);
}

void buildDialogControls(IFrameWindow* dialog)
{
    DialogState* state = dialogStateOf(dialog);
    QWidget* frame = widgetOf(dialog);
    if (!state || !frame || !state->dialogTemplate)
        return;
    const DialogUnits units(frame->font());
    int group = -1;
    for (const resources::DialogControl& control : state->dialogTemplate->controls) {
        // The first control opens group 0 even without the group style: flags no, no, yes, no give
        // groups 0, 0, 1, 1. Counting comes before the skip below, so a control that could not be
        // made still starts its group.
        if (group < 0 || (control.style & resources::group))
            ++group;
        const IRectangle rectangle = units.toPels(control.x, control.y, control.width, control.height);
        std::unique_ptr<WindowCore> core = makeTemplateControl(dialog, control, rectangle);
        if (!core)
            continue;
        // Fetched now because the core is moved into the holder below.
        QWidget* widget = core->widget();
        if (control.style & resources::disabled)
            widget->setEnabled(false);
        // An explicitly hidden child stays hidden when Qt shows its parent.
        if (!(control.style & resources::visible))
            widget->hide();
        // The slot points into the template, which must therefore outlive it. Moving the slot into
        // the vector leaves the holder's window at its address, so `window` stays valid.
        DialogControlSlot slot{&control, group, makeControlHolder(std::move(core), control.id, dialog)};
        slot.window = slot.holder.get();
        state->controls.push_back(std::move(slot));
        // If several buttons carry the style, the last one wins, since each call takes the default
        // from the one before.
        if (control.controlClass == resources::ControlClass::pushButton &&
            (control.style & resources::defaultButton))
            setDefaultButton(dialog, qobject_cast<QPushButton*>(widget));
    }
}

IWindow* dialogControl(const IWindow* dialog, unsigned long id)
{
    DialogState* state = dialogStateOf(dialog);
    if (!state)
        return nullptr;
    // The first match in template order wins for a repeated id; unnamedControl finds nothing, even
    // though controls may carry it.
    for (DialogControlSlot& slot : state->controls)
        if (slot.control->id == id && id != resources::unnamedControl)
            return slot.window;
    return nullptr;
}

// The result points into the vector of slots, so it holds only until slots are added or removed.
DialogControlSlot* slotOf(const IWindow* control)
{
    DialogState* state = control ? dialogStateOf(control->owner()) : nullptr;
    if (!state)
        return nullptr;
    for (DialogControlSlot& slot : state->controls)
        if (slot.window == control)
            return &slot;
    return nullptr;
}

bool notifyDialog(IWindow* control, unsigned long code)
{
    IWindow* dialog = control ? control->owner() : nullptr;
    DialogState* state = dialogStateOf(dialog);
    if (!dialog || !state)
        return false;
    // Id and code are cut to 16 bits each to share the first parameter; the control's handle fills
    // the second.
    IEvent event(dialog, WM_CONTROL,
                 IEventData(static_cast<std::uint16_t>(control->id()), static_cast<std::uint16_t>(code)),
                 IEventData(control->handle().asUnsigned()));
    // Handlers may send control messages of their own meanwhile.
    const bool outer = state->controlMessageUnhandled;
    // Cleared before delivery, so that a flag left by an enclosing notification is not read as the
    // answer to this one.
    state->controlMessageUnhandled = false;
    // A handler may destroy the dialog, and `state` with it. The guarded pointer then turns null,
    // and the function answers that the message was taken without touching the state again.
    const QPointer<QWidget> frame = widgetOf(dialog);
    IControl::deliver(control, event);
    if (!frame)
        return true;
    const bool taken = !state->controlMessageUnhandled;
    state->controlMessageUnhandled = outer;
    return taken;
}

void sendCommand(IWindow* control)
{
    if (IWindow* dialog = control ? control->owner() : nullptr)
        dialog->sendEvent(WM_COMMAND, IEventData(control->id()), IEventData(0));
}

void setDefaultButton(IWindow* dialog, QPushButton* button)
{
    DialogState* state = dialogStateOf(dialog);
    if (!state)
        return;
    // The pointer clears itself when its button is destroyed, so a button already gone is not
    // touched here.
    if (state->defaultButton && state->defaultButton != button)
        state->defaultButton->setDefault(false);
    state->defaultButton = button;
    if (button)
        button->setDefault(true);
}

std::vector<IWindow*> groupRadioButtons(const IWindow* control)
{
    std::vector<IWindow*> result;
    const DialogControlSlot* own = slotOf(control);
    DialogState* state = control ? dialogStateOf(control->owner()) : nullptr;
    if (!own || !state)
        return result;
    // Automatic or not, hidden or disabled, the group's other radio buttons are all returned; a
    // control without a slot gives an empty list.
    for (DialogControlSlot& slot : state->controls)
        if (&slot != own && slot.group == own->group &&
            slot.control->controlClass == resources::ControlClass::radioButton)
            result.push_back(slot.window);
    return result;
}

namespace {

// The arrow keys among the buttons of a group: to the next (or previous) one that can take the focus,
// round the group; an automatic radio button reached so is selected as by a click.
bool moveInGroup(IFrameWindow* dialog, QWidget* focus, bool forward)
{
    DialogState* state = dialogStateOf(dialog);
    IWindow* focused = windowOf(focus);
    const DialogControlSlot* own = focused ? slotOf(focused) : nullptr;
    if (!state || !own || !isButton(own->control->controlClass))
        return false;
    // Members of other classes are kept here and passed over in the loop below, so `own` is always
    // found among them.
    std::vector<DialogControlSlot*> members;
    for (DialogControlSlot& slot : state->controls)
        if (slot.group == own->group)
            members.push_back(&slot);
    const auto at = std::find(members.begin(), members.end(), own) - members.begin();
    const auto n = static_cast<std::ptrdiff_t>(members.size());
    // Steps 1 to n - 1 visit each other member once. The remainder of a negative number is
    // negative in C++, hence the added n: from position 0 of 4 backwards, (-1 % 4 + 4) % 4 = 3.
    for (std::ptrdiff_t step = 1; step < n; ++step) {
        DialogControlSlot* next =
            members[static_cast<std::size_t>(((at + (forward ? step : -step)) % n + n) % n)];
        QWidget* widget = widgetOf(next->window);
        if (!widget || !isButton(next->control->controlClass) || !widget->isEnabled() ||
            !widget->isVisible() || widget->focusPolicy() == Qt::NoFocus)
            continue;
        widget->setFocus(Qt::TabFocusReason);
        // The check for a button already selected avoids a second click and the reports it would
        // cause.
        if (next->control->controlClass == resources::ControlClass::radioButton &&
            (next->control->style & resources::automatic))
            if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->isChecked())
                button->click();
        return true;
    }
    // With no other button to go to, the key still counts as taken and the focus stays.
    return true;
}

} // namespace

bool handleDialogKey(IFrameWindow* dialog, const IEvent& event)
{
    const IKeyboardEvent key(event);
    if (key.isUpTransition() || !key.isVirtual())
        return false;
    QWidget* frame = widgetOf(dialog);
    QWidget* focus = QApplication::focusWidget();
    // Focus in another window is treated as none: Enter then goes to the default button and the
    // arrow keys are not taken.
    if (focus && focus->window() != frame)
        focus = nullptr;
    switch (key.virtualKey()) {
    case IKeyboardEvent::enter:
    case IKeyboardEvent::newLine: {
        auto* button = qobject_cast<QPushButton*>(focus);
        // A focused check box or radio button is no QPushButton, so Enter goes to the default
        // button there too.
        if (!button) {
            DialogState* state = dialogStateOf(dialog);
            button = state ? state->defaultButton.data() : nullptr;
        }
        if (button && button->isEnabled() && button->isVisible())
            button->click();
        // Taken even if there is no button to press, or it is disabled or hidden.
        return true;
    }
    case IKeyboardEvent::esc:
        dialog->sendEvent(WM_COMMAND, IEventData(2), IEventData(0));
        return true;
    case IKeyboardEvent::up:
    case IKeyboardEvent::left:
        return focus && moveInGroup(dialog, focus, false);
    case IKeyboardEvent::down:
    case IKeyboardEvent::right:
        return focus && moveInGroup(dialog, focus, true);
    default:
        return false;
    }
}

} // namespace platform
