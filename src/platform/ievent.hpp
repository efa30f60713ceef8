#pragma once
// Messages as the handlers see them.
//
// IEvent is one message delivered to one window: its id, two parameters and the result that the sender
// gets back. The event classes below are views of the same message for one handler family; each is
// built from the IEvent it reads and adds only accessors.
#include "platform/ievent_data.hpp"
#include "platform/igeometry.hpp"
#include "platform/istring.hpp"
#include "platform/iwindow_handle.hpp"

class IWindow;

class IEvent {
  public:
    IEvent(IWindow* window, unsigned long eventId, const IEventParameter1& parameter1 = 0,
           const IEventParameter2& parameter2 = 0);
    virtual ~IEvent();
    IEvent(const IEvent&) = default;
    IEvent& operator=(const IEvent&) = default;

    // The window the message is delivered to, and its handle.
    IWindow* window() const { return window_; }
    IWindowHandle handle() const { return handle_; }

    unsigned long eventId() const { return eventId_; }
    const IEventParameter1& parameter1() const { return parameter1_; }
    const IEventParameter2& parameter2() const { return parameter2_; }

    // What the sender of the message gets back; 0 unless a handler or the default processing sets it.
    const IEventResult& result() const { return result_; }
    IEvent& setResult(const IEventResult& result)
    {
        result_ = result;
        return *this;
    }

  private:
    IWindow* window_;
    IWindowHandle handle_;
    unsigned long eventId_;
    IEventParameter1 parameter1_;
    IEventParameter2 parameter2_;
    IEventResult result_;
};

// WM_COMMAND and WM_SYSCOMMAND: the command id is the low half of parameter 1.
class ICommandEvent : public IEvent {
  public:
    explicit ICommandEvent(const IEvent& event) : IEvent(event) {}
    ~ICommandEvent() override;
    unsigned long commandId() const { return parameter1().number1(); }
    bool isSystemCommand() const { return eventId() == WM_SYSCOMMAND; }
};

// WM_PAINT. The update rectangle is the bounding box of the window's invalid region at the time of
// the message, in window pixels (origin bottom left). A paint handler is only called when it is not
// empty; the region is valid again once the message has been handled.
class IPaintEvent : public IEvent {
  public:
    explicit IPaintEvent(const IEvent& event);
    ~IPaintEvent() override;
    const IRectangle& rect() const { return rect_; }

  private:
    IRectangle rect_;
};

// Mouse messages. The pointer position is in pixels of the event's window, origin at its bottom left;
// it can lie outside the window while the window holds the pointer capture.
class IMouseEvent : public IEvent {
  public:
    explicit IMouseEvent(const IEvent& event) : IEvent(event) {}
    ~IMouseEvent() override;
    IPoint mousePosition() const { return {parameter1().signedNumber1(), parameter1().signedNumber2()}; }
};

class IMouseClickEvent : public IMouseEvent {
  public:
    enum MouseButton { button1 = 1, button2 = 2, button3 = 3 };
    enum MouseAction { click, doubleClick, down, up };

    explicit IMouseClickEvent(const IEvent& event) : IMouseEvent(event) {}
    ~IMouseClickEvent() override;
    MouseButton mouseButton() const;
    MouseAction mouseAction() const;
    // Whether the message is one of the button messages.
    static bool isClickEvent(unsigned long eventId);
};

// WM_CHAR. Parameter 1: flags in the low half (the KC_ values below), the repeat count in bits 16-23.
// Parameter 2: the character (code page 850) in the low half, the virtual key in the high half.
// The window with the keyboard focus gets the message; one that nobody handles goes on to the parent.
class IKeyboardEvent : public IEvent {
  public:
    enum Flags : unsigned long {
        KC_CHAR = 0x0001,       // the character half is set
        KC_VIRTUALKEY = 0x0002, // the virtual-key half is set
        KC_SHIFT = 0x0008,
        KC_CTRL = 0x0010,
        KC_ALT = 0x0020,
        KC_KEYUP = 0x0040,
        KC_PREVDOWN = 0x0080, // an automatic repeat
    };
    enum VirtualKey : unsigned long {
        noVirtualKey = 0,
        backSpace = 0x05,
        tab = 0x06,
        backTab = 0x07,
        newLine = 0x08, // the main Enter key
        shift = 0x09,
        ctrl = 0x0A,
        alt = 0x0B,
        esc = 0x0F,
        space = 0x10,
        pageUp = 0x11,
        pageDown = 0x12,
        end = 0x13,
        home = 0x14,
        left = 0x15,
        up = 0x16,
        right = 0x17,
        down = 0x18,
        insert = 0x1A,
        deleteKey = 0x1B,
        enter = 0x1E, // the Enter key of the numeric pad
        f1 = 0x20,    // f1 .. f12 are consecutive
        f12 = 0x2B,
    };

    explicit IKeyboardEvent(const IEvent& event) : IEvent(event) {}
    ~IKeyboardEvent() override;

    unsigned long flags() const { return parameter1().number1(); }
    bool isVirtual() const { return (flags() & KC_VIRTUALKEY) != 0; }
    bool isCharacter() const { return (flags() & KC_CHAR) != 0; }
    bool isUpTransition() const { return (flags() & KC_KEYUP) != 0; }
    bool isRepeat() const { return (flags() & KC_PREVDOWN) != 0; }
    bool isShiftDown() const { return (flags() & KC_SHIFT) != 0; }
    bool isCtrlDown() const { return (flags() & KC_CTRL) != 0; }
    bool isAltDown() const { return (flags() & KC_ALT) != 0; }
    VirtualKey virtualKey() const { return static_cast<VirtualKey>(parameter2().number2()); }
    char character() const { return static_cast<char>(parameter2().number1() & 0xFF); }
};
