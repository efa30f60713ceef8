/*
 * Builds frame windows and dialogs on one Qt widget class that places its menu bar, extensions,
 * scroll bars and client itself. Changes to these parts, as well as resizing and showing, end in
 * layoutChildren. A close from the title bar is sent as SC_CLOSE; if it reaches defaultProcedure,
 * a plain frame calls close(), whose flag lets the pending close event through, while a dialog
 * gets a command instead. A dialog is a frame whose widget holds a dialog state, and showModally
 * runs a nested event loop for it until it is closed or hidden.
 */
#include "platform/iframe_window.hpp"

#include "platform/ievent.hpp"
#include "platform/iexception.hpp"
#include "platform/qt/coordinates.hpp"
#include "platform/qt/dialog.hpp"
#include "platform/qt/frame_controls.hpp"
#include "platform/qt/icon.hpp"
#include "platform/qt/text.hpp"
#include "platform/qt/window_core.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <vector>

namespace {

// The client and the extensions are kept as handles and looked up on each use; one that no longer
// gives a widget is passed over in layout and measuring.
class FrameWidget : public platform::Bridged<QWidget> {
  public:
    struct Extension {
        IWindowHandle window;
        IFrameWindow::Location location;
        int height;
        IFrameWindow::Separator separator;
    };

    explicit FrameWidget(Qt::WindowFlags flags) : Bridged<QWidget>(nullptr, flags) {}

    IWindowHandle client;
    std::vector<Extension> extensions; // in the order added
    // Set by close() and cleared on the next show, so a frame can be closed, shown and closed
    // again. While set, closeEvent accepts without asking the handlers.
    bool closing = false;
    // True while closeEvent waits for the answer to SC_CLOSE; close() then leaves the actual
    // closing to that event.
    bool inCloseEvent = false;
    // Dialogs only: what the template made, and the modal loop while one runs.
    std::unique_ptr<platform::DialogState> dialog;
    // Points to a local of showModally, so it must be null again before that call returns to a
    // living frame.
    QEventLoop* modalLoop = nullptr;

    static QWidget* widgetFor(const IWindowHandle& handle)
    {
        return platform::widgetOf(IWindow::windowWithHandle(handle));
    }

    int heightOf(const Extension& extension) const
    {
        // An explicit height is used as it stands, with negative ones counted as 0; fontHeight is
        // a marker that asks for the present height of the widget's font.
        if (extension.height != IFrameWindow::fontHeight)
            return std::max(extension.height, 0);
        QWidget* widget = widgetFor(extension.window);
        return widget ? QFontMetrics(widget->font()).height() : 0;
    }

    // Pixels that the extensions on one side take, separators included.
    int extent(IFrameWindow::Location location) const
    {
        // Must count just as layoutChildren does, because frameRectFor relies on it. Extensions of
        // 20 with a thin line and 30 without take 20 + 1 + 30 = 51.
        int total = 0;
        for (const Extension& e : extensions)
            if (e.location == location && widgetFor(e.window))
                total += heightOf(e) + (e.separator == IFrameWindow::thinLine ? 1 : 0);
        return total;
    }

    QWidget* control(platform::FrameControl which) const { return controls_[static_cast<int>(which)].data(); }
    void setControl(platform::FrameControl which, QWidget* widget)
    {
        controls_[static_cast<int>(which)] = widget;
    }

    // Height of the menu bar across the top, for the frame's present width.
    int menuBarHeight() const
    {
        QWidget* bar = control(platform::FrameControl::menuBar);
        if (!bar)
            return 0;
        // A menu bar that wraps its entries grows taller as the frame gets narrower.
        return bar->hasHeightForWidth() ? bar->heightForWidth(width()) : bar->sizeHint().height();
    }
    int verticalBarWidth() const
    {
        QWidget* bar = control(platform::FrameControl::verticalScrollBar);
        return bar ? bar->sizeHint().width() : 0;
    }
    int horizontalBarHeight() const
    {
        QWidget* bar = control(platform::FrameControl::horizontalScrollBar);
        return bar ? bar->sizeHint().height() : 0;
    }

