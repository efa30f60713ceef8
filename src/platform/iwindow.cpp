#include "platform/iwindow.hpp"

#include "platform/cp850.hpp"
#include "platform/ievent.hpp"
#include "platform/ihandler.hpp"
#include "platform/qt_bridge.hpp"
#include "platform/window_surface.hpp"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <unordered_map>

namespace platform {

namespace {

// Every live window by handle. Handles are never given out twice.
struct Registry {
    std::mutex mutex;
    std::unordered_map<IWindowHandle::Value, IWindow*> windows;
    IWindowHandle::Value next = 0x1000;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

IWindow* capturedWindow = nullptr;

} // namespace

// Live on the user-interface thread and run there what is queued for the windows.
//
// What other threads hand over travels through a queue of our own under a std::mutex; Qt carries only
// wake-up events, which these objects never read. That keeps every hand-over visible to thread
// checkers, which do not see the synchronisation inside Qt.
class Router : public QObject {
  public:
    using Task = std::function<void()>;

    // Any thread.
    void enqueue(Task task)
    {
        bool wake;
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
            wake = !wakePending_;
            wakePending_ = true;
        }
        if (wake)
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

    void moveWakerToThread(QThread* thread) { paintWaker_.moveToThread(thread); }

    // User-interface thread: a WM_PAINT for `target`, once the other queued messages are handled.
    void schedulePaint(IWindowHandle target)
    {
        paints_.push_back(target);
        QCoreApplication::postEvent(&paintWaker_, new QEvent(QEvent::User), Qt::LowEventPriority);
    }

  protected:
    void customEvent(QEvent*) override
    {
        std::deque<Task> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(queue_);
            wakePending_ = false;
        }
        while (!batch.empty()) {
            Task task = std::move(batch.front());
            batch.pop_front();
            try {
                task();
            } catch (...) {
                // What is left keeps its place for the next round.
                requeue(batch);
                throw;
            }
        }
    }

  private:
    void requeue(std::deque<Task>& rest)
    {
        bool wake;
        {
            std::lock_guard lock(mutex_);
            queue_.insert(queue_.begin(), std::make_move_iterator(rest.begin()),
                          std::make_move_iterator(rest.end()));
            wake = !queue_.empty() && !wakePending_;
            wakePending_ = wakePending_ || wake;
        }
        if (wake)
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

    // One wake-up per scheduled paint, at low priority.
    class PaintWaker : public QObject {
      public:
        explicit PaintWaker(Router* router) : router_(router) {}

      protected:
        void customEvent(QEvent*) override
        {
            if (router_->paints_.empty())
                return;
            const IWindowHandle target = router_->paints_.front();
            router_->paints_.pop_front();
            if (IWindow* window = IWindow::windowWithHandle(target))
                WindowCore::of(window)->deliverPaint();
        }

      private:
        Router* router_;
    };

    std::mutex mutex_;
    std::deque<Task> queue_;
    bool wakePending_ = false;
    std::deque<IWindowHandle> paints_;
    PaintWaker paintWaker_{this};
};

namespace {

std::mutex routerMutex;
Router* routerInstance = nullptr;

Router* router()
{
    std::lock_guard lock(routerMutex);
    if (!routerInstance) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return nullptr;
        // Never destroyed: messages may be posted until the process ends.
        routerInstance = new Router;
        routerInstance->moveToThread(app->thread());
        routerInstance->moveWakerToThread(app->thread());
    }
    return routerInstance;
}

// Runs `task` on the user-interface thread, after what was queued before it.
void enqueue(Router::Task task)
{
    if (Router* r = router())
        r->enqueue(std::move(task));
}

bool handleExists(const IWindowHandle& handle)
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    return reg.windows.count(handle.asUnsigned()) != 0;
}

QRect desktopGeometry()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QRect();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

IDeviceCaps queryScreenCaps()
{
    IDeviceCaps caps;
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    if (!screen) {
        caps.horizontalResolution = caps.verticalResolution = 3780;
        return caps;
    }
    caps.width = screen->geometry().width();
    caps.height = screen->geometry().height();
    // Pels per metre.
    caps.horizontalResolution = static_cast<int>(std::lround(screen->physicalDotsPerInchX() / 0.0254));
    caps.verticalResolution = static_cast<int>(std::lround(screen->physicalDotsPerInchY() / 0.0254));
    return caps;
}

int buttonIndex(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 3;
    default:
        return 0;
    }
}

