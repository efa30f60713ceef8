/*
 * Shows help panels, read from help files, in a window of their own beside the frame they explain.
 * Requests come from F1, caught by an application-wide event filter, from the frame's help system
 * commands and from links in the text. They are resolved to a panel id through the resource help
 * tables, walking from a window to its owner or parent until one is named, and end in present,
 * which creates the viewer on first use and keeps the history for Back. Failures go to the frame
 * as HM_ERROR messages, which IHelpHandler passes to helpError.
 */
#include "platform/ihelp_window.hpp"

#include "platform/iexception.hpp"
#include "platform/iframe_window.hpp"
#include "platform/qt/help_file.hpp"
#include "platform/qt/menu_model.hpp"
#include "platform/qt/text.hpp"
#include "platform/qt/window_core.hpp"
#include "platform/read_only_file.hpp"
#include "resources/help_table.hpp"
#include "resources/resource_ids.hpp"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

// The resources' menus and keys name these system commands by their values.
static_assert(SC_CLOSE == resources::system_command::close);
static_assert(SC_HELPKEYS == resources::system_command::keysHelp);
static_assert(SC_HELPEXTENDED == resources::system_command::generalHelp);

namespace {

// The help window's own page: how to get about in help.
const char* const usingHelpText = R"(# Using help

The help window shows one topic at a time.

- Click an underlined link to go to the topic it names. **Back** (or Alt+Left, or Backspace) returns
  to the topic you came from.
- Press **F1** in any window for help on that window. With a menu open, F1 gives help on the
  highlighted menu item.
- The Help menu opens the general help of the program and the list of its keys.
- **Esc** or the window's close button puts the help window away; it comes back with the next topic.
)";

// The help windows now alive, in order of creation. The constructor adds to the list and the
// destructor removes from it; F1 and helpWindow search it.
std::vector<IHelpWindow*>& helpWindows()
{
    static std::vector<IHelpWindow*> windows;
    return windows;
}

// One step outwards from a window: its owner if it has one, else its parent. The desktop counts as
// the end, so a walk over this chain stops with null at a top-level window that has no owner.
IWindow* nextInChain(const IWindow* window)
{
    if (!window)
        return nullptr;
    if (window->owner())
        return window->owner();
    IWindow* parent = window->parent();
    return parent == IWindow::desktopWindow() ? nullptr : parent;
}

// How many topics Back can go back through.
constexpr std::size_t historyLength = 100;

} // namespace