    // From the outside in: the menu bar across the top, the extensions across the whole width, then the
    // client with the vertical scroll bar right of it and the horizontal one below it.
    void layoutChildren()
    {
        // For a frame of 400 by 300 with a menu bar of 20, one extension of 30 above with a thin
        // line, and scroll bars 16 thick: the extension starts at 20, the line is row 50 and top
        // becomes 51. The client gets 384 by 233, the vertical bar starts at x 384 and the
        // horizontal one at y 284.
        separatorRows_.clear();
        const int w = width();
        int top = 0;
        int bottom = height();
        if (QWidget* bar = control(platform::FrameControl::menuBar)) {
            const int h = menuBarHeight();
            bar->setGeometry(0, 0, w, h);
            top += h;
        }
        // Outermost first on both sides: the first extension added lies next to the client.
        for (auto it = extensions.rbegin(); it != extensions.rend(); ++it) {
            QWidget* widget = widgetFor(it->window);
            if (!widget)
                continue;
            const int h = heightOf(*it);
            const bool line = it->separator == IFrameWindow::thinLine;
            if (it->location == IFrameWindow::aboveClient) {
                place(widget, QRect(0, top, w, h));
                top += h;
                if (line)
                    separatorRows_.push_back(top++);
            } else {
                // Works upward from the lower edge, with the line on the client's side. From
                // bottom 300 an extension of 30 fills rows 270 to 299, and its line is row 269.
                bottom -= h;
                place(widget, QRect(0, bottom, w, h));
                if (line)
                    separatorRows_.push_back(--bottom);
            }
        }
        const int barWidth = verticalBarWidth();
        const int barHeight = horizontalBarHeight();
        // In a frame too small for its parts the client shrinks to nothing instead of getting a
        // negative size.
        const int clientWidth = std::max(w - barWidth, 0);
        const int clientHeight = std::max(bottom - top - barHeight, 0);
        if (QWidget* bar = control(platform::FrameControl::verticalScrollBar))
            bar->setGeometry(clientWidth, top, barWidth, clientHeight);
        if (QWidget* bar = control(platform::FrameControl::horizontalScrollBar))
            bar->setGeometry(0, top + clientHeight, clientWidth, barHeight);
        if (QWidget* widget = widgetFor(client))
            place(widget, QRect(0, top, clientWidth, clientHeight));
        // The separator lines are painted by the frame itself, so rows that moved need a repaint.
        update();
    }

  protected:
    void resizeEvent(QResizeEvent* event) override
    {
        Bridged<QWidget>::resizeEvent(event);
        layoutChildren();
    }

    void showEvent(QShowEvent* event) override
    {
        closing = false;
        Bridged<QWidget>::showEvent(event);
        layoutChildren();
    }

    void hideEvent(QHideEvent* event) override
    {
        Bridged<QWidget>::hideEvent(event);
        // A spontaneous hide is the window manager's minimising, which ends no modal loop.
        if (modalLoop && !event->spontaneous())
            modalLoop->quit();
    }

    void changeEvent(QEvent* event) override
    {
        Bridged<QWidget>::changeEvent(event);
        // A modal dialog is not minimised on its own: its owner's frame takes no input meanwhile, so
        // nothing would be left to use. It comes back at once.
        if (event->type() == QEvent::WindowStateChange && dialog && modalLoop && isMinimized())
            QTimer::singleShot(0, this, [this] {
                // Checked again because the loop may have ended, or the window come back, before
                // the timer fires. Having the widget as context drops the call if the widget is
                // destroyed first.
                if (!modalLoop || !isMinimized())
                    return;
                setWindowState(windowState() & ~Qt::WindowMinimized);
                raise();
                activateWindow();
            });
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        for (int row : separatorRows_)
            painter.drawLine(0, row, width() - 1, row);
    }

    void closeEvent(QCloseEvent* event) override
    {
        // Closing from the title bar is the system command close, which handlers may refuse.
        IWindow* window = platform::windowOf(this);
        // The program's own close() has already decided, so the command is not sent a second time.
        if (closing || !window) {
            event->accept();
            return;
        }
        // A handler may destroy the window while the command is being sent. The local copy of the
        // flag outlives it, and no member may be touched once it reads false.
        auto token = core->alive;
        inCloseEvent = true;
        window->sendEvent(WM_SYSCOMMAND, SC_CLOSE);
        if (!*token) {
            event->accept();
            return;
        }
        inCloseEvent = false;
        // Set during the send if the command ended in close(). A handler that kept the command to
        // itself leaves it false, and the window stays open.
        if (closing)
            event->accept();
        else
            event->ignore();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An extension as tall as its font follows that font.
        if (event->type() == QEvent::FontChange && watched->parent() == this)
            layoutChildren();
        // The filter only watches: the event still goes on to the base class and the widget.
        // addExtension installs it, and the parent test skips an extension since moved to another
        // parent.
        return Bridged<QWidget>::eventFilter(watched, event);
    }

