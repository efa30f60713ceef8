#pragma once
// A one-line entry field of a dialog. It scrolls its text sideways as the cursor moves; every change of
// its text (typed, pasted or set) is reported with CN_CHANGE.
#include "platform/icontrol.hpp"

class IEntryField : public IControl {
  public:
    IEntryField(unsigned long id, IWindow* dialog);
    ~IEntryField() override;

    // Code page 850 text. A text longer than the limit is cut to it.
    IEntryField& setText(const IString& text);
    IString text() const;
    // At most `characters` characters can be typed.
    IEntryField& setLimit(unsigned long characters);
    unsigned long limit() const;
};
