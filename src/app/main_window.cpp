/*
 * Turns menu, key, scroll-bar and help events into calls on the settings, which hold the view and
 * the options, and on the chart, which draws them. Most input meets in command(): scroll-bar
 * arrows and pages are sent there as the commands of the matching keys, and the pop-up menu's
 * request arrives there too. Dialogs run modally over the chart, and an accepted change is passed
 * on before the repaint. The settings hold pointers to this window's menu and scroll bars from
 * construction until the destructor takes them back.
 */
#include "app/main_window.hpp"

#include "app/command_line.hpp"
#include "app/dialogs/colors_dialog.hpp"
#include "app/dialogs/date_time_dialog.hpp"
#include "app/dialogs/find_object_dialog.hpp"
#include "app/dialogs/location_dialog.hpp"
#include "app/dialogs/print_dialog.hpp"
#include "app/dialogs/product_info_dialog.hpp"
#include "app/dialogs/select_objects_dialog.hpp"
#include "app/dialogs/star_parameters_dialog.hpp"
#include "app/dialogs/time_rates_dialog.hpp"
#include "app/resource_string.hpp"
#include "platform/iexception.hpp"
#include "platform/imessagebox.hpp"
#include "resources/resource_ids.hpp"
#include "settings/settings.hpp"

#include <algorithm>
#include <climits>
#include <new>

// The frame's place before full screen. toggleFullScreen() writes it on the way in and reads it on
// the way out, so it counts only while the full-screen item is checked.
IRectangle savedFrameRect;

namespace {

using namespace resources;

// The status line's window id is the same number as the command that makes command() refresh its
// text.
constexpr unsigned long statusLineId = command::statusLine;

// Menu items whose states the pop-up menu copies, and the other items the window touches.
constexpr unsigned long zoomInItem = command::zoomIn;
constexpr unsigned long zoomOutItem = command::zoomOut;
constexpr unsigned long fullScreenItem = command::fullScreen;
constexpr unsigned long freezeItem = command::freeze;
constexpr unsigned long thawItem = command::thaw;

constexpr unsigned long keysHelpPanel = help_panel::keysHelp;

// The arrow, page and direction keys: the letter each passes to the view state.
struct ViewKey {
    unsigned long command;
    char letter;
    bool tilt; // ViewState::tiltKey, else ViewState::panKey
};

// The letter alone is not enough: 'n' is the nadir with tilt set and north without it. Capitals go
// with the far steps. Each command should appear once, as the search stops at the first match.
constexpr ViewKey viewKeys[] = {
    {command::tiltUp, 'u', true},       {command::tiltDown, 'd', true},    {command::tiltUpFar, 'U', true},
    {command::tiltDownFar, 'D', true},  {command::horizon, 'h', true},     {command::zenith, 'z', true},
    {command::nadir, 'n', true},        {command::panRight, 'r', false},   {command::panLeft, 'l', false},
    {command::panRightFar, 'R', false}, {command::panLeftFar, 'L', false}, {command::north, 'n', false},
    {command::south, 's', false},       {command::east, 'e', false},       {command::west, 'w', false},
};

// Points into the constant table, so the result stays valid; null tells command() to go on to its
// switch.
const ViewKey* viewKeyFor(unsigned long command)
{
    for (const ViewKey& key : viewKeys)
        if (key.command == command)
            return &key;
    return nullptr;
}

// Whether a dialog run by the dispatcher changed something: its result flag; for Find, a chosen object.
template <class Dialog> bool reportsChange(const Dialog& dialog)
{
    return dialog.result();
}

// Being no template, this overload is preferred for the Find dialog, so runDialog() needs no
// special case for it.
bool reportsChange(const FindObjectDialog& dialog)
{
    return dialog.found();
}

// For a dialog whose change the next frame reads from the settings.
constexpr auto nothingToPassOn = [](const auto&) {};

} // namespace

