#include "app/main_window.hpp"

#include "app/command_line.hpp"
#include "platform/iexception.hpp"
#include "platform/imessagebox.hpp"
#include "platform/iresource.hpp"
#include "settings/settings.hpp"

#include <algorithm>
#include <climits>
#include <new>

IRectangle savedFrameRect;

namespace {

constexpr unsigned long statusLineId = 127;

// Menu items whose states the pop-up menu copies, and the other items the window touches.
constexpr unsigned long zoomInItem = 114;
constexpr unsigned long zoomOutItem = 115;
constexpr unsigned long fullScreenItem = 117;
constexpr unsigned long freezeItem = 120;
constexpr unsigned long thawItem = 121;

constexpr unsigned long keysHelpPanel = 125;

// The arrow, page and direction keys: the letter each passes to the view state.
struct ViewKey {
    unsigned long command;
    char letter;
    bool tilt; // ViewState::tiltKey, else ViewState::panKey
};

constexpr ViewKey viewKeys[] = {
    {142, 'u', true},  {143, 'd', true},  {146, 'U', true},  {147, 'D', true},  {158, 'h', true},
    {159, 'z', true},  {160, 'n', true},  {144, 'r', false}, {145, 'l', false}, {148, 'R', false},
    {149, 'L', false}, {154, 'n', false}, {155, 's', false}, {156, 'e', false}, {157, 'w', false},
};

const ViewKey* viewKeyFor(unsigned long command)
{
    for (const ViewKey& key : viewKeys)
        if (key.command == command)
            return &key;
    return nullptr;
}

IString loadString(unsigned long id)
{
    return IResourceLibrary().loadString(id);
}

} // namespace

