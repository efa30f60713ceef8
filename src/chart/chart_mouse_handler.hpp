#pragma once
// The chart's mouse handler: button messages and pointer moves go to the chart window's own operations.
#include "platform/ihandler.hpp"
#include "platform/iwindow_handle.hpp"

class ChartWindow;

class ChartMouseHandler : public IMouseHandler {
  public:
    explicit ChartMouseHandler(const ChartWindow& chart);
    ~ChartMouseHandler() override;

  protected:
    bool mouseClicked(IMouseClickEvent& event) override;
    bool mouseMoved(IMouseEvent& event) override;

  private:
    IWindowHandle chartHandle;
};