// Cuts the rectangle to the desktop's size, then slides it inside. The cut must come first: once
// the size fits, pulling in the right or top edge can't push the left or bottom edge below 0
// again. On a desktop 1024 wide, a frame from 900 to 1300 moves to 624 to 1024, and one from -50
// to 350 moves to 0 to 400.
IRectangle fitToDesktop(const IRectangle& saved, const ISize& desktop)
{
    // Wide enough that no step overflows, whatever a hand-edited profile holds.
    long long x0 = saved.left();
    // Vertical positions grow upward, so the bottom edge is the smaller value and plays the part
    // of the left edge.
    long long y0 = saved.bottom();
    long long x1 = saved.right();
    long long y1 = saved.top();
    const long long w = desktop.width;
    const long long h = desktop.height;
    // The left edge stays and the right one gives way; the height is likewise cut at the top.
    if (w < x1 - x0)
        x1 = x0 + w;
    if (h < y1 - y0)
        y1 = y0 + h;
    if (x0 < 0) {
        // The far edge is moved first, while x0 still holds the distance to shift.
        x1 -= x0;
        x0 = 0;
    }
    if (y0 < 0) {
        y1 -= y0;
        y0 = 0;
    }
    if (x1 > w) {
        // Again the shift is taken before the edge it is computed from is overwritten.
        x0 += w - x1;
        x1 = w;
    }
    if (y1 > h) {
        y0 += h - y1;
        y1 = h;
    }
    // Within the desktop now; only a rectangle of negative size could still lie beyond int.
    auto narrow = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    return IRectangle(narrow(x0), narrow(y0), narrow(x1), narrow(y1));
}

MainWindow::MainWindow(const IString& title, unsigned long resourceId, const CityList* cities,
                       const StarDatabase* database, Settings* liveSettings)
    : IFrameWindow(title, resourceId, frameStyle), menuBar(resourceId, this),
      horizontalScrollBar(this, IFrameScrollBar::horizontal),
      verticalScrollBar(this, IFrameScrollBar::vertical), statusLine(statusLineId, this, this, IRectangle()),
      chart(FID_CLIENT, this, database, liveSettings), starDatabase(database), cityList(cities),
      settings(liveSettings)
{
    addExtension(&statusLine, aboveClient, fontHeight, thinLine);
    setClient(&chart);
    // May check the full-screen item and move the frame, so it needs the menu bar, and comes after
    // the client and the status line are in place.
    restorePlacement();

    settings->attachHorizontalScrollBar(&horizontalScrollBar);
    settings->attachVerticalScrollBar(&verticalScrollBar);
    settings->attachZoomMenu(&menuBar, zoomInItem, zoomOutItem);

    // Events arrive from here on, when every control the handlers use has been built.
    IScrollHandler::handleEventsFor(this);
    ICommandHandler::handleEventsFor(this);
    IHelpHandler::handleEventsFor(this);
    IMenuHandler::handleEventsFor(this);
}

MainWindow::~MainWindow()
{
    // The view state outlives this window: it must not keep pointers to its controls.
    settings->attachHorizontalScrollBar(nullptr);
    settings->attachVerticalScrollBar(nullptr);
    settings->attachZoomMenu(nullptr, zoomInItem, zoomOutItem);
    // The handlers are this object itself, so they are detached, in reverse order, while the menu
    // bar, scroll bars and chart still exist.
    IMenuHandler::stopHandlingEventsFor(this);
    IHelpHandler::stopHandlingEventsFor(this);
    ICommandHandler::stopHandlingEventsFor(this);
    IScrollHandler::stopHandlingEventsFor(this);
}

// Without a saved rectangle the frame stays where it was created. A saved full-screen rectangle is
// recognised by comparing it with the one toggleFullScreen() would use now, so one saved at
// another desktop size is treated as an ordinary placement.
void MainWindow::restorePlacement()
{
    IRectangle saved;
    if (!settings->windowRect(saved))
        return;

    const ISize desktop = IWindow::desktopWindow()->size();
    const IRectangle fullScreen = frameRectFor(IRectangle(IPoint(0, 0), desktop));
    // Tested before any fitting: the frame around a desktop-sized client can be larger than the
    // desktop, and fitToDesktop() would cut it. Going through the toggle also checks the menu item
    // and records the present placement as the one to return to.
    if (saved == fullScreen) {
        toggleFullScreen();
        return;
    }

    // With noAdjustWindow set, the saved rectangle is used as it stands, even if it lies off the
    // desktop.
    moveSizeTo(noAdjustWindow ? saved : fitToDesktop(saved, desktop));
}

