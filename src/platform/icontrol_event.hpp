#pragma once
// Control messages (WM_CONTROL): what the user did to a control, reported to its dialog.
//
// Parameter 1: the control's id in the low half, the notification code in the high half. Parameter 2:
// the handle of the control window. The event's window is the dialog, also for the handlers attached
// to the control itself.
#include "platform/ievent.hpp"

// Notification codes.
enum ControlNotification : unsigned long {
    CN_SELECT = 1,        // a list line selected (also by the program); a button clicked by the user
    CN_ENTER = 2,         // Enter on a list line, or a double click on it
    CN_CHANGE = 3,        // the text of an entry field changed (typed, pasted or set by the program)
    CN_SPINUP = 4,        // a spin field stepped up by its arrow or the Up key (sent after the step)
    CN_SPINDOWN = 5,      // a spin field stepped down
    CN_ENDSPIN = 6,       // the arrow or key that spun it was released
    CN_SLIDERCHANGED = 7, // a slider's arm came to rest on a new position (by the user or the program);
                          // not while it is being dragged
    CN_DESELECT = 8,      // a list's selected line deselected (Ctrl+Space, Ctrl+click): none is selected
};

class IControlEvent : public IEvent {
  public:
    explicit IControlEvent(const IEvent& event) : IEvent(event) {}
    ~IControlEvent() override;

    unsigned long controlId() const { return parameter1().number1(); }
    unsigned long notifyCode() const { return parameter1().number2(); }
    IWindowHandle controlHandle() const { return IWindowHandle(parameter2().asUnsignedLong()); }
    // The wrapper of the control, or nullptr when no object wraps it.
    IWindow* controlWindow() const;
};