namespace platform {

// The window that shows the panels. It is no child of the frame it helps with, so that it stays usable
// while a modal dialog has disabled that frame (F1 in the dialog shows it); it keeps what it had as the
// frame's child window: the frame's icon and the frame as its transient parent.
class HelpViewer : public QWidget {
  public:
    HelpViewer(QWidget* frame, IHelpWindow* help) : QWidget(nullptr, Qt::Window), help_(help), frame_(frame)
    {
        // Putting the help away never ends the program.
        setAttribute(Qt::WA_QuitOnClose, false);
        if (frame)
            setWindowIcon(frame->windowIcon());
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(4, 4, 4, 4);
        backButton = new QPushButton(QStringLiteral("Back"), this);
        // Clicking Back leaves the keyboard focus where it was, so the keys go on scrolling the
        // text.
        backButton->setFocusPolicy(Qt::NoFocus);
        backButton->setToolTip(QStringLiteral("Back to the topic before (Alt+Left, Backspace)"));
        bar->addWidget(backButton);
        bar->addStretch();
        layout->addLayout(bar);
        browser = new QTextBrowser(this);
        // The browser must not follow links by itself: a panel is no document it could load, and
        // the history is kept by IHelpWindow.
        browser->setOpenLinks(false);
        layout->addWidget(browser);
        resize(560, 480);
        // A link such as panel:120 has the path "120" and shows panel 120. A path that is no
        // number becomes 0, and links with another scheme do nothing.
        connect(browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            if (url.scheme() == QLatin1String("panel"))
                help_->show(url.path().toULong());
        });
        connect(backButton, &QPushButton::clicked, this, [this] { help_->back(); });
        for (const QKeySequence& key :
             {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Backspace)}) {
            auto* shortcut = new QShortcut(key, this);
            connect(shortcut, &QShortcut::activated, this, [this] { help_->back(); });
        }
        // Esc just hides the viewer; its page and the history stay for the next time.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(escape, &QShortcut::activated, this, &QWidget::hide);
    }

    QTextBrowser* browser;
    QPushButton* backButton;

    // Beside the frame it helps with, where the screen has room, so that both can be seen.
    void placeBeside(QWidget* frame)
    {
        QScreen* screen = frame ? frame->screen() : QGuiApplication::primaryScreen();
        if (!frame || !screen)
            return;
        const QRect desktop = screen->availableGeometry();
        const QRect outer = frame->frameGeometry();
        // QRect::right() is the last pixel inside, hence the + 1. For a frame ending at 799, x is
        // 800; a viewer 560 wide would end at 1360, so on a desktop from 0 to 1279 it moves back
        // to 1280 - 560 = 720 and overlaps the frame. The outer max keeps the left edge on the
        // desktop when the viewer is wider than it.
        int x = outer.right() + 1;
        if (x + width() > desktop.right() + 1)
            x = std::max(desktop.left(), desktop.right() + 1 - width());
        // The inner max keeps the upper bound from falling below the lower one when the viewer is
        // taller than the desktop; std::clamp requires that order.
        const int y =
            std::clamp(outer.top(), desktop.top(), std::max(desktop.top(), desktop.bottom() + 1 - height()));
        move(x, y);
    }

  protected:
    void showEvent(QShowEvent* event) override
    {
        // Before the window is mapped.
        if (QWindow* window = windowHandle(); window && frame_ && frame_->windowHandle())
            window->setTransientParent(frame_->windowHandle());
        QWidget::showEvent(event);
    }

  private:
    IHelpWindow* help_;
    // Becomes null when the frame's widget is destroyed, which showEvent tests for, as the viewer
    // is not its child and can outlive it.
    QPointer<QWidget> frame_;
};

// F1 anywhere in the program.
class HelpKeyFilter : public QObject {
  public:
    // Takes plain F1 only; the keypad flag is ignored, while Shift, Ctrl or Alt leaves the key to
    // the program. Answering true swallows the key press, so an F1 that finds no help still
    // reaches the widget it was meant for.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        return helpForKey();
    }

    // One filter serves all help windows, since a second would see the same F1 again. It is made
    // by the constructor of IHelpWindow and deleted with the last help window.
    static HelpKeyFilter* instance;

  private:
    static bool helpForKey();
};

HelpKeyFilter* HelpKeyFilter::instance = nullptr;

} // namespace platform

struct IHelpWindow::State {
    unsigned long tableId;
    // A handle, not a pointer: the frame may go before the help window, so each use looks it up
    // afresh and tests the result.
    IWindowHandle frame;
    IString title;
    // Panel texts by id, gathered from all the help files added.
    std::map<unsigned long, IString> panels;
    std::unique_ptr<FrameHandler> handler;
    // Null until the first page is presented; after that the viewer is hidden and shown again
    // rather than rebuilt.
    QPointer<platform::HelpViewer> viewer;
    unsigned long currentPanel = 0;
    // Tells "nothing shown yet" from "the page on using help shown", as currentPanel is 0 in both
    // cases.
    bool pageShown = false;
    // The topics shown before the current one, the latest last (0 is the page on using help).
    std::vector<unsigned long> history;
};

// Serves the help system commands of the associated frame.
class IHelpWindow::FrameHandler : public IHandler {
  public:
    explicit FrameHandler(IHelpWindow* help) : help_(help) {}

  protected:
    // Both help commands count as handled even when no panel is found, since show reports that
    // itself. Others, such as SC_CLOSE, go on to the frame's default processing.
    bool dispatchHandlerEvent(IEvent& event) override
    {
        if (event.eventId() != WM_SYSCOMMAND)
            return false;
        const unsigned long command = event.parameter1().number1();
        if (command == SC_HELPEXTENDED)
            help_->show(general);
        else if (command == SC_HELPKEYS)
            help_->show(keys);
        else
            return false;
        return true;
    }

