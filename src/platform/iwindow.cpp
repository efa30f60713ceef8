/*
 * Carries messages, geometry, painting, pointer capture and timers between the program's windows
 * and the Qt widgets in their cores. Windows are known to other threads by handle, and a queued
 * call looks its handle up again when it runs, so a window destroyed meanwhile is simply not
 * found. On the user-interface thread sendEvent builds an IEvent, and dispatch offers it to the
 * handlers and then to defaultProcedure, which passes unclaimed commands to the owner. Handlers
 * may destroy the window they serve, so the core's alive token is tested before members are used
 * again.
 */
#include "platform/iwindow.hpp"

#include "platform/detail/window_registry.hpp"
#include "platform/ievent.hpp"
#include "platform/ihandler.hpp"
#include "platform/qt/activation.hpp"
#include "platform/qt/coordinates.hpp"
#include "platform/qt/cross_thread_queue.hpp"
#include "platform/qt/font_conversion.hpp"
#include "platform/qt/window_core.hpp"
#include "platform/qt/window_surface.hpp"

#include <QApplication>
#include <QStyle>
#include <algorithm>
#include <condition_variable>
#include <mutex>

using platform::WindowCore;

// --- IWindowHandle ---

bool IWindowHandle::postEvent(unsigned long eventId, const IEventParameter1& parameter1,
                              const IEventParameter2& parameter2) const
{
    if (!platform::window_registry::contains(*this) || !platform::cross_thread::available())
        return false;
    // Everything is captured by value, since the caller's parameters may be gone when the queued
    // call runs.
    platform::cross_thread::enqueue([target = *this, eventId, parameter1, parameter2] {
        // A window that is gone by now drops the message.
        if (IWindow* window = IWindow::windowWithHandle(target))
            window->sendEvent(eventId, parameter1, parameter2);
    });
    return true;
}

IEventResult IWindowHandle::sendEvent(unsigned long eventId, const IEventParameter1& parameter1,
                                      const IEventParameter2& parameter2) const
{
    // This thread is the one that runs queued calls, so queueing here and waiting for the reply
    // would block for ever.
    if (platform::isUserInterfaceThread()) {
        IWindow* window = IWindow::windowWithHandle(*this);
        return window ? window->sendEvent(eventId, parameter1, parameter2) : IEventResult();
    }
    if (!platform::window_registry::contains(*this) || !platform::cross_thread::available())
        return IEventResult();
    struct Reply {
        std::mutex mutex;
        std::condition_variable done;
        bool ready = false;
        IEventResult result;
    };
    // The caller and the queued call share the reply, so it lasts until the later of the two lets
    // go of it.
    auto reply = std::make_shared<Reply>();
    platform::cross_thread::enqueue([reply, target = *this, eventId, parameter1, parameter2] {
        IEventResult result;
        // A window that is gone leaves the result at its default, but the reply is still marked
        // ready below, so the caller wakes.
        if (IWindow* window = IWindow::windowWithHandle(target))
            result = window->sendEvent(eventId, parameter1, parameter2);
        // Locked only after the event has been handled, so the handlers run without this mutex.
        std::lock_guard lock(reply->mutex);
        reply->result = result;
        reply->ready = true;
        reply->done.notify_all();
    });
    std::unique_lock lock(reply->mutex);
    // Testing the flag covers a reply that came before the wait began, as well as spurious
    // wake-ups.
    reply->done.wait(lock, [&] { return reply->ready; });
    return reply->result;
}

// --- IWindow ---

namespace {

// Stands for the whole screen, with no id, parent or owner. Methods compare against
// desktopWindow() where the desktop needs different treatment from a window with a widget.
class DesktopWindow : public IWindow {
  public:
    DesktopWindow() : IWindow(std::make_unique<WindowCore>(nullptr), 0, nullptr, nullptr) {}
};

} // namespace

IWindow::IWindow(std::unique_ptr<WindowCore> core, unsigned long id, IWindow* parent, IWindow* owner)
    : core_(std::move(core)), id_(id), parent_(parent), owner_(owner)
{
    handle_ = platform::window_registry::add(this);
    core_->attach(this);
}

IWindow::~IWindow()
{
    // No window keeps pointing at this one.
    platform::window_registry::remove(handle_, [this](IWindow* window) {
        if (window->parent_ == this)
            window->parent_ = nullptr;
        if (window->owner_ == this)
            window->owner_ = nullptr;
    });
    // The link between window and handler is kept on both sides, so each handler must forget this
    // window too, or its list would keep a dangling pointer.
    for (IHandler* handler : std::vector<IHandler*>(handlers_))
        std::erase(handler->windows_, this);
    handlers_.clear();
}

