#pragma once
// Private to the platform layer: dialogs built from the templates of the resources.
//
// A dialog is a frame whose controls the template makes: one window per control, kept by the dialog
// (a holder) until a control object wraps it (see icontrol.hpp), and again once that object is gone.
// The dialog also knows its default push button and the modal loop that runs it.
#include "platform/iframe_window.hpp"
#include "resources/dialog_templates.hpp"

#include <QFont>
#include <QKeyEvent>
#include <QPointer>
#include <QRect>
#include <memory>
#include <vector>

class IControl;
class QEventLoop;
class QPushButton;

namespace platform {

class WindowCore;

// Dialog units of a font: a horizontal unit is a quarter of its average character width, a vertical
// unit an eighth of its height. Edges are converted one by one, so that controls that meet in dialog
// units meet in pels.
class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font);
    int toPelsX(int units) const;
    int toPelsY(int units) const;
    // A rectangle at (x, y) of (width, height) dialog units, from the bottom left, in pels.
    IRectangle toPels(int x, int y, int width, int height) const;

  private:
    int characterWidth_;
    int characterHeight_;
};

struct DialogControlSlot {
    const resources::DialogControl* control;
    int group;                       // index of the group in the template, counting from 0
    std::unique_ptr<IWindow> holder; // the control's window while no object wraps it
    IWindow* window = nullptr;       // the holder or the wrapping object
    bool hidden = false;             // hidden by the program while it moves to its wrapper
};

class DialogState {
  public:
    const resources::DialogTemplate* dialogTemplate = nullptr;
    std::vector<DialogControlSlot> controls; // in template order
    QPointer<QPushButton> defaultButton;
    QEventLoop* modalLoop = nullptr;
    bool closed = false;
    // Set when a control message reaches the dialog's default processing: no handler took it.
    bool controlMessageUnhandled = false;
};

// The dialog state of a frame built from a template; nullptr for other windows.
DialogState* dialogStateOf(const IWindow* window);

// Makes the template's controls of a dialog frame (the frame's widget holds the template).
void buildDialogControls(IFrameWindow* dialog);

// Each control class's widget for a template control, in the dialog's coordinates `rectangle` (pels,
// from the bottom left), defined with the class.
std::unique_ptr<WindowCore> makeTemplateStatic(IWindow* dialog, const resources::DialogControl& control,
                                               const IRectangle& rectangle);
std::unique_ptr<WindowCore> makeTemplatePushButton(IWindow* dialog, const resources::DialogControl& control,
                                                   const IRectangle& rectangle);
std::unique_ptr<WindowCore> makeTemplateEntryField(IWindow* dialog, const resources::DialogControl& control,
                                                   const IRectangle& rectangle);
std::unique_ptr<WindowCore> makeTemplateListBox(IWindow* dialog, const resources::DialogControl& control,
                                                const IRectangle& rectangle);
std::unique_ptr<WindowCore> makeTemplateCheckBox(IWindow* dialog, const resources::DialogControl& control,
                                                 const IRectangle& rectangle);
std::unique_ptr<WindowCore> makeTemplateRadioButton(IWindow* dialog, const resources::DialogControl& control,
                                                    const IRectangle& rectangle);
std::unique_ptr<WindowCore> makeTemplateSpinButton(IWindow* dialog, const resources::DialogControl& control,
                                                   const IRectangle& rectangle);
std::unique_ptr<WindowCore> makeTemplateSlider(IWindow* dialog, const resources::DialogControl& control,
                                               const IRectangle& rectangle);

// The dialog's font, or the font a template gives as "points.face" ("System Monospaced" is the
// system's fixed-pitch font).
QFont templateFont(const char* presentationFont, const QFont& dialogFont);

// The window that keeps a template control while no object wraps it.
std::unique_ptr<IWindow> makeControlHolder(std::unique_ptr<WindowCore> core, unsigned long id,
                                           IWindow* dialog);

// The control window of `id` in the dialog (holder or wrapper), and the slot of a control window.
IWindow* dialogControl(const IWindow* dialog, unsigned long id);
DialogControlSlot* slotOf(const IWindow* control);

// Reports what the user did to a control: WM_CONTROL to the control's own handlers first, with the
// dialog as the event's window, then to the dialog. Answers whether a handler took it.
bool notifyDialog(IWindow* control, unsigned long code);
// A push button's command to the dialog (sent).
void sendCommand(IWindow* control);

// The default push button (nullptr for none).
void setDefaultButton(IWindow* dialog, QPushButton* button);

// The dialog's own keys, for a key that neither the control with the focus nor a handler took: Enter
// presses the push button with the focus or else the default push button, Esc is command 2, the arrow
// keys move among the buttons of a group. Answers whether the key was taken.
bool handleDialogKey(IFrameWindow* dialog, const IEvent& event);

// The radio buttons of `control`'s group other than itself.
std::vector<IWindow*> groupRadioButtons(const IWindow* control);

// How a template control takes the input focus: Tab reaches tab stops, a click any other control but
// one that takes no pointer focus.
Qt::FocusPolicy focusPolicyFor(const resources::DialogControl& control);

// Qt's buttons move the focus with the arrow keys by rules of their own; a dialog's button leaves them to
// the dialog (handleDialogKey), which keeps them inside the template's group.
template <class Button> class DialogButton : public Button {
  public:
    using Button::Button;

  protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            event->ignore();
            return;
        default:
            Button::keyPressEvent(event);
        }
    }
};

} // namespace platform
