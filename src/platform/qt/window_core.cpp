#include "platform/qt/window_core.hpp"

#include "platform/ievent.hpp"
#include "platform/qt/activation.hpp"
#include "platform/qt/coordinates.hpp"
#include "platform/qt/cross_thread_queue.hpp"
#include "platform/qt/font_conversion.hpp"
#include "platform/qt/window_manager.hpp"
#include "platform/qt/window_surface.hpp"

#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>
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
    if (!widget)
        return;
    if (auto* bridge = dynamic_cast<BridgeBase*>(widget))
        bridge->core = this;
    if (widget->isWindow())
        activation::follow();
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
    if (!paintScheduled_ && window_)
        paintScheduled_ = cross_thread::schedulePaint(window_->handle());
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

// X coordinates and sizes are 16-bit: a placement from a damaged profile is kept inside them.
constexpr long long largestCoordinate = 32767;

QMargins qtFrameMarginsOf(const QWidget* widget)
{
    const QRect outer = widget->frameGeometry();
    const QRect inner = widget->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// Whether the window manager has framed the window (Qt then knows its frame).
bool framed(const QWidget* widget)
{
    return widget->isVisible() && !qtFrameMarginsOf(widget).isNull();
}

} // namespace

QMargins WindowCore::frameMargins() const
{
    QWidget* widget = widget_.data();
    if (!widget)
        return QMargins();
    if (framed(widget))
        return qtFrameMarginsOf(widget);
    if (!extentsAsked_) {
        extentsAsked_ = true;
        // The question is about the native window: made here if it does not exist yet.
        announcedMargins_ = window_manager::frameExtents(widget->winId());
    }
    // A window manager that does not say: a new dialog expects the frame of its owner.
    return announcedMargins_.value_or(expectedMargins_);
}

QRect WindowCore::frameGeometry() const
{
    QWidget* widget = widget_.data();
    if (!widget)
        return QRect();
    if (framed(widget))
        return widget->frameGeometry();
    const QRect client = widget->geometry();
    const QMargins margins = frameMargins();
    // A window never placed is left where it is; its frame starts there.
    if (!widget->testAttribute(Qt::WA_Moved) && !widget->isVisible())
        return QRect(client.topLeft(), client.size().grownBy(margins));
    return client.marginsAdded(margins);
}

void WindowCore::placeTopLevel(const IRectangle& frame)
{
    QWidget* widget = widget_.data();
    if (!widget)
        return;
    const QMargins margins = frameMargins();
    // A placement of the program's own replaces any correction still to come.
    placementPending_ = false;
    applyTopLevel(frame, margins);
    // A window manager that said nothing of its frame: placed again once it has framed the window.
    placementPending_ = !framed(widget);
    pendingFrame_ = frame;
    appliedMargins_ = margins;
}

void WindowCore::applyTopLevel(const IRectangle& frame, const QMargins& margins)
{
    // Qt places the inside of the window manager's frame. Wide arithmetic: the edges may come from a
    // hand-edited profile.
    QWidget* widget = widget_.data();
    const long long desktopHeight = desktopGeometry().height();
    const long long left = static_cast<long long>(frame.left()) + margins.left();
    const long long top = desktopHeight - frame.top() + margins.top();
    const long long width =
        static_cast<long long>(frame.right()) - frame.left() - margins.left() - margins.right();
    const long long height =
        static_cast<long long>(frame.top()) - frame.bottom() - margins.top() - margins.bottom();
    auto coordinate = [](long long v) {
        return static_cast<int>(std::clamp(v, -largestCoordinate, largestCoordinate));
    };
    auto extent = [](long long v) { return static_cast<int>(std::clamp(v, 0LL, largestCoordinate)); };
    const QRect client(coordinate(left), coordinate(top), extent(width), extent(height));
    widget->setGeometry(client);
    appliedGeometry_ = widget->geometry();
    setCachedSize(ISize(widget->width(), widget->height()));
}

namespace {

// Qt answers an expose of a top-level window from its own copy of the widgets' pixels, and tells the
// widgets nothing: this watch on the native window tells the window's core.
class ExposeWatch : public QObject {
  public:
    ExposeWatch(QWindow* window, IWindowHandle frame) : QObject(window), frame_(frame)
    {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            if (WindowCore* core = WindowCore::of(IWindow::windowWithHandle(frame_)))
                core->exposed();
        return false;
    }

  private:
    IWindowHandle frame_;
};

} // namespace

void WindowCore::exposed()
{
    // The frame that the showing or resizing requested is at most this old: it serves the exposure.
    constexpr auto settling = std::chrono::milliseconds(250);
    if (std::chrono::steady_clock::now() - shownOrResizedAt_ >= settling)
        uncovered();
}

void WindowCore::uncovered()
{
    QWidget* top = widget_.data();
    if (!top || !top->isVisible())
        return;
    std::vector<QWidget*> widgets{top};
    for (QWidget* child : top->findChildren<QWidget*>())
        widgets.push_back(child);
    for (QWidget* widget : widgets) {
        WindowCore* core = WindowCore::of(windowOf(widget));
        if (!core || !widget->isVisible() || widget->window() != top)
            continue;
        // A drawing under way shows the whole window once it ends.
        WindowSurface* surface = core->existingSurface();
        if (surface && !surface->isBeingDrawn())
            core->invalidate(QRegion(widget->rect()));
    }
}

bool WindowCore::handleQtEvent(QWidget* widget, QEvent* event)
{
    if (event->type() == QEvent::Show && widget == widget_.data() && widget->isWindow() && !exposeWatch_ &&
        widget->windowHandle() && window_)
        exposeWatch_ = new ExposeWatch(widget->windowHandle(), window_->handle());
    if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) && widget == widget_.data() &&
        widget->isWindow())
        shownOrResizedAt_ = std::chrono::steady_clock::now();

    if (placementPending_ && widget == widget_.data() && framed(widget) &&
        (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        placementPending_ = false;
        // Only a window still where it was put: a move or resize of the user's stays as it is.
        const QMargins margins = qtFrameMarginsOf(widget);
        if (margins != appliedMargins_ && widget->geometry() == appliedGeometry_)
            applyTopLevel(pendingFrame_, margins);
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
