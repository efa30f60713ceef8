#pragma once
// Modal message boxes. Every box goes through IMessageBox::show, which a test can take over.
#include "platform/istring.hpp"

#include <functional>

class IWindow;

class IMessageBox {
  public:
    // Style bits: one button set, one icon, and the moveable flag.
    enum Style : unsigned long {
        okButton = 0x0001,
        okCancelButton = 0x0002,
        yesNoButton = 0x0004,
        errorIcon = 0x0100,
        informationIcon = 0x0200,
        queryIcon = 0x0400,
        warningIcon = 0x0800,
        moveable = 0x10000,
    };
    enum Response { unknown, ok, cancel, yes, no };

    // What a test sees of a box.
    struct Record {
        const IWindow* owner = nullptr;
        IString title;
        IString text;
        unsigned long style = 0;
    };
    using TestHook = std::function<Response(const Record&)>;

    // `owner` is the window that owns the box; IWindow::desktopWindow() before any window exists.
    explicit IMessageBox(IWindow* owner);

    // Without a title of its own a box shows its owner's title.
    IMessageBox& setTitle(const IString& title);
    const IString& title() const { return title_; }

    Response show(const IString& text, unsigned long style);

    // With a hook installed, show() asks the hook instead of showing a box. An empty hook restores real
    // boxes.
    static void setTestHook(TestHook hook);

  private:
    // The title the box shows when it has none of its own: its owner's (the desktop has none).
    static IString ownerTitle(const IWindow* owner);

    IWindow* owner_;
    IString title_;
    bool hasTitle_ = false;
};
