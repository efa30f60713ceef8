#pragma once
// A horizontal slider of a dialog: an arm on a scale of `positions` positions (template), 0 at the left,
// with a tick at each. The user moves the arm by dragging it, clicking beside it or with the arrow
// keys; with snapping it comes to rest only on a position. Each time it comes to rest on a new position
// (also when the program moves it) the slider reports CN_SLIDERCHANGED; nothing is reported while the
// arm is being dragged.
#include "platform/icontrol.hpp"

class IProgressIndicator : public IControl {
  public:
    ~IProgressIndicator() override;

    // The arm's position, 0 at the left.
    unsigned long armTickOffset() const;
    // Moves the arm to position `tick` (kept on the scale).
    IProgressIndicator& moveArmToTick(unsigned long tick);
    // How many positions the scale has.
    unsigned long tickCount() const;

  protected:
    IProgressIndicator(unsigned long id, IWindow* dialog);
};

class ISlider : public IProgressIndicator {
  public:
    ISlider(unsigned long id, IWindow* dialog);
    ~ISlider() override;
};
