#pragma once
// Private to the platform layer: the Qt widget under each window and the glue between Qt's events and
// the windows' messages (Qt's events become messages in window_core.cpp and, for the mouse and the keys,
// window_input.cpp).
//
// One message's way, Enter pressed in a dialog's control:
//  1. Bridged<Base>::event (below) gives the QKeyEvent to the control's core first; handleQtEvent
//     (window_core.cpp) hands it to dispatchKey (window_input.cpp), which makes it WM_CHAR for the window.
//  2. IWindow::dispatch (iwindow.cpp) offers it to the window's handlers, newest first; each one's
//     dispatchHandlerEvent (ihandler.cpp) takes only its own messages (IKeyboardHandler: WM_CHAR, to key,
//     then virtualKeyPress or characterKeyPress), and the first to answer true ends the round.
//  3. Taken by none, it goes to the window's defaultProcedure: IWindow's passes commands (WM_COMMAND,
//     WM_SYSCOMMAND, WM_CONTROL) on to the owner; a frame's (iframe_window.cpp) ends them, closes on
//     SC_CLOSE (a dialog cancels) and gives a dialog's keys to handleDialogKey (dialog.cpp), which clicks
//     the default button on Enter.
//  4. A key no handler took goes back to Qt (dispatchKey answers false): to the widget's own handling
//     and, should that ignore it, to the parent widget. So the control's Enter reaches the dialog's frame
//     through steps 1 to 3 again.
#include "platform/ipresentation_space.hpp"
#include "platform/iwindow.hpp"
#include "platform/qt/screen.hpp"

#include <QMargins>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class QTimer;
class QMouseEvent;
class QKeyEvent;

namespace platform {

class WindowSurface;

// What every widget under a window knows of its window.
class BridgeBase {
  public:
    virtual ~BridgeBase() = default;
    class WindowCore* core = nullptr;
};

// A Qt widget class with its events routed through the window's core first.
template <class Base> class Bridged : public Base, public BridgeBase {
  public:
    using Base::Base;

  protected:
    bool event(QEvent* event) override;
};

// The part of a window that lives on the Qt side.
class WindowCore {
  public:
    // Takes `widget` (nullptr for the desktop), which must be a Bridged widget.
    explicit WindowCore(QWidget* widget);
    ~WindowCore();
    WindowCore(const WindowCore&) = delete;
    WindowCore& operator=(const WindowCore&) = delete;

    IWindow* window() const { return window_; }
    QWidget* widget() const { return widget_.data(); }
    // The core of a window (nullptr for nullptr).
    static WindowCore* of(const IWindow* window) { return window ? window->core_.get() : nullptr; }

    // Qt's events for the widget; true when consumed.
    bool handleQtEvent(QWidget* widget, QEvent* event);

    // Painting: the invalid region (Qt coordinates), the WM_PAINT that follows it, and the update
    // rectangle while that message is handled.
    void invalidate(const QRegion& region);
    void deliverPaint();
    bool isPainting() const { return painting_; }
    IRectangle paintRect() const { return paintRect_; }
    // The update rectangle for beginPaint: the painted one inside WM_PAINT, else the invalid region's
    // bounds, which become valid.
    IRectangle takeUpdateRect();

    // The image, overlay and screen copy; made when first needed.
    WindowSurface& surface();
    WindowSurface* existingSurface() const { return surface_.load(); }
    // Has the widget show the surface again; any thread.
    void scheduleScreenUpdate();

    // The display's capabilities, as the window's presentation spaces answer them.
    const IDeviceCaps& screenCaps() const { return caps_; }

    ISize cachedSize() const;
    void setCachedSize(const ISize& size);
    IFont font() const;
    void storeFont(const IFont& font);

    void startTimer(unsigned long timerId, unsigned long intervalMs);
    bool stopTimer(unsigned long timerId);

    // The native window of the top-level window was exposed. Showing and resizing expose it too, and
    // have invalidated the window already: an exposure soon after them is theirs, not an uncovering.
    void exposed();
    // A part of the top-level window came into view again (it was covered, or minimized): each window
    // in it that shows an image of its own gets a WM_PAINT, as for any other damage.
    void uncovered();

    // Makes the window show with its parent once it is attached (see the control factory).
    void showWithParentOnAttach() { showOnAttach_ = true; }
    // Mouse messages go to the window's handlers and then on to the widget's own handling, for
    // controls over Qt's widgets (buttons, lists) that act on the mouse themselves.
    void letWidgetHandleMouse() { widgetHandlesMouse_ = true; }

    // The frame a top-level window expects around it should the window manager not say what it will put
    // there (a new dialog expects its owner's).
    void expectFrameMargins(const QMargins& margins) { expectedMargins_ = margins; }

    // Places a top-level window: `frame` is the whole frame on the desktop, title bar and borders
    // included. The window manager is asked beforehand what it will put around the window; should it not
    // say, the placement is corrected once the window is framed, unless the window was moved meanwhile.
    void placeTopLevel(const IRectangle& frame);
    // A top-level window's whole frame on the desktop (Qt coordinates): as framed by the window manager,
    // or, before that, the frame that it said it will put around the window.
    QRect frameGeometry() const;
    // The title bar and borders around a top-level window's client area, likewise.
    QMargins frameMargins() const;

    // Set while a message is being dispatched to the window (the widget is then not deleted at once).
    int dispatchDepth = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  private:
    friend class ::IWindow;

    // Called by IWindow's constructor once the window is registered.
    void attach(IWindow* window);

    void dispatchMouse(QWidget* widget, QMouseEvent* event);
    bool dispatchKey(QKeyEvent* event);
    void applyTopLevel(const IRectangle& frame, const QMargins& margins);

    IWindow* window_ = nullptr;
    QPointer<QWidget> widget_;
    bool showOnAttach_ = false;
    bool widgetHandlesMouse_ = false;

    QRegion invalid_;
    bool paintScheduled_ = false;
    bool painting_ = false;
    IRectangle paintRect_;

    mutable std::mutex surfaceMutex_;
    std::unique_ptr<WindowSurface> ownedSurface_;
    std::atomic<WindowSurface*> surface_{nullptr};

    IDeviceCaps caps_; // read by any thread, written only at construction

    mutable std::mutex stateMutex_;
    ISize size_;
    IFont font_;

    std::map<unsigned long, QTimer*> timers_;

    bool placementPending_ = false;
    IRectangle pendingFrame_;
    QMargins appliedMargins_;
    QMargins expectedMargins_;
    QRect appliedGeometry_;
    QPointer<QObject> exposeWatch_;
    std::chrono::steady_clock::time_point shownOrResizedAt_;
    mutable bool extentsAsked_ = false;
    mutable std::optional<QMargins> announcedMargins_; // what the window manager said before framing

    // Click detection: where each button went down, and whether a click may still follow.
    QPoint pressPosition_[4];
    bool clickPending_[4] = {};
};

template <class Base> bool Bridged<Base>::event(QEvent* event)
{
    if (core && core->handleQtEvent(this, event))
        return true;
    return Base::event(event);
}

// The window that holds the pointer capture, if any (user-interface thread).
extern IWindow* capturedWindow;

// The window under a widget, and the widget under a window (nullptr when there is none).
IWindow* windowOf(const QWidget* widget);
QWidget* widgetOf(const IWindow* window);
// The update rectangle of the WM_PAINT being handled by `window`.
IRectangle paintRectOf(const IWindow* window);

// What the screen shows of the window: its image combined with its overlay (an empty image when the
// window has not been drawn into). For tests and for the widget's own painting.
QImage screenImageOf(const IWindow* window);

} // namespace platform