  private:
    IHelpWindow* help_;
};

// Finds the help for F1 in a fixed order: an open menu first, then the help viewer itself, then
// the active window. Returns false when nothing was done, so that the key goes on.
bool platform::HelpKeyFilter::helpForKey()
{
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        IWindow* owner = IWindow::windowWithHandle(MenuModel::ownerOf(menu));
        IHelpWindow* help = IHelpWindow::helpWindow(owner);
        // helpWindow gives null for a null window, so past this test owner is known to exist.
        if (!help)
            return false;
        // The highlighted item is read while the menu is still open, before the loop below closes
        // it.
        const unsigned long item = MenuModel::itemIdOf(menu->activeAction());
        unsigned long panel = help->itemPanel(owner->id(), item);
        // The menu would keep the keyboard and the pointer from the help window.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // An item without a panel of its own falls back to the help of the window that owns the
        // menu.
        if (panel != 0)
            help->show(panel);
        else
            help->showExtendedHelpFor(owner);
        // True whether or not a panel turned up: the menus are closed by now, so the key has had
        // its effect.
        return true;
    }

    QWidget* active = QApplication::activeWindow();
    for (IHelpWindow* help : helpWindows()) {
        // The viewer is tested first because active can be null too; otherwise a help window that
        // has no viewer yet would match when no window is active.
        if (help->state_->viewer && active == help->state_->viewer) {
            help->show(IHelpWindow::usingHelp);
            return true;
        }
    }
    IWindow* window = IWindow::activeWindow();
    IHelpWindow* help = IHelpWindow::helpWindow(window);
    return help && help->showExtendedHelpFor(window);
}

// The frame may be null: the help window then serves no system commands and its errors go nowhere,
// but it can still show panels.
IHelpWindow::IHelpWindow(unsigned long helpTableId, IFrameWindow* frame) : state_(std::make_unique<State>())
{
    state_->tableId = helpTableId;
    state_->frame = frame ? frame->handle() : IWindowHandle();
    if (frame) {
        state_->handler = std::make_unique<FrameHandler>(this);
        state_->handler->handleEventsFor(frame);
    }
    helpWindows().push_back(this);
    // The filter needs an application object to be installed on. Without one this step is skipped,
    // and a help window created later makes up for it.
    if (!platform::HelpKeyFilter::instance && QCoreApplication::instance()) {
        platform::HelpKeyFilter::instance = new platform::HelpKeyFilter;
        QCoreApplication::instance()->installEventFilter(platform::HelpKeyFilter::instance);
    }
}

// Leaves the list first, so that F1 can no longer find this object. Deleting the filter also takes
// it off the application, as Qt does for a destroyed QObject.
IHelpWindow::~IHelpWindow()
{
    std::erase(helpWindows(), this);
    if (helpWindows().empty() && platform::HelpKeyFilter::instance) {
        delete platform::HelpKeyFilter::instance;
        platform::HelpKeyFilter::instance = nullptr;
    }
    if (state_->handler) {
        if (IWindow* frame = IWindow::windowWithHandle(state_->frame))
            state_->handler->stopHandlingEventsFor(frame);
    }
    // The viewer has no parent widget to delete it, and it calls back into this object, so it must
    // go now. Deleting null does nothing.
    delete state_->viewer.data();
}

// Names are separated by white space, so a name cannot contain any. Files are read in the order
// given, and the first that cannot be opened or read, or holds no panel, throws; the panels of the
// files before it stay loaded.
IHelpWindow& IHelpWindow::addLibraries(const IString& fileNames)
{
    std::istringstream names(fileNames);
    IString name;
    while (names >> name) {
        // A FIFO or a folder of that name is refused without waiting for a writer.
        ReadOnlyFile in(name);
        if (!in.isOpen())
            throw IAccessError("Cannot open help file \"" + name + "\".");
        const std::string bytes = in.readAll();
        if (in.failed())
            throw IAccessError("Cannot read help file \"" + name + "\".");
        std::map<unsigned long, IString> panels = platform::readHelpPanels(bytes);
        if (panels.empty())
            throw IAccessError("Help file \"" + name + "\" holds no panel.");
        // A later file wins: if two files both define panel 10, the text of the second one is
        // kept.
        for (auto& [id, text] : panels)
            state_->panels[id] = std::move(text);
    }
    return *this;
}

