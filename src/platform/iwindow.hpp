#pragma once
// Windows.
//
// Every window has a handle (IWindowHandle), an id, a parent (where it lies on the screen) and an owner
// (where its unhandled commands go). Messages reach a window's handlers, newest first, then its default
// processing (see ihandler.hpp). Coordinates are pixels with the origin at the bottom left, y upwards:
// a window's own pixels for its contents, its parent's for its position (the desktop's for a top-level
// window).
//
// Windows are built, changed and destroyed on the user-interface thread. From any thread one may post
// to a handle, take and release a presentation space, and read the size and the font.
//
// The screen: each window that is drawn into has an image of its own, as large as the window. A
// presentation space of the window draws into that image; the layer puts the image on the screen after
// the drawing ends (the presentation space is released or the paint ends). While another thread draws
// the image, the user-interface thread draws into an overlay of the window instead (see presSpace); the
// overlay is combined with the image on the screen by exclusive or.
#include "platform/ievent_data.hpp"
#include "platform/ifont.hpp"
#include "platform/igeometry.hpp"
#include "platform/istring.hpp"
#include "platform/iwindow_handle.hpp"

#include <memory>
#include <vector>

class IEvent;
class IHandler;
class IPresentationSpace;

namespace platform {
class WindowCore;
}

class IWindow {
  public:
    virtual ~IWindow();
    IWindow(const IWindow&) = delete;
    IWindow& operator=(const IWindow&) = delete;

    // The desktop: the parent of top-level windows and the owner of the boxes raised before any window
    // exists. Its size is the screen's; it takes no messages.
    static IWindow* desktopWindow();
    // The window with that handle, or nullptr when there is none (any more).
    static IWindow* windowWithHandle(const IWindowHandle& handle);
    // The active top-level window (the frame with the input focus), or nullptr.
    static IWindow* activeWindow();

    IWindowHandle handle() const { return handle_; }
    unsigned long id() const { return id_; }
    IWindow* parent() const { return parent_; }
    IWindow* owner() const { return owner_; }

    // Messages. postEvent is safe from any thread; see IWindowHandle.
    bool postEvent(unsigned long eventId, const IEventParameter1& parameter1 = 0,
                   const IEventParameter2& parameter2 = 0) const;
    IEventResult sendEvent(unsigned long eventId, const IEventParameter1& parameter1 = 0,
                           const IEventParameter2& parameter2 = 0);

    // Position in the parent (bottom-left corner) and size. For a top-level frame these are of the whole
    // frame on the desktop, title bar and borders included. size() is safe from any thread; off the
    // user-interface thread it is the size of the window's drawing area.
    IPoint position() const;
    ISize size() const;
    // Position and size together, in the parent's coordinates.
    IRectangle rect() const;
    IWindow& moveTo(const IPoint& position);
    IWindow& sizeTo(const ISize& size);
    IWindow& moveSizeTo(const IRectangle& rectangle);
    // `point` in the coordinates of window `from` converted to those of window `to` (either may be the
    // desktop's handle). Unknown handles leave the point as it is.
    static IPoint mapPoint(const IPoint& point, const IWindowHandle& from, const IWindowHandle& to);

    IWindow& show(bool visible = true);
    IWindow& hide() { return show(false); }
    bool isVisible() const;
    IWindow& enable(bool enabled = true);
    IWindow& disable() { return enable(false); }
    bool isEnabled() const;
    IWindow& setFocus();
    bool hasFocus() const;

    // The font the window's text is drawn in. font() is safe from any thread.
    IFont font() const;
    virtual IWindow& setFont(const IFont& font);

    // Invalidates the whole window (and, unless excluded, its child windows): a WM_PAINT follows through
    // the message queue; nothing is painted at once. Repeated invalidations before that paint make one.
    enum class ChildWindows { included, excluded };
    IWindow& refresh(ChildWindows children = ChildWindows::included);

    // A presentation space of the window, until releasePresSpace. On any thread but the user-interface
    // thread it draws into the window's image (one thread at a time: a second thread waits until the
    // first has released it); the image is put on the screen when the space is released. On the
    // user-interface thread it draws into the overlay, which is meant for drawing with the FM_XOR mix:
    // drawing the same figure twice leaves the screen as it was. Taking the image for a new drawing
    // (here or in beginPaint) clears the overlay where the drawing may reach.
    IPresentationSpace* presSpace();
    void releasePresSpace(IPresentationSpace* space);

    // Painting on the user-interface thread, normally inside a WM_PAINT: a presentation space of the
    // window's image clipped to the update rectangle (returned through `updateRect` when given), and the
    // region validated. endPaint releases the space and puts the image on the screen.
    IPresentationSpace* beginPaint(IRectangle* updateRect = nullptr);
    void endPaint(IPresentationSpace* space);

    // Pointer capture: while a window holds it, every mouse message that reaches the program's windows
    // goes to that window, with positions in its coordinates even outside it; while a button is held,
    // moves outside all windows still reach the window where it went down. At most one window holds it.
    IWindow& capturePointer(bool capture = true);
    IWindow& releasePointer() { return capturePointer(false); }
    bool hasPointerCaptured() const;

    // Window timers. Starting a timer that runs already re-arms it with the new interval: its next
    // WM_TIMER comes one full interval later. Each WM_TIMER carries the timer id (its low 16 bits) in
    // parameter 1. Timers end with their window. Both answer false when the handle names no window; stop
    // also when the window has no such timer.
    static bool startTimer(const IWindowHandle& window, unsigned long timerId, unsigned long intervalMs);
    static bool stopTimer(const IWindowHandle& window, unsigned long timerId);

    // System values.
    enum SystemValueId : long {
        SV_CXVSCROLL = 22, // width of a vertical scroll bar, in pixels
    };
    static long systemValue(SystemValueId id);

  protected:
    // Subclasses make the core (the window underneath) and hand it over.
    IWindow(std::unique_ptr<platform::WindowCore> core, unsigned long id, IWindow* parent, IWindow* owner);

    // What happens to a message that no handler took. This version passes commands on to the owner
    // (result from there) and does nothing for every other message.
    virtual void defaultProcedure(IEvent& event);

    platform::WindowCore& core() const { return *core_; }

  private:
    friend class IHandler;
    friend class IControl;
    friend class platform::WindowCore;

    // Delivers a message: handlers newest first, then defaultProcedure. Answers whether a handler took
    // it; the result is in the event.
    bool dispatch(IEvent& event);
    void addHandler(IHandler* handler);
    void removeHandler(IHandler* handler);

    std::unique_ptr<platform::WindowCore> core_;
    IWindowHandle handle_;
    unsigned long id_;
    IWindow* parent_;
    IWindow* owner_;
    std::vector<IHandler*> handlers_; // oldest first
    int forwardDepth_ = 0;
};
