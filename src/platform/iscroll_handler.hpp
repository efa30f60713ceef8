#pragma once
// Scroll-bar notifications and their handler.
//
// A scroll bar reports to its owner (for the frame's own scroll bars, the frame) with WM_VSCROLL or
// WM_HSCROLL, sent at once: parameter 1 holds the scroll bar's id in its low half, parameter 2 the box
// position in its low half (signed) and the scroll command in its high half. The bar does not move by
// itself on a line or page command: whoever handles the command moves the box. While the box is dragged
// it follows the pointer and reports every move with SB_SLIDERTRACK; its release reports SB_SLIDERPOSITION.
// Every action ends with SB_ENDSCROLL.
#include "platform/ihandler.hpp"

inline constexpr unsigned long WM_VSCROLL = 0x0031;
inline constexpr unsigned long WM_HSCROLL = 0x0032;

// Ids of a frame's own controls.
inline constexpr unsigned long FID_MENU = 0x8005;
inline constexpr unsigned long FID_VERTSCROLL = 0x8006;
inline constexpr unsigned long FID_HORZSCROLL = 0x8007;
inline constexpr unsigned long FID_CLIENT = 0x8008;

// Scroll commands (high half of parameter 2). Line and page up stand for left on a horizontal bar,
// down for right.
enum ScrollCommand : unsigned {
    SB_LINEUP = 1,
    SB_LINEDOWN = 2,
    SB_PAGEUP = 3,
    SB_PAGEDOWN = 4,
    SB_SLIDERTRACK = 5,
    SB_SLIDERPOSITION = 6,
    SB_ENDSCROLL = 7,
};

class IScrollEvent : public IEvent {
  public:
    explicit IScrollEvent(const IEvent& event) : IEvent(event) {}
    ~IScrollEvent() override;

    bool isHorizontal() const { return eventId() == WM_HSCROLL; }
    bool isVertical() const { return eventId() == WM_VSCROLL; }
    // The id of the scroll bar that reports (FID_HORZSCROLL, FID_VERTSCROLL for a frame's own bars).
    unsigned long scrollBarId() const { return parameter1().number1(); }
    ScrollCommand scrollCommand() const { return static_cast<ScrollCommand>(parameter2().number2()); }
    // Where the dragged box is (SB_SLIDERTRACK, SB_SLIDERPOSITION).
    int newScrollBoxPosition() const { return parameter2().signedNumber1(); }
};

// Each notification goes to one operation by bar and command; each answers whether it handled it.
class IScrollHandler : public IHandler {
  public:
    ~IScrollHandler() override;

  protected:
    bool dispatchHandlerEvent(IEvent& event) override;

    virtual bool lineUp(IScrollEvent& event);
    virtual bool lineDown(IScrollEvent& event);
    virtual bool pageUp(IScrollEvent& event);
    virtual bool pageDown(IScrollEvent& event);
    virtual bool lineLeft(IScrollEvent& event);
    virtual bool lineRight(IScrollEvent& event);
    virtual bool pageLeft(IScrollEvent& event);
    virtual bool pageRight(IScrollEvent& event);
    // Every move of a box while it is dragged.
    virtual bool scrollBoxPosition(IScrollEvent& event);
    // The dragged box was released.
    virtual bool scrollEnded(IScrollEvent& event);
    // The end of any scroll action.
    virtual bool endScroll(IScrollEvent& event);
};
