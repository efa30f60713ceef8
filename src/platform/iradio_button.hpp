#pragma once
// A radio button of a dialog. An automatic one selects itself when clicked (or reached with an arrow key)
// and deselects the other radio buttons of its group (the template's group); a click is reported with
// CN_SELECT. select and deselect change only this button and report nothing, so that no button of a
// group may be selected.
#include "platform/icontrol.hpp"

class IRadioButton : public IControl {
  public:
    IRadioButton(unsigned long id, IWindow* dialog);
    ~IRadioButton() override;

    IRadioButton& select(bool selected = true);
    IRadioButton& deselect() { return select(false); }
    bool isSelected() const;
};
