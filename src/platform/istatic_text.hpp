#pragma once
// A text that the user cannot change. The program's own (a status line) is left-aligned and centred
// vertically; a dialog's is aligned as its template says.
#include "platform/icontrol.hpp"

class IStaticText : public IControl {
  public:
    IStaticText(unsigned long windowId, IWindow* parent, IWindow* owner,
                const IRectangle& initial = IRectangle());
    // Wraps static text `id` of a dialog.
    IStaticText(unsigned long id, IWindow* dialog);
    ~IStaticText() override;

    // Code page 850 text.
    IStaticText& setText(const IString& text);
    IString text() const;
};
