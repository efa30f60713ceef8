#include "platform/qt/window_core.hpp"

#include "platform/ievent.hpp"
#include "platform/qt/coordinates.hpp"
#include "platform/qt/cross_thread_queue.hpp"
#include "platform/qt/font_conversion.hpp"
#include "platform/qt/window_surface.hpp"

#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>
#include <climits>

namespace platform {

IWindow* capturedWindow = nullptr;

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
    // The queue is made, and its first wake-up prepared, on the thread that makes the windows.
    cross_thread::available();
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

void WindowCore::attach(IWindow* window)
{
    window_ = window;
    QWidget* widget = widget_.data();
    // Like a child made with the visible style: it shows with its parent, or at once when the parent is
    // already on the screen.
    if (showOnAttach_ && widget && widget->parentWidget() && widget->parentWidget()->isVisible())
        widget->show();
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
    cross_thread::enqueue([handle = window_->handle()] {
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
        if (cross_thread::available()) {
            paintScheduled_ = true;
            cross_thread::schedulePaint(window_->handle());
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

QMargins WindowCore::frameMargins() const
{
    QWidget* widget = widget_.data();
    if (!widget)
        return QMargins();
    const QMargins real = frameMarginsOf(widget);
    return real.isNull() && !widget->isVisible() ? expectedMargins_ : real;
}

void WindowCore::placeTopLevel(const IRectangle& frame)
{
    QWidget* widget = widget_.data();
    if (!widget)
        return;
    const QMargins margins = frameMargins();
    applyTopLevel(frame, margins);
    // Before the window manager has framed the window its frame counts only what is expected; placing the
    // window again once it is framed keeps the frame the size asked for (a saved placement must not grow
    // at every start).
    placementPending_ = !widget->isVisible() || frameMarginsOf(widget).isNull();
    pendingFrame_ = frame;
    appliedMargins_ = margins;
}

void WindowCore::applyTopLevel(const IRectangle& frame, const QMargins& margins)
{
    // Qt places the inside of the window manager's frame.
    QWidget* widget = widget_.data();
    widget->setGeometry(toQtDesktopRect(frame).marginsRemoved(margins));
    setCachedSize(ISize(widget->width(), widget->height()));
}

bool WindowCore::handleQtEvent(QWidget* widget, QEvent* event)
{
    if (placementPending_ && widget->isVisible() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // Only the window manager's frame counts: a window just shown is not framed yet.
        const QMargins margins = frameMarginsOf(widget);
        if (!margins.isNull() && margins != appliedMargins_) {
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
        return !widgetHandlesMouse_;
    case QEvent::KeyPress:
        return dispatchKey(static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

} // namespace platform