IWindow* IWindow::desktopWindow()
{
    // Made on the first call and the same object ever after, which is what lets other methods
    // recognise the desktop by comparing pointers.
    static DesktopWindow desktop;
    return &desktop;
}

IWindow* IWindow::windowWithHandle(const IWindowHandle& handle)
{
    return platform::window_registry::find(handle);
}

IWindow* IWindow::activeWindow()
{
    // Without a QApplication, either none yet or only a QCoreApplication, there are no widgets and
    // so no active window.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    // Inside the press that made the frame active: the window active when the button went down.
    if (const std::optional<IWindowHandle>& atPress = platform::activation::activeOverride())
        return windowWithHandle(*atPress);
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
    // From another thread the handle's sendEvent queues the event and waits; the queued call then
    // comes back to this method on the user-interface thread.
    if (!platform::isUserInterfaceThread())
        return handle_.sendEvent(eventId, parameter1, parameter2);
    IEvent event(this, eventId, parameter1, parameter2);
    dispatch(event);
    return event.result();
}

bool IWindow::dispatch(IEvent& event)
{
    // This copy can still be read after the core is gone. Once it turns false, a handler has
    // destroyed this window and no member may be touched, not even to lower dispatchDepth.
    auto token = core_->alive;
    ++core_->dispatchDepth;
    // Handlers may be attached, detached or destroyed by the handlers called here.
    const std::vector<IHandler*> snapshot(handlers_.rbegin(), handlers_.rend());
    bool handled = false;
    // The newest handler is asked first: with A and then B attached, B sees the event first, and
    // if B takes it neither A nor the default procedure runs.
    for (IHandler* handler : snapshot) {
        if (!*token)
            return handled;
        // The snapshot may name a handler that has since been detached or destroyed, so its
        // pointer is looked for in the live list before it is followed.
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
    // Other messages end here with the result they already have; only these three kinds travel up
    // the owners.
    if (id != WM_COMMAND && id != WM_SYSCOMMAND && id != WM_CONTROL)
        return;
    // Commands nobody here takes belong to the owner. The depth bound stops an owner cycle.
    if (!owner_ || owner_ == desktopWindow() || forwardDepth_ >= 16)
        return;
    auto token = core_->alive;
    // Counted per window: if A and B own each other, a command raises both counts by one each
    // round, and it stops when the window it reaches already stands at 16.
    ++forwardDepth_;
    IEvent forwarded(owner_, id, event.parameter1(), event.parameter2());
    owner_->dispatch(forwarded);
    // The event belongs to the caller and can be written even if the owner's handlers destroyed
    // this window; forwardDepth_ cannot, hence the token test after it.
    event.setResult(forwarded.result());
    if (*token)
        --forwardDepth_;
}

void IWindow::addHandler(IHandler* handler)
{
    // Duplicates are not filtered: a handler added twice can be asked twice for one event, and
    // removeHandler takes out both entries. Only this window's list changes here, not the
    // handler's own.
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
    // A top-level window is placed by its outer frame, title bar and borders included, in desktop
    // coordinates.
    if (widget->isWindow())
        return platform::fromQtDesktopRect(core_->frameGeometry()).bottomLeft();
    return platform::childRect(widget).bottomLeft();
}

ISize IWindow::size() const
{
    if (this == desktopWindow()) {
        const QRect desktop = platform::desktopGeometry();
        return ISize(desktop.width(), desktop.height());
    }
    QWidget* widget = core_->widget();
    // Qt widgets may be used only on the user-interface thread, so other threads get the size last
    // stored in the core.
    if (!widget || !platform::isUserInterfaceThread())
        return core_->cachedSize();
    // The frame counts for a top-level window here as in position(), so that rect() describes one
    // and the same rectangle.
    const QSize size = widget->isWindow() ? core_->frameGeometry().size() : widget->size();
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
    platform::placeChild(widget, r);
    // Read back from the widget instead of taken from r, because Qt keeps a widget within its
    // minimum and maximum size.
    core_->setCachedSize(ISize(widget->width(), widget->height()));
    return *this;
}

IPoint IWindow::mapPoint(const IPoint& point, const IWindowHandle& from, const IWindowHandle& to)
{
    IWindow* source = windowWithHandle(from);
    IWindow* target = windowWithHandle(to);
    // If either window is gone or has no widget, the point comes back unconverted, and the caller
    // gets no sign of it.
    if (!source || !target)
        return point;
    QWidget* sourceWidget = source == desktopWindow() ? nullptr : platform::widgetOf(source);
    QWidget* targetWidget = target == desktopWindow() ? nullptr : platform::widgetOf(target);
    if ((source != desktopWindow() && !sourceWidget) || (target != desktopWindow() && !targetWidget))
        return point;
    // The way leads through Qt's global coordinates. Each widget's height is needed because the
    // program counts y from the bottom edge and Qt from the top.
    const QPoint global = sourceWidget
                              ? sourceWidget->mapToGlobal(platform::toQtPoint(point, sourceWidget->height()))
                              : platform::toQtDesktopPoint(point);
    if (!targetWidget)
        return platform::fromQtDesktopPoint(global);
    return platform::fromQtPoint(targetWidget->mapFromGlobal(global), targetWidget->height());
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
    // Qt also answers false while a parent is hidden, so a child that was shown inside a hidden
    // frame is not yet visible.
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
    // A disabled parent makes this false as well, whatever was last set on this window.
    return widget && widget->isEnabled();
}

IWindow& IWindow::setFocus()
{
    if (QWidget* widget = core_->widget()) {
        // Focus set inside an inactive window takes effect only once that window becomes active,
        // so a top-level window is activated too.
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
    // Stored even when there is no widget, since font() and the presentation spaces take the font
    // from the core.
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
        // A child widget that belongs to no IWindow is passed over together with everything inside
        // it.
        for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (IWindow* window = platform::windowOf(child))
                window->refresh(ChildWindows::included);
    }
    return *this;
}

IPresentationSpace* IWindow::presSpace()
{
    platform::WindowSurface& surface = core_->surface();
    // The user-interface thread draws on an overlay, other threads into an image. The null pointer
    // stands where beginPaint gives its update rectangle.
    if (platform::isUserInterfaceThread())
        return surface.acquireOverlay(core_->font(), core_->screenCaps());
    return surface.acquireImage(nullptr, core_->font(), core_->screenCaps());
}

void IWindow::releasePresSpace(IPresentationSpace* space)
{
    platform::WindowSurface* surface = core_->existingSurface();
    // Stops when no surface was ever made or it does not accept the space back; nothing is
    // repainted then.
    if (!surface || !surface->release(space))
        return;
    if (QWidget* widget = core_->widget(); widget && platform::isUserInterfaceThread()) {
        // A resize held back while the space was in use is caught up before the repaint is
        // requested.
        surface->applyPendingResize();
        widget->update();
    } else {
        // QWidget::update may not be called from another thread, so the core is asked to schedule
        // the repaint.
        core_->scheduleScreenUpdate();
    }
}

IPresentationSpace* IWindow::beginPaint(IRectangle* updateRect)
{
    // Taken once and used twice, so that the caller and the space work with the same area.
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
        // One window at most holds the pointer, so an earlier holder gives it up first.
        if (platform::capturedWindow && platform::capturedWindow != this)
            platform::capturedWindow->capturePointer(false);
        // Mouse messages that reach other windows are redirected here; a drag outside all windows
        // stays with the window where the button went down (Qt's implicit grab).
        platform::capturedWindow = this;
    } else if (platform::capturedWindow == this) {
        // Only the holder gets here: a late release by a window that has already lost the pointer
        // leaves the new holder alone.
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
        if (!platform::cross_thread::available() || !platform::window_registry::contains(window))
            return false;
        // True here means that the request was queued; what the later call returns on the
        // user-interface thread is not passed back.
        return platform::cross_thread::enqueue([=] { startTimer(window, timerId, intervalMs); });
    }
    IWindow* target = windowWithHandle(window);
    // The desktop takes no timers.
    if (!target || target == desktopWindow())
        return false;
    target->core_->startTimer(timerId, intervalMs);
    return true;
}

bool IWindow::stopTimer(const IWindowHandle& window, unsigned long timerId)
{
    if (!platform::isUserInterfaceThread()) {
        if (!platform::cross_thread::available() || !platform::window_registry::contains(window))
            return false;
        // As in startTimer the answer is about queueing, so it does not tell whether such a timer
        // was running.
        return platform::cross_thread::enqueue([=] { stopTimer(window, timerId); });
    }
    IWindow* target = windowWithHandle(window);
    return target && target->core_->stopTimer(timerId);
}

long IWindow::systemValue(SystemValueId id)
{
    switch (id) {
    case SV_CXVSCROLL:
        // The width comes from the current widget style, which needs a QApplication; without one
        // the answer is 0.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return 0;
    }
    return 0;
}