IKeyboardEvent::VirtualKey virtualKeyFor(int key)
{
    using K = IKeyboardEvent;
    switch (key) {
    case Qt::Key_Backspace:
        return K::backSpace;
    case Qt::Key_Tab:
        return K::tab;
    case Qt::Key_Backtab:
        return K::backTab;
    case Qt::Key_Return:
        return K::newLine;
    case Qt::Key_Enter:
        return K::enter;
    case Qt::Key_Shift:
        return K::shift;
    case Qt::Key_Control:
        return K::ctrl;
    case Qt::Key_Alt:
        return K::alt;
    case Qt::Key_Escape:
        return K::esc;
    case Qt::Key_Space:
        return K::space;
    case Qt::Key_PageUp:
        return K::pageUp;
    case Qt::Key_PageDown:
        return K::pageDown;
    case Qt::Key_End:
        return K::end;
    case Qt::Key_Home:
        return K::home;
    case Qt::Key_Left:
        return K::left;
    case Qt::Key_Up:
        return K::up;
    case Qt::Key_Right:
        return K::right;
    case Qt::Key_Down:
        return K::down;
    case Qt::Key_Insert:
        return K::insert;
    case Qt::Key_Delete:
        return K::deleteKey;
    default:
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
            return static_cast<K::VirtualKey>(K::f1 + (key - Qt::Key_F1));
        return K::noVirtualKey;
    }
}

} // namespace

bool isUserInterfaceThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

QString toQString(const IString& text)
{
    return QString::fromStdString(cp850ToUtf8(text));
}

IString fromQString(const QString& text)
{
    return utf8ToCp850(text.toStdString());
}

QFont toQFont(const IFont& font)
{
    QFont result;
    result.setFamily(toQString(font.name()));
    if (font.pointSize() > 0)
        result.setPointSize(font.pointSize());
    result.setBold(font.isBold());
    result.setItalic(font.isItalic());
    result.setUnderline(font.isUnderscore());
    result.setStrikeOut(font.isStrikeout());
    return result;
}

IFont fromQFont(const QFont& font)
{
    IFont result(fromQString(font.family()), font.pointSize() > 0 ? font.pointSize() : 0);
    result.setBold(font.bold()).setItalic(font.italic()).setUnderscore(font.underline());
    result.setStrikeout(font.strikeOut());
    return result;
}

IWindow* windowOf(const QWidget* widget)
{
    auto* bridge = dynamic_cast<const BridgeBase*>(widget);
    return bridge && bridge->core ? bridge->core->window() : nullptr;
}

QWidget* widgetOf(const IWindow* window)
{
    return window ? WindowCore::of(window)->widget() : nullptr;
}

IRectangle paintRectOf(const IWindow* window)
{
    if (!window)
        return IRectangle();
    WindowCore* core = WindowCore::of(window);
    return core->isPainting() ? core->paintRect() : IRectangle();
}

QImage screenImageOf(const IWindow* window)
{
    WindowCore* core = WindowCore::of(window);
    WindowSurface* surface = core ? core->existingSurface() : nullptr;
    return surface ? surface->screenImage() : QImage();
}

// --- WindowCore ---

WindowCore::WindowCore(QWidget* widget) : widget_(widget), caps_(queryScreenCaps())
{
    if (!widget)
        return;
    if (auto* bridge = dynamic_cast<BridgeBase*>(widget))
        bridge->core = this;
    // Moves arrive whether a button is down or not.
    widget->setMouseTracking(true);
    size_ = ISize(widget->width(), widget->height());
    font_ = fromQFont(widget->font());
}

