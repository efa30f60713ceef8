/*
 * Makes the labels that show fixed text, both those the program creates itself and those a dialog
 * template describes. IStaticText keeps no copy of its text: each call looks up the QLabel and
 * converts between the program's strings and Qt's. makeTemplateStatic turns one template entry
 * into the matching Qt widget and hands the core that holds it to the caller; the control classes
 * are tested in turn, and whatever matches none of them becomes plain text.
 */
#include "platform/istatic_text.hpp"

#include "platform/qt/control_factory.hpp"
#include "platform/qt/dialog.hpp"
#include "platform/qt/icon.hpp"
#include "platform/qt/text.hpp"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>

namespace {

void setUpStaticText(QLabel& label, platform::WindowCore&)
{
    // QLabel's default format guesses, and would render a text that looks like HTML as markup.
    label.setTextFormat(Qt::PlainText);
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

IStaticText::IStaticText(unsigned long windowId, IWindow* parent, IWindow* owner, const IRectangle& initial)
    : IControl(platform::makeControl<QLabel>(parent, initial, setUpStaticText), windowId, parent, owner)
{
}

IStaticText::IStaticText(unsigned long id, IWindow* dialog) : IControl(id, dialog) {}

IStaticText::~IStaticText() = default;

IStaticText& IStaticText::setText(const IString& text)
{
    // Without a label behind this window the text is dropped, and text() then answers with an
    // empty string.
    if (auto* label = platform::controlWidget<QLabel>(this))
        label->setText(platform::toQString(text));
    return *this;
}

IString IStaticText::text() const
{
    auto* label = platform::controlWidget<QLabel>(this);
    return label ? platform::fromQString(label->text()) : IString();
}

namespace platform {

// Static texts, icons, bitmaps, filled rectangles and group boxes of a template.
std::unique_ptr<WindowCore> makeTemplateStatic(IWindow* dialog, const resources::DialogControl& control,
                                               const IRectangle& rectangle)
{
    using resources::ControlClass;
    // The dialog must have its widget by now: its font is read here before the control class is
    // looked at.
    const QFont font = templateFont(control.font, widgetOf(dialog)->font());
    if (control.controlClass == ControlClass::groupBox)
        return makeControl<QGroupBox>(dialog, rectangle, [&](QGroupBox& box, WindowCore&) {
            box.setTitle(toQString(control.text));
            box.setFont(font);
            box.setFocusPolicy(Qt::NoFocus);
        });
    if (control.controlClass == ControlClass::filledRectangle)
        return makeControl<QFrame>(dialog, rectangle, [](QFrame& frame, WindowCore&) {
            QPalette palette = frame.palette();
            // The rectangle is filled with the palette's text colour, which becomes the background
            // colour of this frame alone.
            palette.setColor(QPalette::Window, palette.color(QPalette::WindowText));
            frame.setPalette(palette);
            // A child widget does not paint its palette background by itself; without this the
            // frame would stay see-through.
            frame.setAutoFillBackground(true);
            frame.setFocusPolicy(Qt::NoFocus);
        });
    if (control.controlClass == ControlClass::bitmap)
        // Without a background of its own: what lies under it (a filled rectangle) shows around it.
        return makeControl<QLabel>(dialog, rectangle, [&](QLabel& label, WindowCore&) {
            label.setPixmap(QPixmap::fromImage(bitmapImage(control.resourceId)));
            label.setAlignment(Qt::AlignCenter);
            label.setFocusPolicy(Qt::NoFocus);
        });
    if (control.controlClass == ControlClass::staticIcon) {
        // Loaded before the widget is made, because its size may decide the place: an empty
        // rectangle at (10, 20) with a 32 by 32 icon becomes 32 by 32 with the same bottom-left
        // corner.
        const QPixmap icon = iconPixmap(control.resourceId);
        // Sized by the icon unless the template gives a size.
        const IRectangle place = rectangle.isEmpty()
                                     ? IRectangle(rectangle.bottomLeft(), ISize(icon.width(), icon.height()))
                                     : rectangle;
        return makeControl<QLabel>(dialog, place, [&](QLabel& label, WindowCore&) {
            label.setPixmap(icon);
            label.setAlignment(Qt::AlignCenter);
            label.setFocusPolicy(Qt::NoFocus);
        });
    }
    return makeControl<QLabel>(dialog, rectangle, [&](QLabel& label, WindowCore&) {
        label.setTextFormat(Qt::PlainText);
        label.setText(toQString(control.text));
        label.setFont(font);
        // The two style bits work independently: textCentred alone gives text centred horizontally
        // at the top, and neither bit gives top left.
        label.setAlignment(
            ((control.style & resources::textCentred) ? Qt::AlignHCenter : Qt::AlignLeft) |
            ((control.style & resources::textVerticallyCentred) ? Qt::AlignVCenter : Qt::AlignTop));
        label.setFocusPolicy(Qt::NoFocus);
    });
}

} // namespace platform