void MainWindow::toggleFullScreen()
{
    // The check mark is the only record of the full-screen state, so it has to change together
    // with the frame's size.
    if (menuBar.isItemChecked(fullScreenItem)) {
        menuBar.uncheckItem(fullScreenItem);
        moveSizeTo(savedFrameRect);
        return;
    }
    menuBar.checkItem(fullScreenItem);
    // Taken before the move below, which would otherwise replace the very placement to be
    // restored.
    savedFrameRect = IRectangle(position(), size());
    moveSizeTo(frameRectFor(IRectangle(IPoint(0, 0), IWindow::desktopWindow()->size())));
}

// Expects the point in this window's coordinates. The menu is built afresh for each request, so
// its states are copied from the menu bar, which holds the current ones. Returns true even when no
// menu could be made, so the request counts as handled.
bool MainWindow::showPopupMenu(const IPoint& point)
{
    // Left to the framework: it goes once it has been dismissed, or with this window.
    auto* popup = new (std::nothrow) IPopUpMenu(mainWindowId, this);
    if (!popup)
        return true;
    // Set before show(), so that the menu already owns itself when it can first be dismissed.
    popup->setAutoDeleteObject();

    // A menu made from the template starts with the template's states.
    if (!menuBar.isItemEnabled(zoomInItem))
        popup->disableItem(zoomInItem);
    if (!menuBar.isItemEnabled(zoomOutItem))
        popup->disableItem(zoomOutItem);
    // An enabled thaw item means that the chart is frozen; exactly one of the two items is meant
    // to be available.
    if (menuBar.isItemEnabled(thawItem)) {
        popup->enableItem(thawItem);
        popup->disableItem(freezeItem);
    }
    if (menuBar.isItemChecked(fullScreenItem))
        popup->checkItem(fullScreenItem);

    popup->show(point);
    return true;
}

// Changes the menu bar alone; a pop-up menu picks the states up when it is next built.
void MainWindow::enableDisableItems(unsigned long enableId, unsigned long disableId)
{
    menuBar.enableItem(enableId);
    menuBar.disableItem(disableId);
}

void MainWindow::updateStatusLine()
{
    IString time;
    chart.timeText(time);
    statusLine.setText(settings->directionText() + resourceString(string_id::localTimeCaption) + time);
}

// Sent, not posted, so command() has finished when this returns. The constant true lets the scroll
// methods report their event as handled in the same statement.
bool MainWindow::sendCommand(unsigned long commandId)
{
    sendEvent(WM_COMMAND, IEventData(commandId), IEventData(0));
    return true;
}

// This and the seven methods after it only translate a scroll step into a key's command, so the
// limits and the decision to repaint stay in command().
bool MainWindow::lineUp(IScrollEvent&)
{
    return sendCommand(command::tiltUp);
}

bool MainWindow::lineDown(IScrollEvent&)
{
    return sendCommand(command::tiltDown);
}

bool MainWindow::pageUp(IScrollEvent&)
{
    return sendCommand(command::tiltUpFar);
}

bool MainWindow::pageDown(IScrollEvent&)
{
    return sendCommand(command::tiltDownFar);
}

bool MainWindow::lineLeft(IScrollEvent&)
{
    return sendCommand(command::panLeft);
}

bool MainWindow::lineRight(IScrollEvent&)
{
    return sendCommand(command::panRight);
}

bool MainWindow::pageLeft(IScrollEvent&)
{
    return sendCommand(command::panLeftFar);
}

bool MainWindow::pageRight(IScrollEvent&)
{
    return sendCommand(command::panRightFar);
}

bool MainWindow::scrollBoxPosition(IScrollEvent& event)
{
    const int position = event.newScrollBoxPosition();
    // Only two scroll bars exist, so any id but the horizontal one means altitude.
    if (event.scrollBarId() == horizontalScrollBar.id())
        settings->scrollAzimuth(position);
    else
        settings->scrollAltitude(position);
    // Repaints at every reported position, unlike the keys, which repaint only when the view has
    // changed.
    chart.refresh();
    return true;
}

