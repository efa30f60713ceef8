#pragma once
// A line of text that the user cannot change: left-aligned, centred vertically.
#include "platform/iwindow.hpp"

class IStaticText : public IWindow {
  public:
    IStaticText(unsigned long windowId, IWindow* parent, IWindow* owner,
                const IRectangle& initial = IRectangle());
    ~IStaticText() override;

    // Code page 850 text.
    IStaticText& setText(const IString& text);
    IString text() const;
};
