#pragma once
// A spin button of a dialog: a one-line field whose value steps through a range of numbers or a list of
// text items, one step per arrow click or Up/Down key in the field, wrapping around at both ends (above
// the last comes the first, below the first the last). Each step is reported after it with CN_SPINUP or
// CN_SPINDOWN, and the release of the arrow or key with CN_ENDSPIN, all under the id of the field that
// stepped.
//
// The template sets the kind (numeric or text items), read-only, right-aligned, padding with zeros (to
// the text limit) and master or servant. A master's arrows serve its servants too: they step whichever
// field of the group has the input focus, the master's own when none has. A servant shows no arrows.
//
// Tab, Enter and Newline typed in the field are not used by it: they reach the dialog's keyboard
// handling (next control, default push button) as in any other field.
#include "platform/icontrol.hpp"
#include "platform/igeometry.hpp"

class ISpinButton : public IControl {
  public:
    // Walks the text items of a spin button.
    class Cursor {
      public:
        explicit Cursor(const ISpinButton& spinButton) : spinButton_(&spinButton) {}
        bool setToFirst();
        bool setToNext();
        bool isValid() const;
        void invalidate() { index_ = -1; }
        int index() const { return index_; }

      private:
        friend class ISpinButton;
        const ISpinButton* spinButton_;
        int index_ = -1;
    };

    ISpinButton(unsigned long id, IWindow* dialog);
    ~ISpinButton() override;

    // Text items (code page 850). The cursor form points `cursor` at the new item.
    ISpinButton& addAsLast(const IString& text);
    ISpinButton& addAsLast(const IString& text, Cursor& cursor);
    int itemCount() const;
    // Shows the current value or item in the field again.
    ISpinButton& refreshText();

    // This spin button becomes a servant of `master`.
    ISpinButton& setMaster(ISpinButton& master);

    // The field's text, as shown; setText changes what is shown, not the current value or item.
    ISpinButton& setText(const IString& text);
    IString text() const;
    ISpinButton& setLimit(unsigned long characters);
    unsigned long limit() const;

    // Numeric: the bounds of the range (the value is kept inside it).
    ISpinButton& setRange(const IRange& range);
    IRange range() const;
    // The current value: a number in the range, or the index of the current text item. Each of these
    // sets it and shows it; none reports a notification.
    ISpinButton& setValue(long value);
    ISpinButton& setCurrent(long value) { return setValue(value); }
    ISpinButton& setCurrent(const Cursor& cursor);
    long value() const;

    // One step as by the arrows, with its notifications (CN_SPINUP or CN_SPINDOWN, then CN_ENDSPIN).
    ISpinButton& spinUp();
    ISpinButton& spinDown();
};