IRectangle fitToDesktop(const IRectangle& saved, const ISize& desktop)
{
    // Wide enough that no step overflows, whatever a hand-edited profile holds.
    long long x0 = saved.left();
    long long y0 = saved.bottom();
    long long x1 = saved.right();
    long long y1 = saved.top();
    const long long w = desktop.width;
    const long long h = desktop.height;
    if (w < x1 - x0)
        x1 = x0 + w;
    if (h < y1 - y0)
        y1 = y0 + h;
    if (x0 < 0) {
        x1 -= x0;
        x0 = 0;
    }
    if (y0 < 0) {
        y1 -= y0;
        y0 = 0;
    }
    if (x1 > w) {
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
    restorePlacement();

    settings->attachHorizontalScrollBar(&horizontalScrollBar);
    settings->attachVerticalScrollBar(&verticalScrollBar);
    settings->attachZoomMenu(&menuBar, zoomInItem, zoomOutItem);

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
    IMenuHandler::stopHandlingEventsFor(this);
    IHelpHandler::stopHandlingEventsFor(this);
    ICommandHandler::stopHandlingEventsFor(this);
    IScrollHandler::stopHandlingEventsFor(this);
}

void MainWindow::restorePlacement()
{
    IRectangle saved;
    if (!settings->windowRect(saved))
        return;

    const ISize desktop = IWindow::desktopWindow()->size();
    const IRectangle fullScreen = frameRectFor(IRectangle(IPoint(0, 0), desktop));
    if (saved == fullScreen) {
        toggleFullScreen();
        return;
    }

    moveSizeTo(noAdjustWindow ? saved : fitToDesktop(saved, desktop));
}

void MainWindow::toggleFullScreen()
{
    if (menuBar.isItemChecked(fullScreenItem)) {
        menuBar.uncheckItem(fullScreenItem);
        moveSizeTo(savedFrameRect);
        return;
    }
    menuBar.checkItem(fullScreenItem);
    savedFrameRect = IRectangle(position(), size());
    moveSizeTo(frameRectFor(IRectangle(IPoint(0, 0), IWindow::desktopWindow()->size())));
}

bool MainWindow::showPopupMenu(const IPoint& point)
{
    // Left to the framework: it goes once it has been dismissed, or with this window.
    auto* popup = new (std::nothrow) IPopUpMenu(100, this);
    if (!popup)
        return true;
    popup->setAutoDeleteObject();

    // A menu made from the template starts with the template's states.
    if (!menuBar.isItemEnabled(zoomInItem))
        popup->disableItem(zoomInItem);
    if (!menuBar.isItemEnabled(zoomOutItem))
        popup->disableItem(zoomOutItem);
    if (menuBar.isItemEnabled(thawItem)) {
        popup->enableItem(thawItem);
        popup->disableItem(freezeItem);
    }
    if (menuBar.isItemChecked(fullScreenItem))
        popup->checkItem(fullScreenItem);

    popup->show(point);
    return true;
}

void MainWindow::enableDisableItems(unsigned long enableId, unsigned long disableId)
{
    menuBar.enableItem(enableId);
    menuBar.disableItem(disableId);
}

void MainWindow::updateStatusLine()
{
    IString time;
    chart.timeText(time);
    statusLine.setText(settings->directionText() + loadString(1011) + time);
}

bool MainWindow::sendCommand(unsigned long commandId)
{
    sendEvent(WM_COMMAND, IEventData(commandId), IEventData(0));
    return true;
}

bool MainWindow::lineUp(IScrollEvent&)
{
    return sendCommand(142);
}

bool MainWindow::lineDown(IScrollEvent&)
{
    return sendCommand(143);
}

bool MainWindow::pageUp(IScrollEvent&)
{
    return sendCommand(146);
}

bool MainWindow::pageDown(IScrollEvent&)
{
    return sendCommand(147);
}

bool MainWindow::lineLeft(IScrollEvent&)
{
    return sendCommand(145);
}

bool MainWindow::lineRight(IScrollEvent&)
{
    return sendCommand(144);
}

bool MainWindow::pageLeft(IScrollEvent&)
{
    return sendCommand(149);
}

bool MainWindow::pageRight(IScrollEvent&)
{
    return sendCommand(148);
}

bool MainWindow::scrollBoxPosition(IScrollEvent& event)
{
    const int position = event.newScrollBoxPosition();
    if (event.scrollBarId() == horizontalScrollBar.id())
        settings->scrollAzimuth(position);
    else
        settings->scrollAltitude(position);
    chart.refresh();
    return true;
}

bool MainWindow::scrollEnded(IScrollEvent&)
{
    settings->endScroll();
    return true;
}

bool MainWindow::systemCommand(ICommandEvent& event)
{
    if (event.commandId() != SC_CLOSE)
        return false;
    IMessageBox box(this);
    const IMessageBox::Response answer = box.show(
        loadString(1019), IMessageBox::okCancelButton | IMessageBox::informationIcon | IMessageBox::moveable);
    if (answer != IMessageBox::ok)
        return true;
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

bool MainWindow::menuEnded(IMenuEvent&)
{
    chart.setMenuEnded(1);
    // Posted, so that the press that closed the menu, already queued, is seen first.
    postEvent(WM_COMMAND, IEventData(165), IEventData(0));
    return true;
}

template <class Save> void MainWindow::saveWithConfirmation(Save save, unsigned long messageId)
{
    IMessageBox box(this);
    try {
        save();
        box.show(loadString(messageId),
                 IMessageBox::okButton | IMessageBox::informationIcon | IMessageBox::moveable);
    } catch (const IAccessError&) {
        box.show(loadString(1208), IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
    }
}

bool MainWindow::command(ICommandEvent& event)
{
    if (const ViewKey* key = viewKeyFor(event.commandId())) {
        // At a limit the view does not change and nothing is repainted.
        if (key->tilt ? settings->tiltKey(key->letter) : settings->panKey(key->letter))
            chart.refresh();
        return true;
    }

    switch (event.commandId()) {
    case 102:
        saveWithConfirmation([this] { settings->saveLocation(); }, 1209);
        return true;
    case 103:
        saveWithConfirmation(
            [this] {
                settings->setDisplayFont(chart.font());
                settings->savePreferences();
            },
            1210);
        return true;
    case 104:
        saveWithConfirmation(
            [this] {
                settings->setWindowRect(IRectangle(position(), size()));
                settings->saveWindowRect();
            },
            1211);
        return true;

    // The settings dialogs, product information and Find are wired in with the dialogs themselves.
    case 105:
    case 108:
    case 110:
    case 111:
    case 113:
    case 119:
    case 122:
    case 124:
    case 129:
    case 130:
    case 131:
    case 132:
        return true;

    case 109:
        chart.chooseFont();
        return true;
    case 114:
        if (settings->zoomBy(1.5))
            refresh();
        return true;
    case 115:
        if (settings->zoomBy(0.6666666666666666))
            refresh();
        return true;
    case 117:
        toggleFullScreen();
        return true;
    case 120:
        chart.freeze();
        enableDisableItems(thawItem, freezeItem);
        return true;
    case 121:
        chart.thaw();
        enableDisableItems(freezeItem, thawItem);
        return true;
    case 127:
        updateStatusLine();
        return true;
    case 141:
        if (IHelpWindow* help = IHelpWindow::helpWindow(this))
            help->show(IHelpWindow::usingHelp);
        return true;

    case 150:
        chart.cancelRubberBand();
        return true;
    case 151:
        chart.previousView();
        return true;
    case 152:
        chart.previousZoom();
        return true;
    case 161:
        // The shifted arrow and page keys are taken so that nothing acts on them.
        return true;
    case 162:
        // Sent by the printing dialog, which starts the print job when printing is wired in.
        return true;
    case 164: {
        const IPoint inChart(event.parameter2().number1(), event.parameter2().number2());
        return showPopupMenu(IWindow::mapPoint(inChart, chart.handle(), handle()));
    }
    case 165:
        chart.setMenuEnded(0);
        return true;
    default:
        return false;
    }
}