  private:
    // Indexed by the FrameControl value, so the array must cover the largest one. A control
    // deleted elsewhere reads as null here and drops out of the layout.
    QPointer<QWidget> controls_[3];

    void place(QWidget* widget, const QRect& rect)
    {
        // The frame lays these out from the top; they are no longer kept in place from the bottom.
        platform::releaseChildPlacement(widget);
        // Geometry and the core's cached size are set from the same rectangle to keep them in
        // step.
        widget->setGeometry(rect);
        if (platform::WindowCore* childCore = platform::WindowCore::of(platform::windowOf(widget)))
            childCore->setCachedSize(ISize(rect.width(), rect.height()));
    }

    // The y positions of the thin lines, rebuilt by each layout and drawn by paintEvent.
    std::vector<int> separatorRows_;
};

Qt::WindowFlags flagsFor(unsigned long style)
{
    // CustomizeWindowHint turns off Qt's default decorations, so a button appears only if its
    // style bit asks for it: titleBar alone gives a title without a close button.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (style & IFrameWindow::titleBar)
        flags |= Qt::WindowTitleHint;
    if (style & IFrameWindow::systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & IFrameWindow::minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & IFrameWindow::maximizeButton)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

FrameWidget* frameWidget(const IWindow* window)
{
    // Null when the window has no widget or one of another class; callers test for that.
    return dynamic_cast<FrameWidget*>(platform::widgetOf(window));
}

// Makes `child`'s widget a child of the frame's widget.
void adopt(FrameWidget* frame, IWindow* child)
{
    QWidget* widget = platform::widgetOf(child);
    // A widget already in place is left alone, which keeps its visibility as it is.
    if (!widget || widget->parentWidget() == frame)
        return;
    // Qt hides a widget when its parent changes. One that was hidden on purpose stays hidden; one
    // that was merely never shown yet also counts as hidden in Qt, and the attribute tells the two
    // apart.
    const bool wasHidden = widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
    widget->setParent(frame);
    if (!wasHidden)
        widget->show();
}

} // namespace

IFrameWindow::IFrameWindow(const IString& title, unsigned long windowId, unsigned long style)
    : IWindow(std::make_unique<platform::WindowCore>(new FrameWidget(flagsFor(style))), windowId,
              IWindow::desktopWindow(), nullptr),
      style_(style)
{
    setTitle(title);
    // The window id doubles as the id of the accelerators and of the icon.
    if (style & accelerator)
        platform::installAccelerators(this, windowId);
    if (style & icon)
        platform::widgetOf(this)->setWindowIcon(platform::iconPixmap(windowId));
}

namespace {

// Runs before the dialog's widget is created, so an unknown id throws with nothing built yet.
const resources::DialogTemplate& dialogTemplateOf(const IResourceId& id)
{
    const resources::DialogTemplate* found = resources::dialogTemplate(id.id());
    if (!found)
        throw IInvalidParameter("No dialog template " + std::to_string(id.id()));
    return *found;
}

// Carries over three bits only, so a dialog never asks for minimise or maximise buttons.
unsigned long dialogStyle(const resources::DialogTemplate& t)
{
    unsigned long style = 0;
    if (t.frameStyle & resources::frameTitleBar)
        style |= IFrameWindow::titleBar;
    if (t.frameStyle & resources::frameSystemMenu)
        style |= IFrameWindow::systemMenu;
    if (t.frameStyle & resources::frameDialogBorder)
        style |= IFrameWindow::dialogBorder;
    return style;
}

FrameWidget* makeDialogFrame(const resources::DialogTemplate& t)
{
    auto* frame = new FrameWidget(flagsFor(dialogStyle(t)) | Qt::Dialog);
    // Closing a dialog never ends the program's message loop.
    frame->setAttribute(Qt::WA_QuitOnClose, false);
    frame->dialog = std::make_unique<platform::DialogState>();
    // Keeps the address, not a copy, so the template must outlive the dialog.
    frame->dialog->dialogTemplate = &t;
    // Template sizes are in units that depend on the font, so they are converted with the frame's
    // own. The fixed size keeps the user from resizing the dialog.
    const platform::DialogUnits units(frame->font());
    frame->setFixedSize(units.toPelsX(t.width), units.toPelsY(t.height));
    return frame;
}

} // namespace

// The desktop is the parent and `owner` only the owner, so the dialog is a top-level window and
// not clipped to its owner's frame.
IFrameWindow::IFrameWindow(const IResourceId& dialogTemplate, IWindow* owner)
    : IWindow(std::make_unique<platform::WindowCore>(makeDialogFrame(dialogTemplateOf(dialogTemplate))),
              dialogTemplate.id(), IWindow::desktopWindow(), owner),
      style_(dialogStyle(dialogTemplateOf(dialogTemplate)))
{
    const resources::DialogTemplate& t = dialogTemplateOf(dialogTemplate);
    setTitle(t.title);
    // The window manager frames a dialog as it framed its owner's frame.
    if (QWidget* ownerWidget = owner && owner != desktopWindow() ? platform::widgetOf(owner) : nullptr)
        if (platform::WindowCore* ownerFrame =
                platform::WindowCore::of(platform::windowOf(ownerWidget->window())))
            core().expectFrameMargins(ownerFrame->frameMargins());
    platform::buildDialogControls(this);
    const platform::DialogUnits units(platform::widgetOf(this)->font());
    moveTo(IPoint(units.toPelsX(t.x), units.toPelsY(t.y)));
}

IFrameWindow::~IFrameWindow()
{
    // The template's controls go while the dialog is still whole.
    if (FrameWidget* frame = frameWidget(this); frame && frame->dialog)
        frame->dialog->controls.clear();
}

IFrameWindow& IFrameWindow::showModally()
{
    FrameWidget* frame = frameWidget(this);
    // A call while the dialog is already modal returns at once and starts no second loop.
    if (!frame || frame->modalLoop)
        return *this;
    QPointer<QWidget> ownerFrame;
    if (owner() && owner() != desktopWindow())
        if (QWidget* ownerWidget = platform::widgetOf(owner()))
            ownerFrame = ownerWidget->window();
    // Only an owner that was enabled is disabled and later enabled again. One that something else
    // had disabled, such as another modal dialog, keeps that state when this dialog ends.
    const bool disableOwner = ownerFrame && ownerFrame != frame && ownerFrame->isEnabled();
    if (disableOwner)
        ownerFrame->setEnabled(false);

    // The dialog may be destroyed while its loop runs; afterwards this flag tells whether `frame`
    // may still be used.
    auto token = core().alive;
    show();
    frame->raise();
    frame->activateWindow();
    QEventLoop loop;
    // Handlers that run during show() may already have closed the dialog. No hide would then
    // follow to end the loop, so it is not started.
    if (frame->isVisible()) {
        frame->modalLoop = &loop;
        loop.exec(QEventLoop::DialogExec);
    }
    if (!*token)
        return *this;
    frame->modalLoop = nullptr;
    // The owner's frame may have been destroyed during the loop; the QPointer is then null.
    if (disableOwner && ownerFrame) {
        ownerFrame->setEnabled(true);
        ownerFrame->activateWindow();
    }
    return *this;
}

bool IFrameWindow::isModal() const
{
    FrameWidget* frame = frameWidget(this);
    return frame && frame->modalLoop;
}

IFrameWindow& IFrameWindow::setTitle(const IString& title)
{
    if (QWidget* widget = platform::widgetOf(this))
        widget->setWindowTitle(platform::toQString(title));
    return *this;
}

IString IFrameWindow::title() const
{
    QWidget* widget = platform::widgetOf(this);
    return widget ? platform::fromQString(widget->windowTitle()) : IString();
}

IFrameWindow& IFrameWindow::setClient(IWindow* client)
{
    FrameWidget* frame = frameWidget(this);
    if (!frame)
        return *this;
    // Null takes the client out of the layout. An earlier client is neither hidden nor given
    // another parent here.
    frame->client = client ? client->handle() : IWindowHandle();
    if (client)
        adopt(frame, client);
    frame->layoutChildren();
    return *this;
}

IWindow* IFrameWindow::client() const
{
    FrameWidget* frame = frameWidget(this);
    return frame ? IWindow::windowWithHandle(frame->client) : nullptr;
}

IFrameWindow& IFrameWindow::addExtension(IWindow* extension, Location location, int height,
                                         Separator separator)
{
    FrameWidget* frame = frameWidget(this);
    if (!frame || !extension)
        return *this;
    // Adding an extension again replaces its entry and puts it last, which is outermost on its
    // side. With A then B above the client, B lies on top; adding A again puts it over B.
    std::erase_if(frame->extensions, [&](const auto& e) { return e.window == extension->handle(); });
    frame->extensions.push_back({extension->handle(), location, height, separator});
    adopt(frame, extension);
    if (QWidget* widget = platform::widgetOf(extension))
        widget->installEventFilter(frame);
    frame->layoutChildren();
    return *this;
}

// The reverse of layoutChildren, in coordinates where y grows upward. A client from (0, 0) to
// (384, 233), with a menu bar of 20, 31 of extensions above, scroll bars of 16 and no margins,
// gives (0, -16) to (400, 284), which is 400 by 300.
IRectangle IFrameWindow::frameRectFor(const IRectangle& clientRect) const
{
    FrameWidget* frame = frameWidget(this);
    if (!frame)
        return clientRect;
    // Before the window manager has framed the window: the frame it said it will put around it.
    const QMargins margins = platform::WindowCore::of(this)->frameMargins();
    const int left = margins.left();
    const int top = margins.top();
    const int right = margins.right();
    const int bottom = margins.bottom();
    return IRectangle(clientRect.left() - left,
                      clientRect.bottom() - frame->horizontalBarHeight() - frame->extent(belowClient) -
                          bottom,
                      clientRect.right() + frame->verticalBarWidth() + right,
                      clientRect.top() + frame->extent(aboveClient) + frame->menuBarHeight() + top);
}

IFrameWindow& IFrameWindow::close()
{
    FrameWidget* frame = frameWidget(this);
    if (!frame)
        return *this;
    // Must come before the widget's close(), whose closeEvent would otherwise send SC_CLOSE to the
    // handlers again.
    frame->closing = true;
    if (!frame->inCloseEvent)
        frame->close();
    // Ends the loop even if no hide event does, as for a close from within closeEvent; quitting
    // twice does no more than once.
    if (frame->modalLoop)
        frame->modalLoop->quit();
    return *this;
}

void IFrameWindow::defaultProcedure(IEvent& event)
{
    FrameWidget* frame = frameWidget(this);
    const bool isDialog = frame && frame->dialog;
    // Only a close that gets this far closes a plain frame, which is how a handler can refuse it.
    if (event.eventId() == WM_SYSCOMMAND && ICommandEvent(event).commandId() == SC_CLOSE) {
        // A dialog closes through its own buttons: the window manager's close is Cancel.
        if (isDialog)
            sendEvent(WM_COMMAND, IEventData(2), IEventData(0));
        else
            close();
        return;
    }
    // Result 1 marks a key that the dialog used itself.
    if (isDialog && event.eventId() == WM_CHAR && platform::handleDialogKey(this, event))
        event.setResult(IEventData(1));
    if (isDialog && event.eventId() == WM_CONTROL)
        if (platform::DialogState* state = platform::dialogStateOf(this))
            state->controlMessageUnhandled = true;
    // Other commands stop at the frame.
}

namespace platform {

// Null for a plain frame, so callers can use it to tell dialogs apart. The state belongs to the
// frame's widget and goes with it.
DialogState* dialogStateOf(const IWindow* window)
{
    FrameWidget* frame = frameWidget(window);
    return frame ? frame->dialog.get() : nullptr;
}

void setFrameControl(IFrameWindow* frame, FrameControl control, QWidget* widget)
{
    // The local variable hides the function of the same name, hence the leading colons.
    FrameWidget* frameWidget = ::frameWidget(frame);
    if (!frameWidget)
        return;
    // Passing null empties the slot without deleting the control; that stays with the caller.
    frameWidget->setControl(control, widget);
    if (widget) {
        widget->setParent(frameWidget);
        // Needed because changing the parent hides the widget.
        widget->show();
    }
    frameWidget->layoutChildren();
}

QWidget* frameControl(const IFrameWindow* frame, FrameControl control)
{
    FrameWidget* frameWidget = ::frameWidget(frame);
    return frameWidget ? frameWidget->control(control) : nullptr;
}

} // namespace platform
