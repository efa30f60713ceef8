#pragma once
// The spin button of the program's dialogs: Tab, Enter and Newline typed in its field reach the dialog
// (next control, default push button) instead of being used by the field.
//
// The layer's spin field does not use those keys itself and lets them on to the dialog, so this class
// needs no keyboard handler of its own; the dialog tests check that the keys arrive.
#include "platform/ispin_button.hpp"

class KeyForwardingSpinButton : public ISpinButton {
  public:
    KeyForwardingSpinButton(unsigned long id, IWindow* dialog);
    ~KeyForwardingSpinButton() override;
};