WindowCore::~WindowCore()
{
    *alive = false;
    if (capturedWindow && capturedWindow == window_)
        capturedWindow = nullptr;
    for (auto& [id, timer] : timers_) {
        timer->stop();
        QObject::disconnect(timer, nullptr, nullptr, nullptr);
        // The timer may be the sender of the signal that is destroying this window.
        timer->deleteLater();
    }
    if (QWidget* widget = widget_.data()) {
        if (auto* bridge = dynamic_cast<BridgeBase*>(widget))
            bridge->core = nullptr;
        if (dispatchDepth > 0) {
            // The widget is inside one of its own events.
            widget->hide();
            widget->deleteLater();
        } else {
            delete widget;
        }
    }
}

ISize WindowCore::cachedSize() const
{
    std::lock_guard lock(stateMutex_);
    return size_;
}

void WindowCore::setCachedSize(const ISize& size)
{
    std::lock_guard lock(stateMutex_);
    size_ = size;
}

IFont WindowCore::font() const
{
    std::lock_guard lock(stateMutex_);
    return font_;
}

void WindowCore::storeFont(const IFont& font)
{
    std::lock_guard lock(stateMutex_);
    font_ = font;
}

WindowSurface& WindowCore::surface()
{
    std::lock_guard lock(surfaceMutex_);
    if (!ownedSurface_) {
        QRgb background = 0xFF000000;
        if (QWidget* widget = widget_.data(); widget && isUserInterfaceThread())
            background = widget->palette().color(widget->backgroundRole()).rgb();
        ownedSurface_ = std::make_unique<WindowSurface>(cachedSize(), background);
        surface_.store(ownedSurface_.get());
    }
    return *ownedSurface_;
}

void WindowCore::scheduleScreenUpdate()
{
    if (!window_)
        return;
    enqueue([handle = window_->handle()] {
        WindowCore* core = WindowCore::of(IWindow::windowWithHandle(handle));
        if (!core)
            return;
        if (WindowSurface* surface = core->existingSurface())
            surface->applyPendingResize();
        if (QWidget* widget = core->widget())
            widget->update();
    });
}

void WindowCore::invalidate(const QRegion& region)
{
    invalid_ += region;
    if (!paintScheduled_ && window_) {
        if (Router* r = router()) {
            paintScheduled_ = true;
            r->schedulePaint(window_->handle());
        }
    }
}

void WindowCore::deliverPaint()
{
    paintScheduled_ = false;
    QWidget* widget = widget_.data();
    // Hidden windows keep their invalid region until they are shown.
    if (!widget || !widget->isVisible() || invalid_.isEmpty())
        return;
    const QRect bounds = invalid_.boundingRect().intersected(widget->rect());
    invalid_ = QRegion();
    if (bounds.isEmpty())
        return;

    const bool wasPainting = painting_;
    const IRectangle previousRect = paintRect_;
    painting_ = true;
    paintRect_ = fromQtRect(bounds, widget->height());
    auto token = alive;
    IEvent event(window_, WM_PAINT);
    window_->dispatch(event);
    if (!*token)
        return;
    painting_ = wasPainting;
    paintRect_ = previousRect;
}

IRectangle WindowCore::takeUpdateRect()
{
    if (painting_)
        return paintRect_;
    QWidget* widget = widget_.data();
    if (!widget)
        return IRectangle();
    const QRect bounds = invalid_.boundingRect().intersected(widget->rect());
    invalid_ = QRegion();
    return fromQtRect(bounds, widget->height());
}

