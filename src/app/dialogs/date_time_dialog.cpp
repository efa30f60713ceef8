/*
 * Edits the caller's date and time and two settings flags through a set of controls. The
 * constructor fills the controls and then attaches the handlers, which find the dialog from the
 * event and pass arrows, the 24-hour box and commands on to its methods. Edits stay in the
 * controls until ok() checks and stores them, or setToComputerClock() stores the computer's clock
 * instead; Cancel stores nothing. The month is held as a name, so code that needs its number
 * compares the shown text with the month names.
 */
#include "app/dialogs/date_time_dialog.hpp"

#include "app/resource_string.hpp"
#include "platform/imessagebox.hpp"
#include "platform/ititle.hpp"
#include "resources/resource_ids.hpp"
#include "settings/settings.hpp"

#include <algorithm>

namespace {

using namespace resources;

constexpr int firstYear = 1900;
constexpr int lastYear = 2099;
constexpr int february = 2;

// Null when the event's window is not this dialog; the handlers then answer false and leave the
// event alone.
DateTimeDialog* dialogOf(IEvent& event)
{
    return dynamic_cast<DateTimeDialog*>(event.window());
}

} // namespace

DateTimeDialog::DateTimeDialog(IWindow* owner, IDate* dateValue, ITime* timeValue, Settings* liveSettings)
    : CenteredDialog(window::dateTimeDialog, owner), date(dateValue), time(timeValue), settings(liveSettings)
{
    ITitle(this, resourceString(string_id::productName), resourceString(string_id::dateTimeTitle));

    monthSpin = std::make_unique<KeyForwardingSpinButton>(date_time_control::month, this);
    daySpin = std::make_unique<KeyForwardingSpinButton>(date_time_control::day, this);
    yearSpin = std::make_unique<KeyForwardingSpinButton>(date_time_control::year, this);
    hourSpin = std::make_unique<KeyForwardingSpinButton>(date_time_control::hour, this);
    minuteSpin = std::make_unique<KeyForwardingSpinButton>(date_time_control::minute, this);
    amButton = std::make_unique<IRadioButton>(date_time_control::am, this);
    pmButton = std::make_unique<IRadioButton>(date_time_control::pm, this);
    daylightSavingBox = std::make_unique<ICheckBox>(date_time_control::daylightSaving, this);
    twentyFourHourBox = std::make_unique<ICheckBox>(date_time_control::twentyFourHour, this);

    const IString monthName = IDate::monthName(date->monthOfYear());
    for (int month = 1; month <= 12; ++month)
        monthSpin->addAsLast(IDate::monthName(month));
    monthSpin->refreshText();
    monthSpin->setMaster(*yearSpin);
    monthSpin->setText(monthName);
    monthSpin->setLimit(12);
    // Makes one entry after another current until the text shown is the wanted month, so that the
    // spin button's current entry, and not just its text, is that month.
    ISpinButton::Cursor cursor(*monthSpin);
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
        monthSpin->setCurrent(cursor);
        if (monthSpin->text() == monthName)
            break;
    }

    daySpin->setMaster(*yearSpin);
    // One past every month's last day: the down arrow at 1 wraps to 32, which dayArrow turns into the
    // month's last day.
    daySpin->setRange(IRange(1, 32));
    daySpin->setLimit(2);
    daySpin->setCurrent(date->dayOfMonth());

    yearSpin->setRange(IRange(firstYear, lastYear));
    yearSpin->setLimit(4);
    // A year outside the range is shown as the nearest end, 1850 as 1900, and OK then stores the
    // year shown.
    yearSpin->setCurrent(std::clamp(date->year(), firstYear, lastYear));

    int hour = time->hours();
    if (settings->twentyFourHour()) {
        twentyFourHourBox->select();
        amButton->disable();
        pmButton->disable();
        hourSpin->setMaster(*minuteSpin);
        hourSpin->setRange(IRange(0, 23));
        hourSpin->setLimit(2);
        hourSpin->setCurrent(hour);
    } else {
        // Splits the 24-hour value into a half of the day and an hour from 1 to 12: 0 becomes 12
        // AM, 12 becomes 12 PM and 15 becomes 3 PM.
        if (hour >= 12) {
            pmButton->select();
            hour -= 12;
        } else {
            amButton->select();
        }
        if (hour == 0)
            hour = 12;
        hourSpin->setMaster(*minuteSpin);
        hourSpin->setRange(IRange(1, 12));
        hourSpin->setLimit(2);
        hourSpin->setCurrent(hour);
    }
    if (settings->daylightSaving())
        daylightSavingBox->select();

    minuteSpin->setRange(IRange(0, 59));
    minuteSpin->setLimit(2);
    minuteSpin->setCurrent(time->minutes());

    // Attached last, so the handlers take no part in filling the controls. The hour-mode handler
    // is attached to the check box itself, the other two to the dialog.
    commandHandler.handleEventsFor(this);
    spinHandler.handleEventsFor(this);
    hourModeHandler.handleEventsFor(twentyFourHourBox.get());
}