IHelpWindow& IHelpWindow::setTitle(const IString& title)
{
    // Kept even without a viewer, as present sets the window title from it each time.
    state_->title = title;
    if (state_->viewer)
        state_->viewer->setWindowTitle(platform::toQString(title));
    return *this;
}

IString IHelpWindow::title() const
{
    return state_->title;
}

IHelpWindow& IHelpWindow::show(HelpType type)
{
    IWindow* frame = IWindow::windowWithHandle(state_->frame);
    switch (type) {
    case general:
        // With the frame gone the search has nowhere to start and answers false.
        if (!showExtendedHelpFor(frame))
            reportError(HMERR_NO_PANEL);
        break;
    case keys: {
        // The frame's handlers choose the keys panel, through IHelpHandler::keysHelpId; 0 stands
        // for none. The value is an unsigned long, so the call below goes to the overload for
        // panel ids.
        const unsigned long panel = frame ? frame->sendEvent(HM_QUERY_KEYS_HELP).asUnsignedLong() : 0;
        if (panel == 0)
            reportError(HMERR_NO_KEYS_HELP);
        else
            show(panel);
        break;
    }
    case usingHelp:
        // Goes straight to present, as this built-in page needs no help file and show(0) would
        // search the loaded panels for it.
        present(0);
        break;
    }
    return *this;
}

// A request that cannot be met is reported to the frame and leaves the viewer and history
// untouched. Having no panels at all is a separate error from an unknown id.
IHelpWindow& IHelpWindow::show(unsigned long panelId)
{
    if (state_->panels.empty()) {
        reportError(HMERR_NO_LIBRARY);
        return *this;
    }
    auto it = state_->panels.find(panelId);
    if (it == state_->panels.end()) {
        reportError(HMERR_NO_PANEL);
        return *this;
    }
    present(panelId);
    return *this;
}

// The entry is removed before it is shown, and forget keeps the page being left out of the
// history. After panels 5, 7 and 9 the history is 5, 7; Back shows 7 and leaves 5. With an empty
// history nothing happens.
IHelpWindow& IHelpWindow::back()
{
    if (!state_->history.empty()) {
        const unsigned long panelId = state_->history.back();
        state_->history.pop_back();
        present(panelId, forget);
    }
    return *this;
}

bool IHelpWindow::canGoBack() const
{
    return !state_->history.empty();
}