bool MainWindow::scrollEnded(IScrollEvent&)
{
    settings->endScroll();
    return true;
}

// Asks before closing. The return value decides what follows: true ends the matter here and the
// window stays open, while false hands the command to the frame's default processing. Other system
// commands get false at once, without a question.
bool MainWindow::systemCommand(ICommandEvent& event)
{
    if (event.commandId() != SC_CLOSE)
        return false;
    IMessageBox box(this);
    const IMessageBox::Response answer =
        box.show(resourceString(string_id::confirmEnd),
                 IMessageBox::okCancelButton | IMessageBox::informationIcon | IMessageBox::moveable);
    if (answer != IMessageBox::ok)
        return true;
    // Done only after the user has agreed, and before the default processing starts to take the
    // window down.
    chart.shutdown();
    // The frame's default processing closes it, which ends the message loop.
    return false;
}

unsigned long MainWindow::keysHelpId(IEvent&)
{
    return keysHelpPanel;
}

bool MainWindow::helpError(IEvent&)
{
    // The help manager's own complaints are not the user's business.
    return true;
}

// Raises a flag in the chart that the posted command lowers again in command(). Input already
// waiting in the queue is handled between the two, while the chart still knows that a menu has
// just closed.
bool MainWindow::menuEnded(IMenuEvent&)
{
    chart.setMenuEnded(1);
    // Posted, so that the press that closed the menu, already queued, is seen first.
    postEvent(WM_COMMAND, IEventData(command::menuEnded), IEventData(0));
    return true;
}

