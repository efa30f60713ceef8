#pragma once
// The system's font dialog, run modally. Like the message boxes it goes through one place that a test
// can take over, so that no test waits on a real dialog.
#include "platform/ifont.hpp"
#include "platform/istring.hpp"

#include <functional>
#include <optional>

class IWindow;

class IFontDialog {
  public:
    // What the dialog starts from and, after OK, what it chose.
    class Settings {
      public:
        explicit Settings(const IFont& font) : font_(font) {}
        Settings& setTitle(const IString& title)
        {
            title_ = title;
            return *this;
        }
        const IString& title() const { return title_; }
        Settings& setFont(const IFont& font)
        {
            font_ = font;
            return *this;
        }
        const IFont& font() const { return font_; }

      private:
        IFont font_;
        IString title_;
    };

    // What a test sees of a dialog.
    struct Record {
        const IWindow* owner = nullptr;
        IString title;
        IFont font; // the font the dialog starts from
    };
    // Answers the chosen font for OK, nothing for Cancel.
    using TestHook = std::function<std::optional<IFont>(const Record&)>;

    // Runs the dialog modally over `owner` (`parent` is where it lies: the desktop for a dialog of its
    // own) and returns when it has closed. On OK `settings` holds the chosen font.
    IFontDialog(IWindow* parent, IWindow* owner, Settings& settings);

    bool pressedOK() const { return pressedOK_; }

    // With a hook installed a dialog asks the hook instead of showing itself. An empty hook restores
    // real dialogs.
    static void setTestHook(TestHook hook);

  private:
    bool pressedOK_ = false;
};
