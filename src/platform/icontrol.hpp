#pragma once
// Controls: the child windows of a dialog that its template makes, and the objects that wrap them.
//
// Every control of a template exists from the dialog's construction on and works by itself: a push
// button issues its command, an automatic check box or radio button changes its own state, and every
// control reports what the user did as a control message to the dialog (see icontrol_event.hpp). A
// control object wraps one of them by id: it adds the operations of its class, and a window (with a
// handle and an id) that handlers can be attached to. Control messages are offered to the handlers of
// the wrapped control first, then to the dialog's.
//
// The wrapper does not own the control, which lives as long as its dialog: the wrapper must be destroyed
// before the dialog (the dialogs hold their wrappers as members, which go before the dialog's frame).
// A control the program makes outside any template (a status line) is owned by its object instead.
#include "platform/iwindow.hpp"

class IControl;

namespace platform {
bool notifyDialog(IWindow* control, unsigned long code);
}

class IControl : public IWindow {
  public:
    ~IControl() override;

  protected:
    // Wraps control `id` of the dialog `dialog` (a frame built from a dialog template). Throws
    // IInvalidParameter when the dialog has no such control or another object wraps it already.
    IControl(unsigned long id, IWindow* dialog);
    // A control of the program's own, made by the subclass.
    IControl(std::unique_ptr<platform::WindowCore> core, unsigned long id, IWindow* parent, IWindow* owner);

  private:
    friend bool platform::notifyDialog(IWindow* control, unsigned long code);

    // The window underneath control `id` of the dialog, taken from the dialog.
    static std::unique_ptr<platform::WindowCore> takeTemplateControl(unsigned long id, IWindow* dialog);
    // Runs a message through `window`'s handlers and default processing.
    static bool deliver(IWindow* window, IEvent& event);

    bool wrapsTemplateControl_ = false;
};
