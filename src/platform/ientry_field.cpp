/*
 * Builds the QLineEdit behind a template's entry field and gives IEntryField access to it. The
 * builder applies the template's settings and turns text changes into CN_CHANGE. The IEntryField
 * methods look the widget up on each call; without one, setters do nothing and getters return an
 * empty string or 0.
 */
#include "platform/ientry_field.hpp"

#include "platform/icontrol_event.hpp"
#include "platform/qt/control_factory.hpp"
#include "platform/qt/dialog.hpp"
#include "platform/qt/text.hpp"

#include <QLineEdit>

namespace {

// Used when the template gives a text limit of 0.
constexpr int defaultLimit = 32;
// An entry field's border lies around the rectangle of its template, as wide as this on every side.
constexpr int borderMargin = 3;

} // namespace

namespace platform {

std::unique_ptr<WindowCore> makeTemplateEntryField(IWindow* dialog, const resources::DialogControl& control,
                                                   const IRectangle& rectangle)
{
    // A template rectangle from (10, 20) to (110, 32) becomes (7, 17) to (113, 35).
    const IRectangle outside(rectangle.left() - borderMargin, rectangle.bottom() - borderMargin,
                             rectangle.right() + borderMargin, rectangle.top() + borderMargin);
    return makeControl<QLineEdit>(dialog, outside, [&](QLineEdit& edit, WindowCore& core) {
        edit.setFont(templateFont(control.font, widgetOf(dialog)->font()));
        edit.setFocusPolicy(focusPolicyFor(control));
        // Set before the text, so that a template text over the limit is cut to it.
        edit.setMaxLength(control.textLimit ? static_cast<int>(control.textLimit) : defaultLimit);
        edit.setReadOnly(control.style & resources::readOnly);
        edit.setText(toQString(control.text));
        core.letWidgetHandleMouse();
        // Connected after setText, so the initial text sends no CN_CHANGE. The window is asked for
        // at each change because the core moves between holder and wrapper.
        QObject::connect(&edit, &QLineEdit::textChanged, [&core] { notifyDialog(core.window(), CN_CHANGE); });
    });
}

} // namespace platform

IEntryField::IEntryField(unsigned long id, IWindow* dialog) : IControl(id, dialog) {}

IEntryField::~IEntryField() = default;

IEntryField& IEntryField::setText(const IString& text)
{
    if (auto* edit = platform::controlWidget<QLineEdit>(this))
        edit->setText(platform::toQString(text));
    return *this;
}

IString IEntryField::text() const
{
    auto* edit = platform::controlWidget<QLineEdit>(this);
    return edit ? platform::fromQString(edit->text()) : IString();
}

IEntryField& IEntryField::setLimit(unsigned long characters)
{
    // A limit below the present length also cuts the text already in the field.
    if (auto* edit = platform::controlWidget<QLineEdit>(this))
        edit->setMaxLength(static_cast<int>(characters));
    return *this;
}

unsigned long IEntryField::limit() const
{
    auto* edit = platform::controlWidget<QLineEdit>(this);
    return edit ? static_cast<unsigned long>(edit->maxLength()) : 0;
}