// Runs the save and shows the given message only if it returns normally. An access error gets the
// write-failure message instead; any other exception passes through to the caller.
template <class Save> void MainWindow::saveWithConfirmation(Save save, unsigned long messageId)
{
    IMessageBox box(this);
    try {
        save();
        box.show(resourceString(messageId),
                 IMessageBox::okButton | IMessageBox::informationIcon | IMessageBox::moveable);
    } catch (const IAccessError&) {
        box.show(resourceString(string_id::profileWriteFailed),
                 IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
    }
}

// Builds the dialog with the chart as owner and the given arguments after it, and waits until it
// closes. The arguments are copied, so anything shared must be passed as a pointer. passOn gets
// the dialog while it still exists, and runs before the refresh so that the repaint shows the
// change.
template <class Dialog, class PassOn, class... Arguments>
void MainWindow::runDialog(PassOn passOn, Arguments... arguments)
{
    Dialog dialog(&chart, arguments...);
    dialog.showModally();
    if (reportsChange(dialog)) {
        passOn(dialog);
        chart.refresh();
    }
}

// Returns true for each command it takes, even when nothing changed, and false for unknown ones,
// which are left to further processing. View keys are looked up first and never reach the switch.
bool MainWindow::command(ICommandEvent& event)
{
    if (const ViewKey* key = viewKeyFor(event.commandId())) {
        // At a limit the view does not change and nothing is repainted.
        if (key->tilt ? settings->tiltKey(key->letter) : settings->panKey(key->letter))
            chart.refresh();
        return true;
    }

    switch (event.commandId()) {
    case command::saveLocation:
        saveWithConfirmation([this] { settings->saveLocation(); }, string_id::locationSaved);
        return true;
    case command::savePreferences:
        saveWithConfirmation(
            [this] {
                // The chart holds the font in use, so it is copied into the settings just before
                // they are saved.
                settings->setDisplayFont(chart.font());
                settings->savePreferences();
            },
            string_id::preferencesSaved);
        return true;
    case command::saveWindowPlacement:
        saveWithConfirmation(
            [this] {
                // In full screen this stores the full-screen rectangle, which restorePlacement()
                // recognises at the next start.
                settings->setWindowRect(IRectangle(position(), size()));
                settings->saveWindowRect();
            },
            string_id::windowPlacementSaved);
        return true;

    case command::setLocation:
        runDialog<LocationDialog>([this](const LocationDialog&) { chart.locationChanged(); }, cityList,
                                  settings);
        return true;
    // Doesn't use runDialog(), which would add a second repaint. The dialog is given pointers to
    // the local date and time, so both must outlive it.
    case command::setDateTime: {
        IDate date;
        ITime time;
        int daylightSaving = 0;
        chart.getDateTime(date, time, daylightSaving);
        DateTimeDialog dialog(&chart, &date, &time, settings);
        dialog.showModally();
        // setDateTime repaints the chart itself.
        if (dialog.result())
            chart.setDateTime(date, time, settings->timeZone(), settings->longitude(),
                              settings->daylightSaving());
        return true;
    }
    case command::productInformation: {
        ProductInfoDialog dialog(&chart);
        dialog.showModally();
        return true;
    }

    case command::setStars:
        runDialog<StarParametersDialog>(nothingToPassOn, settings);
        return true;
    case command::setColours:
        runDialog<ColorsDialog>(nothingToPassOn, settings);
        return true;
    case command::selectObjects:
        runDialog<SelectObjectsDialog>(nothingToPassOn, settings);
        return true;
    case command::timeRates:
        // The new update period reaches the timer with the next frame request.
        runDialog<TimeRatesDialog>(
            [this](const TimeRatesDialog&) { chart.setTimeSpeed(settings->timeSpeed()); }, settings);
        return true;
    case command::print: {
        // Print runs the printing-progress dialog inside this one; nothing is read afterwards.
        PrintDialog dialog(&chart, settings);
        dialog.showModally();
        return true;
    }

    // One dialog serves all four searches; the command id passed as its last argument tells it
    // which was chosen. The pointer to the clock copy stays valid because the dialog is modal and
    // is gone before this block ends.
    case command::findConstellation:
    case command::findStar:
    case command::findDeepSky:
    case command::findSolarSystem: {
        // The dialog looks solar-system bodies up at this copy's time when OK is pressed.
        SimulationClock clockCopy = chart.clock();
        runDialog<FindObjectDialog>(
            [this](const FindObjectDialog& dialog) {
                chart.centreOn(dialog.rightAscension(), dialog.declination());
            },
            settings, starDatabase, &clockCopy, event.commandId());
        return true;
    }

    case command::setFont:
        chart.chooseFont();
        return true;
    case command::zoomIn:
        // The two factors are reciprocal, so zooming in and then out returns to the same scale,
        // apart from rounding and limits. A false result means there is nothing to repaint.
        if (settings->zoomBy(1.5))
            refresh();
        return true;
    case command::zoomOut:
        if (settings->zoomBy(0.6666666666666666))
            refresh();
        return true;
    case command::fullScreen:
        toggleFullScreen();
        return true;
    case command::freeze:
        chart.freeze();
        // These item states are also what showPopupMenu() reads to tell whether the chart is
        // frozen.
        enableDisableItems(thawItem, freezeItem);
        return true;
    case command::thaw:
        chart.thaw();
        enableDisableItems(freezeItem, thawItem);
        return true;
    case command::statusLine:
        updateStatusLine();
        return true;
    case command::usingHelp:
        // Null when no help window belongs to this frame; the command is then taken without
        // effect.
        if (IHelpWindow* help = IHelpWindow::helpWindow(this))
            help->show(IHelpWindow::usingHelp);
        return true;

    case command::cancelRubberBand:
        chart.cancelRubberBand();
        return true;
    case command::previousView:
        chart.previousView();
        return true;
    case command::previousZoom:
        chart.previousZoom();
        return true;
    case command::ignoredKey:
        // The shifted arrow and page keys are taken so that nothing acts on them.
        return true;
    // Only the pointer travels in the event, so the request must still exist when this runs.
    case command::startPrintJob:
        // Posted by the printing-progress dialog with its request while the print dialogs are open.
        chart.startPrint(event.parameter2().asPointer<PrintRequest>());
        return true;
    case command::popUpMenu: {
        // The second parameter packs x and y in chart coordinates. They are mapped to the frame's,
        // because the frame, not the chart, owns the menu.
        const IPoint inChart(event.parameter2().number1(), event.parameter2().number2());
        return showPopupMenu(IWindow::mapPoint(inChart, chart.handle(), handle()));
    }
    case command::menuEnded:
        chart.setMenuEnded(0);
        return true;
    default:
        return false;
    }
}