// Detaches while the check box still exists: the members, controls and handlers alike, are
// destroyed only after this body has run.
DateTimeDialog::~DateTimeDialog()
{
    hourModeHandler.stopHandlingEventsFor(twentyFourHourBox.get());
    commandHandler.stopHandlingEventsFor(this);
    spinHandler.stopHandlingEventsFor(this);
}

// The shown year matters for February: 29 days in 2024, 28 in 2023.
unsigned DateTimeDialog::daysInShownMonth() const
{
    const IString shown = monthSpin->text();
    for (int month = 1; month <= 12; ++month)
        if (shown == IDate::monthName(month))
            return static_cast<unsigned>(IDate::daysInMonth(month, static_cast<int>(yearSpin->value())));
    return 0;
}

// Works on the value the spin button has already moved to. In April, up from 30 arrives as 31,
// which exceeds 30 and becomes 1; down from 1 arrives as 32 and becomes 30.
bool DateTimeDialog::dayArrow(bool up)
{
    const long day = daySpin->value();
    if (up) {
        if (day > static_cast<long>(daysInShownMonth()))
            daySpin->setValue(1);
    } else if (day == daySpin->range().upper) {
        daySpin->setValue(daysInShownMonth());
    }
    return true;
}

// Only ever lowers the day: 31 becomes 30 when the month moves to April, and stays 30 when it
// moves on to May.
bool DateTimeDialog::monthChanged()
{
    const unsigned days = daysInShownMonth();
    if (static_cast<long>(days) < daySpin->value())
        daySpin->setValue(days);
    return true;
}

// Only February changes length with the year, so other months need no check: 29 February 2024
// becomes 28 when the year moves to 2025.
bool DateTimeDialog::yearChanged()
{
    if (monthSpin->text() == IDate::monthName(february) && daySpin->value() > 28)
        daySpin->setValue(daysInShownMonth());
    return true;
}

// Taking 12 as 0 before adding the afternoon's 12 hours makes both twelves come out right: 12 AM
// gives 0, 12 PM gives 12, and 3 PM gives 15.
void DateTimeDialog::toTwentyFourHour()
{
    amButton->disable();
    pmButton->disable();
    long hour = hourSpin->value();
    if (hour == 12)
        hour = 0;
    if (pmButton->isSelected()) {
        pmButton->deselect();
        hour += 12;
    } else {
        amButton->deselect();
    }
    // The range changes before the value, because an hour such as 15 or 0 lies outside the old
    // range of 1 to 12.
    hourSpin->setRange(IRange(0, 23));
    hourSpin->setCurrent(hour);
}

// The reverse of toTwentyFourHour: 0 gives 12 AM, 12 gives 12 PM, 15 gives 3 PM. The half of the
// day has to be taken from the hour before it is reduced.
void DateTimeDialog::toTwelveHour()
{
    amButton->enable();
    pmButton->enable();
    long hour = hourSpin->value();
    if (hour > 11) {
        hour -= 12;
        pmButton->select();
    } else {
        amButton->select();
    }
    if (hour == 0)
        hour = 12;
    hourSpin->setRange(IRange(1, 12));
    hourSpin->setCurrent(hour);
}

