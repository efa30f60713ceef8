/*
 * Offers the update period and the time speed as two lists of labels and stores the values behind
 * the chosen ones. Each list comes from a table that pairs a string id with a number. The
 * constructor goes from the number in the settings to a label, and ok() goes back by comparing the
 * text shown with the same labels. Zero serves both as the end of a table and as the "no match"
 * answer, so it can't be offered as a value.
 */
#include "app/dialogs/time_rates_dialog.hpp"

#include "app/dialogs/ok_cancel_command.hpp"
#include "app/resource_string.hpp"
#include "platform/imessagebox.hpp"
#include "platform/ititle.hpp"
#include "resources/resource_ids.hpp"
#include "settings/settings.hpp"

namespace {

using namespace resources;

// A label of the string table and the value it stands for; a value of 0 ends a table.
struct RateEntry {
    // The tables count these up from a first id, so the strings must stand in the string table in
    // the same order as the values.
    unsigned long labelId;
    int value;
};

// Update periods in milliseconds.
constexpr RateEntry updatePeriodTable[] = {
    {string_id::firstUpdatePeriodLabel + 0, 1000},
    {string_id::firstUpdatePeriodLabel + 1, 2000},
    {string_id::firstUpdatePeriodLabel + 2, 4000},
    {string_id::firstUpdatePeriodLabel + 3, 8000},
    {string_id::firstUpdatePeriodLabel + 4, 15000},
    {string_id::firstUpdatePeriodLabel + 5, 30000},
    {string_id::firstUpdatePeriodLabel + 6, 60000},
    {string_id::firstUpdatePeriodLabel + 7, 120000},
    {0, 0},
};

// Time speed factors.
constexpr RateEntry timeRateTable[] = {
    {string_id::firstTimeRateLabel + 0, 1},
    {string_id::firstTimeRateLabel + 1, 10},
    {string_id::firstTimeRateLabel + 2, 60},
    {string_id::firstTimeRateLabel + 3, 1440},
    {string_id::firstTimeRateLabel + 4, 10080},
    {string_id::firstTimeRateLabel + 5, -10080},
    {string_id::firstTimeRateLabel + 6, -1440},
    {string_id::firstTimeRateLabel + 7, -60},
    {string_id::firstTimeRateLabel + 8, -10},
    {string_id::firstTimeRateLabel + 9, -1},
    {0, 0},
};

// Fills the spin button with the table's labels and shows the entry of `current` (the first entry when
// none has that value).
void fill(ISpinButton& spin, const RateEntry* table, int current)
{
    // Stays -1 until a match is found, which also makes the first of several equal values win.
    int preselected = -1;
    // Labels are added in table order, so a table index is also the position in the spin button,
    // as setCurrent() needs.
    for (int i = 0; table[i].value != 0; ++i) {
        spin.addAsLast(resourceString(table[i].labelId));
        if (preselected < 0 && table[i].value == current)
            preselected = i;
    }
    // A period of 5000, for example, matches no entry, so the label for 1000 appears; pressing OK
    // then stores 1000, because it differs from 5000.
    if (preselected < 0)
        preselected = 0;
    // The arrows step on from the entry shown.
    spin.setCurrent(preselected);
    spin.setText(resourceString(table[preselected].labelId));
}

// The value whose label is exactly `text`; 0 when none is.
int valueOf(const IString& text, const RateEntry* table)
{
    // Labels must differ within a table: of two equal ones, only the first could ever be chosen.
    for (int i = 0; table[i].value != 0; ++i)
        if (resourceString(table[i].labelId) == text)
            return table[i].value;
    return 0;
}

} // namespace

TimeRatesDialog::TimeRatesDialog(IWindow* owner, Settings* liveSettings)
    : CenteredDialog(window::timeRatesDialog, owner), settings(liveSettings)
{
    ITitle(this, resourceString(string_id::productName), resourceString(string_id::timeRatesTitle));
    periodSpin = std::make_unique<KeyForwardingSpinButton>(time_rates_control::updatePeriod, this);
    rateSpin = std::make_unique<KeyForwardingSpinButton>(time_rates_control::timeRate, this);
    fill(*periodSpin, updatePeriodTable, settings->updatePeriod());
    fill(*rateSpin, timeRateTable, settings->timeSpeed());
    // Attached once both spin buttons are filled, since ok() reads them.
    commandHandler.handleEventsFor(this);
}

TimeRatesDialog::~TimeRatesDialog()
{
    commandHandler.stopHandlingEventsFor(this);
}

void TimeRatesDialog::ok()
{
    const int period = valueOf(periodSpin->text(), updatePeriodTable);
    const int factor = valueOf(rateSpin->text(), timeRateTable);
    // Both texts must match a label before either setting is written, so an unknown text in one
    // field leaves both settings as they were.
    if (period == 0 || factor == 0) {
        IMessageBox(this).show(resourceString(string_id::invalidInput),
                               IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
        changedFlag = 0;
    } else if (period == settings->updatePeriod() && factor == settings->timeSpeed()) {
        changedFlag = 0;
    } else {
        // Stored before the flag is raised: once result() is true, the main window takes the new
        // speed from the settings, not from this dialog.
        settings->setUpdatePeriod(period);
        settings->setTimeSpeed(factor);
        changedFlag = 1;
    }
    close();
}

bool TimeRatesCommandHandler::command(ICommandEvent& event)
{
    return okOrCancelCommand(event, &TimeRatesDialog::ok, &TimeRatesDialog::changedFlag);
}
