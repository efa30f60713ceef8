#pragma once
// The title of a frame in two parts: object text " - " view text (the object text alone while the view
// text is empty).
#include "platform/istring.hpp"

class IFrameWindow;

class ITitle {
  public:
    explicit ITitle(IFrameWindow* frame, const IString& objectText = IString(),
                    const IString& viewText = IString());

    ITitle& setObjectText(const IString& text);
    ITitle& setViewText(const IString& text);
    IString objectText() const { return objectText_; }
    IString viewText() const { return viewText_; }
    // What the title bar shows.
    IString text() const;

  private:
    void apply();

    IFrameWindow* frame_;
    IString objectText_;
    IString viewText_;
};
