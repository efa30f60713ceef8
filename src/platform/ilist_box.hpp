#pragma once
// A single-selection list box of a dialog. A selection (by the user or by select) is reported with
// CN_SELECT, the user's deselection of the selected line (none is selected then) with CN_DESELECT;
// Enter on a line and a double click with CN_ENTER. An Enter that no handler takes goes on to
// the dialog, which presses its default push button.
//
// A list box whose template gives a font such as "10.System Monospaced" shows its lines in the system's
// monospaced font of that size.
#include "platform/icontrol.hpp"

class IListBox : public IControl {
  public:
    static constexpr int notFound = -1;

    IListBox(unsigned long id, IWindow* dialog);
    ~IListBox() override;

    // Appends a line (code page 850); answers its index.
    int addAsLast(const IString& text);
    int count() const;
    IString itemText(int index) const;
    // Selects line `index` (nothing for an index outside the list).
    IListBox& select(int index);
    // The selected line, or notFound.
    int selection() const;

    // Between these two the list is not redrawn (for filling it line by line).
    IListBox& disableUpdate();
    IListBox& enableUpdate();
};
