#pragma once
// The handler families of control messages. Each takes only its own notifications (of any control);
// the handler answers whether it handled the message, and the result goes back as for every handler.
#include "platform/icontrol_event.hpp"
#include "platform/ihandler.hpp"

// CN_SELECT (selected) and CN_ENTER (enter): list boxes, push buttons, check boxes, radio buttons;
// CN_DESELECT (deselected): list boxes.
class ISelectHandler : public IHandler {
  public:
    ~ISelectHandler() override;

  protected:
    bool dispatchHandlerEvent(IEvent& event) override;
    virtual bool enter(IControlEvent& event);
    virtual bool selected(IControlEvent& event);
    virtual bool deselected(IControlEvent& event);
};

// CN_CHANGE: entry fields.
class IEditHandler : public IHandler {
  public:
    ~IEditHandler() override;

  protected:
    bool dispatchHandlerEvent(IEvent& event) override;
    virtual bool edit(IControlEvent& event);
};

// CN_SPINUP, CN_SPINDOWN and CN_ENDSPIN: spin buttons.
class ISpinHandler : public IHandler {
  public:
    ~ISpinHandler() override;

  protected:
    bool dispatchHandlerEvent(IEvent& event) override;
    virtual bool arrowUp(IControlEvent& event);
    virtual bool arrowDown(IControlEvent& event);
    virtual bool spinEnded(IControlEvent& event);
};

// CN_SLIDERCHANGED: sliders.
class ISliderArmHandler : public IHandler {
  public:
    ~ISliderArmHandler() override;

  protected:
    bool dispatchHandlerEvent(IEvent& event) override;
    virtual bool positionChanged(IControlEvent& event);
};
