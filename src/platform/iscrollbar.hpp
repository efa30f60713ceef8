#pragma once
// A scroll bar as the view state drives it: range, box position, line and page increments.
// The frame's own scroll bars implement it; tests may attach small fakes.
#include "platform/igeometry.hpp"

class IScrollBar {
  public:
    virtual ~IScrollBar() = default;
    virtual IScrollBar& setScrollBarRange(const IRange& range) = 0;
    virtual IRange scrollBarRange() const = 0;
    // Positions outside the range are passed on as they are; the bar shows them at its end.
    virtual IScrollBar& moveScrollBoxTo(int position) = 0;
    virtual int scrollBoxPosition() const = 0;
    virtual IScrollBar& setMinScrollIncrement(int lineIncrement) = 0;
    virtual int minScrollIncrement() const = 0;
    virtual IScrollBar& setPageScrollIncrement(int pageIncrement) = 0;
    virtual int pageScrollIncrement() const = 0;
};