void DateTimeDialog::ok()
{
    // December is what remains when none of the first eleven names matches.
    int month = 12;
    const IString shown = monthSpin->text();
    for (int m = 1; m <= 11; ++m)
        if (shown == IDate::monthName(m)) {
            month = m;
            break;
        }
    const int year = static_cast<int>(yearSpin->value());
    const int day = static_cast<int>(daySpin->value());
    // The date is checked before anything is stored, so a rejected one, such as 30 February,
    // leaves date, time and both flags untouched. The dialog closes in either case, and result()
    // tells the caller which it was.
    if (IDate::isValid(month, day, year)) {
        *date = IDate(month, day, year);
        settings->setDaylightSaving(daylightSavingBox->isSelected());
        // Must come before the hour is converted: the test below reads this flag back to learn
        // whether the hour spin shows 1 to 12 or 0 to 23.
        settings->setTwentyFourHour(twentyFourHourBox->isSelected());
        int hour = static_cast<int>(hourSpin->value());
        if (!settings->twentyFourHour()) {
            // The same mapping as in toTwentyFourHour, so 12 AM is stored as hour 0 and 12 PM as
            // hour 12.
            if (hour == 12)
                hour = 0;
            if (pmButton->isSelected())
                hour += 12;
        }
        *time = ITime(hour, static_cast<int>(minuteSpin->value()), 0);
        result_ = 1;
    } else {
        IMessageBox(this).show(resourceString(string_id::invalidInput),
                               IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
        result_ = 0;
    }
    close();
}

// Ignores the date and time shown in the controls, but still takes both flags from their check
// boxes.
void DateTimeDialog::setToComputerClock()
{
    // Date, time, date: when the day changed between the readings, the time is read again on the new day.
    IDate today = IDate::today();
    ITime now = ITime::now();
    const IDate after = IDate::today();
    // Without this, a date read just before midnight paired with a time read just after it would
    // be almost a whole day behind.
    if (after != today) {
        today = after;
        now = ITime::now();
    }
    *date = today;
    *time = now;
    settings->setDaylightSaving(daylightSavingBox->isSelected());
    settings->setTwentyFourHour(twentyFourHourBox->isSelected());
    result_ = 1;
    close();
}

bool DateTimeCommandHandler::command(ICommandEvent& event)
{
    DateTimeDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    switch (event.commandId()) {
    case command::ok:
        dialog->ok();
        return true;
    case date_time_control::computerClock:
        dialog->setToComputerClock();
        return true;
    case command::cancel:
        dialog->result_ = 0;
        dialog->close();
        return true;
    default:
        return false;
    }
}

bool DateSpinHandler::arrowUp(IControlEvent& event)
{
    return spinArrow(event, true);
}

bool DateSpinHandler::arrowDown(IControlEvent& event)
{
    return spinArrow(event, false);
}

// Tells the spin buttons apart by window handle. The direction matters for the day alone; month
// and year only need the day brought back into the month.
bool DateSpinHandler::spinArrow(IControlEvent& event, bool up)
{
    DateTimeDialog* dialog = dialogOf(event);
    if (!dialog)
        return false;
    const IWindowHandle moved = event.controlHandle();
    if (moved == dialog->daySpin->handle())
        return dialog->dayArrow(up);
    if (moved == dialog->monthSpin->handle())
        return dialog->monthChanged();
    if (moved == dialog->yearSpin->handle())
        return dialog->yearChanged();
    // Hour and minute wrap within their ranges and carry nothing.
    return false;
}

bool HourModeHandler::selected(IControlEvent& event)
{
    DateTimeDialog* dialog = dialogOf(event);
    if (!dialog || event.controlId() != date_time_control::twentyFourHour)
        return false;
    // The box already shows its new state here. Only the hour controls are converted now; the
    // settings flag waits until the dialog stores its values.
    if (dialog->twentyFourHourBox->isSelected())
        dialog->toTwentyFourHour();
    else
        dialog->toTwelveHour();
    return true;
}