// Every page is shown through here. The history must be updated before currentPanel changes, since
// the page to remember is the one being left.
void IHelpWindow::present(unsigned long panelId, Remember remember)
{
    if (!state_->viewer) {
        QWidget* frame = platform::widgetOf(IWindow::windowWithHandle(state_->frame));
        state_->viewer = new platform::HelpViewer(frame, this);
        state_->viewer->placeBeside(frame);
    }
    // Nothing is remembered for the first page or when the same panel is asked for again;
    // otherwise Back would seem to do nothing.
    if (remember == keep && state_->pageShown && state_->currentPanel != panelId) {
        // A full history drops its oldest entry, so it never grows past historyLength.
        if (state_->history.size() == historyLength)
            state_->history.erase(state_->history.begin());
        state_->history.push_back(state_->currentPanel);
    }
    platform::HelpViewer* viewer = state_->viewer;
    viewer->setWindowTitle(platform::toQString(state_->title));
    const auto it = state_->panels.find(panelId);
    // The conditional yields a temporary string, which the reference keeps alive to the end of the
    // function.
    const IString& markdown =
        panelId == 0 || it == state_->panels.end() ? IString(usingHelpText) : it->second;
    platform::setHelpDocument(*viewer->browser->document(), markdown);
    // Every topic opens at its top.
    viewer->browser->moveCursor(QTextCursor::Start);
    viewer->browser->verticalScrollBar()->setValue(0);
    state_->currentPanel = panelId;
    state_->pageShown = true;
    // Set after the history has changed, so the button matches what Back can do now.
    viewer->backButton->setEnabled(!state_->history.empty());
    // The viewer may be hidden or covered by other windows, so it is shown, raised and activated
    // each time.
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

// The result is 0 both while the viewer is hidden and while it shows the page on using help;
// isShowing tells these apart.
unsigned long IHelpWindow::currentPanel() const
{
    return isShowing() ? state_->currentPanel : 0;
}

bool IHelpWindow::isShowing() const
{
    return state_->viewer && state_->viewer->isVisible();
}

IString IHelpWindow::panelText(unsigned long panelId) const
{
    auto it = state_->panels.find(panelId);
    return it == state_->panels.end() ? IString() : it->second;
}

// The nearest window wins: all help windows are compared with one window before the walk moves
// outwards, so a dialog with its own help is found before its owner's. Null gives null.
IHelpWindow* IHelpWindow::helpWindow(const IWindow* window)
{
    for (const IWindow* w = window; w; w = nextInChain(w)) {
        for (IHelpWindow* help : helpWindows())
            if (help->state_->frame == w->handle())
                return help;
    }
    return nullptr;
}

bool IHelpWindow::helpRequested(const IWindow* window)
{
    IHelpWindow* help = helpWindow(window);
    return help && help->showExtendedHelpFor(window);
}

// Returns 0 when the table has no entry for the window, which callers take as no panel.
unsigned long IHelpWindow::extendedHelpPanel(unsigned long windowId) const
{
    for (const resources::HelpWindowEntry& entry : resources::helpTable(state_->tableId))
        if (entry.windowId == windowId)
            return entry.extendedHelpPanel;
    return 0;
}

unsigned long IHelpWindow::itemPanel(unsigned long windowId, unsigned long itemId) const
{
    for (const resources::HelpWindowEntry& entry : resources::helpTable(state_->tableId)) {
        if (entry.windowId != windowId)
            continue;
        for (const resources::HelpItemEntry& item : resources::helpSubtable(entry.subtableId))
            if (item.itemId == itemId)
                return item.panel;
        // The first entry for the window decides: when its subtable lacks the item, later entries
        // are not searched.
        return 0;
    }
    return 0;
}

// True means the table named a panel, not that it was shown: if no loaded file holds that id, show
// reports the error and the walk still ends here.
bool IHelpWindow::showExtendedHelpFor(const IWindow* window)
{
    // A window the table does not name (the chart, a control) takes the help of the window it belongs to.
    for (const IWindow* w = window; w; w = nextInChain(w)) {
        if (const unsigned long panel = extendedHelpPanel(w->id())) {
            show(panel);
            return true;
        }
    }
    return false;
}

// Sends the error code as the first parameter of HM_ERROR; without a frame it is dropped.
void IHelpWindow::reportError(HelpError error)
{
    if (IWindow* frame = IWindow::windowWithHandle(state_->frame))
        frame->sendEvent(HM_ERROR, IEventData(static_cast<unsigned long>(error)));
}

// --- IHelpHandler ---

IHelpHandler::~IHelpHandler() = default;

// The keys query is always answered, even with 0, so an IHelpHandler asked earlier hides the ones
// attached before it. An error goes on to them when helpError answers false.
bool IHelpHandler::dispatchHandlerEvent(IEvent& event)
{
    switch (event.eventId()) {
    case HM_QUERY_KEYS_HELP:
        event.setResult(IEventData(keysHelpId(event)));
        return true;
    case HM_ERROR:
        return helpError(event);
    default:
        return false;
    }
}

// The default 0 means there is no keys panel, which makes show(keys) report HMERR_NO_KEYS_HELP.
unsigned long IHelpHandler::keysHelpId(IEvent&)
{
    return 0;
}

bool IHelpHandler::helpError(IEvent&)
{
    return false;
}