void WindowCore::startTimer(unsigned long timerId, unsigned long intervalMs)
{
    QTimer*& timer = timers_[timerId];
    if (!timer) {
        timer = new QTimer;
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, [this, timerId] {
            IEvent event(window_, WM_TIMER, timerId & 0xFFFF);
            window_->dispatch(event);
        });
    }
    // Starting a running QTimer restarts its interval: the re-arming the callers rely on.
    timer->start(static_cast<int>(std::min<unsigned long>(intervalMs, INT_MAX)));
}

bool WindowCore::stopTimer(unsigned long timerId)
{
    auto it = timers_.find(timerId);
    if (it == timers_.end())
        return false;
    it->second->stop();
    return true;
}

namespace {

QMargins frameMarginsOf(const QWidget* widget)
{
    const QRect outer = widget->frameGeometry();
    const QRect inner = widget->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

} // namespace

void WindowCore::placeTopLevel(const IRectangle& frame)
{
    QWidget* widget = widget_.data();
    if (!widget)
        return;
    const QMargins margins = frameMarginsOf(widget);
    applyTopLevel(frame, margins);
    // Before the window manager has framed the window its frame counts nothing; placing the window again
    // once it does keeps the frame the size asked for (a saved placement must not grow at every start).
    placementPending_ = !widget->isVisible() || margins.isNull();
    pendingFrame_ = frame;
    appliedMargins_ = margins;
}

void WindowCore::applyTopLevel(const IRectangle& frame, const QMargins& margins)
{
    // Qt places the inside of the window manager's frame.
    QWidget* widget = widget_.data();
    widget->setGeometry(
        frame.left() + margins.left(), desktopGeometry().height() - frame.top() + margins.top(),
        frame.width() - margins.left() - margins.right(), frame.height() - margins.top() - margins.bottom());
    setCachedSize(ISize(widget->width(), widget->height()));
}

bool WindowCore::handleQtEvent(QWidget* widget, QEvent* event)
{
    if (placementPending_ && widget->isVisible() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const QMargins margins = frameMarginsOf(widget);
        if (margins != appliedMargins_) {
            placementPending_ = false;
            applyTopLevel(pendingFrame_, margins);
        }
    }

    switch (event->type()) {
    case QEvent::Paint:
        if (WindowSurface* surface = existingSurface()) {
            QPainter painter(widget);
            surface->paint(painter, static_cast<QPaintEvent*>(event)->rect());
            return true;
        }
        return false;
    case QEvent::Resize: {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        setCachedSize(ISize(size.width(), size.height()));
        if (WindowSurface* surface = existingSurface())
            surface->resize(ISize(size.width(), size.height()));
        invalidate(QRegion(0, 0, size.width(), size.height()));
        return false;
    }
    case QEvent::Show:
        invalidate(QRegion(widget->rect()));
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        dispatchMouse(widget, static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::KeyPress:
        return dispatchKey(static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

void WindowCore::dispatchMouse(QWidget* widget, QMouseEvent* event)
{
    // With the capture held elsewhere, the message goes there, in that window's coordinates.
    IWindow* target = capturedWindow ? capturedWindow : window_;
    WindowCore& core = *target->core_;
    QWidget* targetWidget = core.widget();
    if (!targetWidget)
        return;
    const QPointF at = event->position();
    QPoint local(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    if (targetWidget != widget)
        local = targetWidget->mapFromGlobal(widget->mapToGlobal(local));
    const IEventData position(static_cast<std::uint16_t>(local.x()),
                              static_cast<std::uint16_t>(targetWidget->height() - 1 - local.y()));

    auto token = core.alive;
    auto send = [&](unsigned long id) {
        IEvent message(target, id, position);
        target->dispatch(message);
        return *token;
    };

    if (event->type() == QEvent::MouseMove) {
        for (int b = 1; b <= 3; ++b)
            if (core.clickPending_[b] &&
                (local - core.pressPosition_[b]).manhattanLength() > QApplication::startDragDistance())
                core.clickPending_[b] = false;
        send(WM_MOUSEMOVE);
        return;
    }

    const int b = buttonIndex(event->button());
    if (b == 0)
        return;
    const unsigned long offset = 3 * static_cast<unsigned long>(b - 1);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        core.pressPosition_[b] = local;
        core.clickPending_[b] = true;
        send(WM_BUTTON1DOWN + offset);
        break;
    case QEvent::MouseButtonRelease: {
        const bool click = core.clickPending_[b] && (local - core.pressPosition_[b]).manhattanLength() <=
                                                        QApplication::startDragDistance();
        core.clickPending_[b] = false;
        if (send(WM_BUTTON1UP + offset) && click)
            send(b == 1 ? WM_BUTTON1CLICK : b == 2 ? WM_BUTTON2CLICK : WM_BUTTON3CLICK);
        break;
    }
    case QEvent::MouseButtonDblClick:
        core.clickPending_[b] = false;
        send(WM_BUTTON1DBLCLK + offset);
        break;
    default:
        break;
    }
}

bool WindowCore::dispatchKey(QKeyEvent* event)
{
    unsigned long flags = 0;
    const IKeyboardEvent::VirtualKey virtualKey = virtualKeyFor(event->key());
    if (virtualKey != IKeyboardEvent::noVirtualKey)
        flags |= IKeyboardEvent::KC_VIRTUALKEY;

    unsigned char character = 0;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const int key = event->key();
    if ((modifiers & (Qt::ControlModifier | Qt::AltModifier)) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Qt gives control characters here; the message carries the letter with the Ctrl or Alt flag.
        character =
            static_cast<unsigned char>(((modifiers & Qt::ShiftModifier) ? 'A' : 'a') + (key - Qt::Key_A));
    } else {
        const IString text = fromQString(event->text());
        if (text.size() == 1 && static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7F)
            character = static_cast<unsigned char>(text[0]);
    }
    if (character != 0)
        flags |= IKeyboardEvent::KC_CHAR;
    if (flags == 0)
        return false;
    if (modifiers & Qt::ShiftModifier)
        flags |= IKeyboardEvent::KC_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= IKeyboardEvent::KC_CTRL;
    if (modifiers & Qt::AltModifier)
        flags |= IKeyboardEvent::KC_ALT;
    if (event->isAutoRepeat())
        flags |= IKeyboardEvent::KC_PREVDOWN;

    const unsigned long repeat = std::clamp(event->count(), 1, 255);
    IEvent message(window_, WM_CHAR, IEventData(flags | (repeat << 16)),
                   IEventData(static_cast<std::uint16_t>(character), static_cast<std::uint16_t>(virtualKey)));
    // Unhandled keys go on to the parent widget, Qt's way.
    return window_->dispatch(message);
}

} // namespace platform

using platform::WindowCore;

// --- IWindowHandle ---

bool IWindowHandle::postEvent(unsigned long eventId, const IEventParameter1& parameter1,
                              const IEventParameter2& parameter2) const
{
    if (!platform::handleExists(*this) || !platform::router())
        return false;
    platform::enqueue([target = *this, eventId, parameter1, parameter2] {
        // A window that is gone by now drops the message.
        if (IWindow* window = IWindow::windowWithHandle(target))
            window->sendEvent(eventId, parameter1, parameter2);
    });
    return true;
}

IEventResult IWindowHandle::sendEvent(unsigned long eventId, const IEventParameter1& parameter1,
                                      const IEventParameter2& parameter2) const
{
    if (platform::isUserInterfaceThread()) {
        IWindow* window = IWindow::windowWithHandle(*this);
        return window ? window->sendEvent(eventId, parameter1, parameter2) : IEventResult();
    }
    if (!platform::handleExists(*this) || !platform::router())
        return IEventResult();
    struct Reply {
        std::mutex mutex;
        std::condition_variable done;
        bool ready = false;
        IEventResult result;
    };
    auto reply = std::make_shared<Reply>();
    platform::enqueue([reply, target = *this, eventId, parameter1, parameter2] {
        IEventResult result;
        if (IWindow* window = IWindow::windowWithHandle(target))
            result = window->sendEvent(eventId, parameter1, parameter2);
        std::lock_guard lock(reply->mutex);
        reply->result = result;
        reply->ready = true;
        reply->done.notify_all();
    });
    std::unique_lock lock(reply->mutex);
    reply->done.wait(lock, [&] { return reply->ready; });
    return reply->result;
}

// --- IWindow ---

namespace {

class DesktopWindow : public IWindow {
  public:
    DesktopWindow() : IWindow(std::make_unique<WindowCore>(nullptr), 0, nullptr, nullptr) {}
};

} // namespace

IWindow::IWindow(std::unique_ptr<WindowCore> core, unsigned long id, IWindow* parent, IWindow* owner)
    : core_(std::move(core)), id_(id), parent_(parent), owner_(owner)
{
    core_->window_ = this;
    platform::Registry& reg = platform::registry();
    std::lock_guard lock(reg.mutex);
    handle_ = IWindowHandle(reg.next++);
    reg.windows.emplace(handle_.asUnsigned(), this);
}

IWindow::~IWindow()
{
    {
        platform::Registry& reg = platform::registry();
        std::lock_guard lock(reg.mutex);
        reg.windows.erase(handle_.asUnsigned());
        // No window keeps pointing at this one.
        for (auto& [value, window] : reg.windows) {
            if (window->parent_ == this)
                window->parent_ = nullptr;
            if (window->owner_ == this)
                window->owner_ = nullptr;
        }
    }
    for (IHandler* handler : std::vector<IHandler*>(handlers_))
        std::erase(handler->windows_, this);
    handlers_.clear();
}

IWindow* IWindow::desktopWindow()
{
    static DesktopWindow desktop;
    return &desktop;
}

IWindow* IWindow::windowWithHandle(const IWindowHandle& handle)
{
    platform::Registry& reg = platform::registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.windows.find(handle.asUnsigned());
    return it == reg.windows.end() ? nullptr : it->second;
}

IWindow* IWindow::activeWindow()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return platform::windowOf(QApplication::activeWindow());
}

bool IWindow::postEvent(unsigned long eventId, const IEventParameter1& parameter1,
                        const IEventParameter2& parameter2) const
{
    return handle_.postEvent(eventId, parameter1, parameter2);
}

IEventResult IWindow::sendEvent(unsigned long eventId, const IEventParameter1& parameter1,
                                const IEventParameter2& parameter2)
{
    if (!platform::isUserInterfaceThread())
        return handle_.sendEvent(eventId, parameter1, parameter2);
    IEvent event(this, eventId, parameter1, parameter2);
    dispatch(event);
    return event.result();
}

bool IWindow::dispatch(IEvent& event)
{
    auto token = core_->alive;
    ++core_->dispatchDepth;
    // Handlers may be attached, detached or destroyed by the handlers called here.
    const std::vector<IHandler*> snapshot(handlers_.rbegin(), handlers_.rend());
    bool handled = false;
    for (IHandler* handler : snapshot) {
        if (!*token)
            return handled;
        if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end() ||
            !handler->isEnabled())
            continue;
        if (handler->dispatchHandlerEvent(event)) {
            handled = true;
            break;
        }
    }
    if (!*token)
        return handled;
    if (!handled)
        defaultProcedure(event);
    if (*token)
        --core_->dispatchDepth;
    return handled;
}

void IWindow::defaultProcedure(IEvent& event)
{
    const unsigned long id = event.eventId();
    if (id != WM_COMMAND && id != WM_SYSCOMMAND && id != WM_CONTROL)
        return;
    // Commands nobody here takes belong to the owner. The depth bound stops an owner cycle.
    if (!owner_ || owner_ == desktopWindow() || forwardDepth_ >= 16)
        return;
    auto token = core_->alive;
    ++forwardDepth_;
    IEvent forwarded(owner_, id, event.parameter1(), event.parameter2());
    owner_->dispatch(forwarded);
    event.setResult(forwarded.result());
    if (*token)
        --forwardDepth_;
}

void IWindow::addHandler(IHandler* handler)
{
    handlers_.push_back(handler);
}

void IWindow::removeHandler(IHandler* handler)
{
    std::erase(handlers_, handler);
}

IPoint IWindow::position() const
{
    QWidget* widget = core_->widget();
    if (!widget)
        return IPoint();
    if (widget->isWindow()) {
        const QRect frame = widget->frameGeometry();
        return IPoint(frame.x(), platform::desktopGeometry().height() - (frame.y() + frame.height()));
    }
    const QRect g = widget->geometry();
    const int parentHeight = widget->parentWidget() ? widget->parentWidget()->height() : 0;
    return IPoint(g.x(), parentHeight - (g.y() + g.height()));
}

ISize IWindow::size() const
{
    if (this == desktopWindow()) {
        const QRect desktop = platform::desktopGeometry();
        return ISize(desktop.width(), desktop.height());
    }
    QWidget* widget = core_->widget();
    if (!widget || !platform::isUserInterfaceThread())
        return core_->cachedSize();
    const QSize size = widget->isWindow() ? widget->frameGeometry().size() : widget->size();
    return ISize(size.width(), size.height());
}

IRectangle IWindow::rect() const
{
    return IRectangle(position(), size());
}

IWindow& IWindow::moveTo(const IPoint& point)
{
    return moveSizeTo(IRectangle(point, size()));
}

IWindow& IWindow::sizeTo(const ISize& newSize)
{
    return moveSizeTo(IRectangle(position(), newSize));
}

IWindow& IWindow::moveSizeTo(const IRectangle& r)
{
    QWidget* widget = core_->widget();
    if (!widget)
        return *this;
    if (widget->isWindow()) {
        core_->placeTopLevel(r);
        return *this;
    }
    const int parentHeight = widget->parentWidget() ? widget->parentWidget()->height() : 0;
    widget->setGeometry(QRect(r.left(), parentHeight - r.top(), r.width(), r.height()));
    core_->setCachedSize(ISize(widget->width(), widget->height()));
    return *this;
}

IPoint IWindow::mapPoint(const IPoint& point, const IWindowHandle& from, const IWindowHandle& to)
{
    const int desktopHeight = platform::desktopGeometry().height();
    IWindow* source = windowWithHandle(from);
    IWindow* target = windowWithHandle(to);
    if (!source || !target)
        return point;
    QWidget* sourceWidget = source == desktopWindow() ? nullptr : platform::widgetOf(source);
    QWidget* targetWidget = target == desktopWindow() ? nullptr : platform::widgetOf(target);
    if ((source != desktopWindow() && !sourceWidget) || (target != desktopWindow() && !targetWidget))
        return point;
    QPoint global = sourceWidget
                        ? sourceWidget->mapToGlobal(QPoint(point.x, sourceWidget->height() - 1 - point.y))
                        : QPoint(point.x, desktopHeight - 1 - point.y);
    if (!targetWidget)
        return IPoint(global.x(), desktopHeight - 1 - global.y());
    const QPoint local = targetWidget->mapFromGlobal(global);
    return IPoint(local.x(), targetWidget->height() - 1 - local.y());
}

IWindow& IWindow::show(bool visible)
{
    if (QWidget* widget = core_->widget())
        widget->setVisible(visible);
    return *this;
}

bool IWindow::isVisible() const
{
    QWidget* widget = core_->widget();
    return widget && widget->isVisible();
}

IWindow& IWindow::enable(bool enabled)
{
    if (QWidget* widget = core_->widget())
        widget->setEnabled(enabled);
    return *this;
}

bool IWindow::isEnabled() const
{
    QWidget* widget = core_->widget();
    return widget && widget->isEnabled();
}

IWindow& IWindow::setFocus()
{
    if (QWidget* widget = core_->widget()) {
        if (widget->isWindow())
            widget->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
    }
    return *this;
}

bool IWindow::hasFocus() const
{
    QWidget* widget = core_->widget();
    return widget && widget->hasFocus();
}

IFont IWindow::font() const
{
    return core_->font();
}

IWindow& IWindow::setFont(const IFont& font)
{
    core_->storeFont(font);
    if (QWidget* widget = core_->widget())
        widget->setFont(platform::toQFont(font));
    return *this;
}

IWindow& IWindow::refresh(ChildWindows children)
{
    QWidget* widget = core_->widget();
    if (!widget)
        return *this;
    core_->invalidate(QRegion(widget->rect()));
    if (children == ChildWindows::included) {
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (IWindow* window = platform::windowOf(child))
                window->refresh(ChildWindows::included);
    }
    return *this;
}

IPresentationSpace* IWindow::presSpace()
{
    platform::WindowSurface& surface = core_->surface();
    if (platform::isUserInterfaceThread())
        return surface.acquireOverlay(core_->font(), core_->screenCaps());
    return surface.acquireImage(nullptr, core_->font(), core_->screenCaps());
}

void IWindow::releasePresSpace(IPresentationSpace* space)
{
    platform::WindowSurface* surface = core_->existingSurface();
    if (!surface || !surface->release(space))
        return;
    if (QWidget* widget = core_->widget(); widget && platform::isUserInterfaceThread()) {
        surface->applyPendingResize();
        widget->update();
    } else {
        core_->scheduleScreenUpdate();
    }
}

IPresentationSpace* IWindow::beginPaint(IRectangle* updateRect)
{
    const IRectangle update = core_->takeUpdateRect();
    if (updateRect)
        *updateRect = update;
    return core_->surface().acquireImage(&update, core_->font(), core_->screenCaps());
}

void IWindow::endPaint(IPresentationSpace* space)
{
    releasePresSpace(space);
}

IWindow& IWindow::capturePointer(bool capture)
{
    if (capture) {
        if (platform::capturedWindow && platform::capturedWindow != this)
            platform::capturedWindow->capturePointer(false);
        // Mouse messages that reach other windows are redirected here; a drag outside all windows
        // stays with the window where the button went down (Qt's implicit grab).
        platform::capturedWindow = this;
    } else if (platform::capturedWindow == this) {
        platform::capturedWindow = nullptr;
    }
    return *this;
}

bool IWindow::hasPointerCaptured() const
{
    return platform::capturedWindow == this;
}

bool IWindow::startTimer(const IWindowHandle& window, unsigned long timerId, unsigned long intervalMs)
{
    if (!platform::isUserInterfaceThread()) {
        // Timers belong to the user-interface thread.
        platform::Router* router = platform::router();
        if (!router || !platform::handleExists(window))
            return false;
        QMetaObject::invokeMethod(
            router, [=] { startTimer(window, timerId, intervalMs); }, Qt::QueuedConnection);
        return true;
    }
    IWindow* target = windowWithHandle(window);
    if (!target || target == desktopWindow())
        return false;
    target->core_->startTimer(timerId, intervalMs);
    return true;
}

bool IWindow::stopTimer(const IWindowHandle& window, unsigned long timerId)
{
    if (!platform::isUserInterfaceThread()) {
        platform::Router* router = platform::router();
        if (!router || !platform::handleExists(window))
            return false;
        QMetaObject::invokeMethod(
            router, [=] { stopTimer(window, timerId); }, Qt::QueuedConnection);
        return true;
    }
    IWindow* target = windowWithHandle(window);
    return target && target->core_->stopTimer(timerId);
}

long IWindow::systemValue(SystemValueId id)
{
    switch (id) {
    case SV_CXVSCROLL:
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return 0;
    }
    return 0;
}
