#pragma once
// A check box of a dialog. An automatic one checks and unchecks itself when clicked; a click is reported
// with CN_SELECT, whereas select and deselect report nothing.
#include "platform/icontrol.hpp"

class ICheckBox : public IControl {
  public:
    ICheckBox(unsigned long id, IWindow* dialog);
    ~ICheckBox() override;

    ICheckBox& select(bool checked = true);
    ICheckBox& deselect() { return select(false); }
    bool isSelected() const;
};
