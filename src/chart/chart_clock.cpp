/*
 * Connects the chart window to its clocks and its font choice. Setting the time, moving the site,
 * changing the rate and stopping or starting all act on liveClock, while the time text is taken
 * from frameClock. Only setDateTime asks for a repaint itself.
 */
#include "chart/chart_window.hpp"
#include "chart/time_text.hpp"

#include "platform/ifont_dialog.hpp"
#include "platform/iresource.hpp"
#include "resources/resource_ids.hpp"

namespace {
constexpr unsigned long fontDialogTitle = resources::string_id::fontDialogTitle;
}

void ChartWindow::getDateTime(IDate& date, ITime& time, int& daylightSaving)
{
    liveClock.localDateTime(date, time, daylightSaving);
}

void ChartWindow::setDateTime(IDate date, ITime time, double zone, double siteLongitude, int daylightSaving)
{
    liveClock.set(date, time, zone, siteLongitude, daylightSaving);
    refresh();
}

void ChartWindow::freeze()
{
    // The timer goes off before the clock stops, and thaw reverses the order, so between these two
    // the timer is enabled only while the clock runs.
    timerHandler.disable();
    liveClock.stop();
}

void ChartWindow::thaw()
{
    liveClock.start();
    timerHandler.enable();
}

void ChartWindow::locationChanged()
{
    liveClock.moveSite(liveSettings->timeZone(), liveSettings->longitude(), liveSettings->daylightSaving());
}

void ChartWindow::setTimeSpeed(int rate)
{
    liveClock.setRate(rate);
}

void ChartWindow::timeText(IString& text)
{
    IDate date;
    ITime time;
    int daylightSaving = 0;
    // Read from the frame's clock, so the text gives the time of the frame and not that of the
    // running clock.
    frameClock.localDateTime(date, time, daylightSaving);
    text = chart::timeText(date, time,
                           liveSettings->twentyFourHour() ? chart::HourStyle::twentyFourHour
                                                          : chart::HourStyle::twelveHour,
                           chart::LeadingZero::drop);
}

void ChartWindow::chooseFont()
{
    IFontDialog::Settings settings(font());
    settings.setTitle(IResourceLibrary().loadString(fontDialogTitle));
    IFontDialog dialog(IWindow::desktopWindow(), this, settings);
    // Cancelling the dialog leaves the window's font as it was.
    if (dialog.pressedOK())
        setFont(settings.font());
}
