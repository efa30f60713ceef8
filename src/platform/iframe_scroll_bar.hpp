#pragma once
// A frame's own scroll bars: the vertical one right of the client, the horizontal one below it. They
// report to the frame (iscroll_handler.hpp) and do not move on line and page commands until the handler
// moves them.
#include "platform/iscrollbar.hpp"

#include <memory>

class IFrameWindow;

class IFrameScrollBar : public IScrollBar {
  public:
    enum Orientation { horizontal, vertical };

    // Shows the frame's scroll bar of that orientation and wraps it; the bar goes when the wrapper does.
    IFrameScrollBar(IFrameWindow* frame, Orientation orientation);
    ~IFrameScrollBar() override;
    IFrameScrollBar(const IFrameScrollBar&) = delete;
    IFrameScrollBar& operator=(const IFrameScrollBar&) = delete;

    Orientation orientation() const { return orientation_; }
    // FID_HORZSCROLL or FID_VERTSCROLL: the id its notifications carry.
    unsigned long id() const;

    IFrameScrollBar& setScrollBarRange(const IRange& range) override;
    IRange scrollBarRange() const override;
    IFrameScrollBar& moveScrollBoxTo(int position) override;
    int scrollBoxPosition() const override;
    IFrameScrollBar& setMinScrollIncrement(int lineIncrement) override;
    int minScrollIncrement() const override;
    IFrameScrollBar& setPageScrollIncrement(int pageIncrement) override;
    int pageScrollIncrement() const override;

    // What the user does to the bar, for tests: a click on an arrow or beside the box, and a drag of
    // the box through `positions` ending with its release.
    enum UserAction { lineBack, lineForward, pageBack, pageForward };
    void simulate(UserAction action);
    void simulateDrag(const int* positions, int count);

  private:
    class Control;
    struct Guard;
    // The control while it exists (the frame's widget may take it first).
    Control* alive() const;

    IFrameWindow* frame_;
    Orientation orientation_;
    Control* control_;
    std::unique_ptr<Guard> guard_;
};
