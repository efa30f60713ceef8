/*
 * Fills in the handle and paint rectangle when an event is built, and reads button and action of a
 * click message from its id alone. WM_BUTTON2DBLCLK, for example, gives button2 and doubleClick.
 * Both lookups expect an id that isClickEvent accepts, as their default branches answer button1
 * and click for anything else.
 */
#include "platform/ievent.hpp"

#include "platform/iwindow.hpp"
#include "platform/qt/window_core.hpp"

IEvent::IEvent(IWindow* window, unsigned long eventId, const IEventParameter1& parameter1,
               const IEventParameter2& parameter2)
    : window_(window), handle_(window ? window->handle() : IWindowHandle()), eventId_(eventId),
      parameter1_(parameter1), parameter2_(parameter2)
{
}

IEvent::~IEvent() = default;
ICommandEvent::~ICommandEvent() = default;

IPaintEvent::IPaintEvent(const IEvent& event) : IEvent(event), rect_(platform::paintRectOf(event.window())) {}

IPaintEvent::~IPaintEvent() = default;
IMouseEvent::~IMouseEvent() = default;
IMouseClickEvent::~IMouseClickEvent() = default;
IKeyboardEvent::~IKeyboardEvent() = default;

bool IMouseClickEvent::isClickEvent(unsigned long eventId)
{
    // The down, up and double-click ids run without a gap from 0x71 to 0x79, just above
    // WM_MOUSEMOVE; the three click ids lie apart and are compared singly.
    return (eventId >= WM_BUTTON1DOWN && eventId <= WM_BUTTON3DBLCLK) || eventId == WM_BUTTON1CLICK ||
           eventId == WM_BUTTON2CLICK || eventId == WM_BUTTON3CLICK;
}

IMouseClickEvent::MouseButton IMouseClickEvent::mouseButton() const
{
    switch (eventId()) {
    case WM_BUTTON2DOWN:
    case WM_BUTTON2UP:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON2CLICK:
        return button2;
    case WM_BUTTON3DOWN:
    case WM_BUTTON3UP:
    case WM_BUTTON3DBLCLK:
    case WM_BUTTON3CLICK:
        return button3;
    default:
        return button1;
    }
}

IMouseClickEvent::MouseAction IMouseClickEvent::mouseAction() const
{
    switch (eventId()) {
    case WM_BUTTON1DOWN:
    case WM_BUTTON2DOWN:
    case WM_BUTTON3DOWN:
        return down;
    case WM_BUTTON1UP:
    case WM_BUTTON2UP:
    case WM_BUTTON3UP:
        return up;
    case WM_BUTTON1DBLCLK:
    case WM_BUTTON2DBLCLK:
    case WM_BUTTON3DBLCLK:
        return doubleClick;
    // Of the button messages, just the three WM_BUTTONnCLICK ids get here.
    default:
        return click;
    }
}
