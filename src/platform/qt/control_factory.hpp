#pragma once
// Private to the platform layer: the one way to make a child control over a Qt widget.
//
// makeControl<QtWidget>(parent, initial, setUp) makes the Qt side of a control in one go:
//  - creation: a Bridged<QtWidget> (its Qt events reach the window's handlers first), a child of the
//    parent's widget (a top-level widget when the parent is the desktop), and its window core;
//  - set-up: setUp(QtWidget&, WindowCore&) sets the widget's options and connects its signals;
//  - placing: at `initial`, in the parent's coordinates from the bottom left, kept there when the parent's
//    height changes (see coordinates.hpp); an empty rectangle leaves the control where its parent lays it;
//  - showing: like a child made with the visible style, the control shows with its parent, or as soon as
//    its window is built when the parent is already on the screen.
// The core it answers goes straight to IWindow's constructor.
//
// A new control class over a Qt widget class, e.g. an entry field over QLineEdit:
//
//   // ientry_field.hpp (public: no Qt)
//   class IEntryField : public IWindow {
//     public:
//       IEntryField(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& initial);
//       IString text() const;
//   };
//
//   // ientry_field.cpp
//   void setUp(QLineEdit& edit, platform::WindowCore& core)
//   {
//       QObject::connect(&edit, &QLineEdit::textEdited, [&core] {
//           platform::notifyOwner(core.window(), EN_CHANGE);
//       });
//   }
//   IEntryField::IEntryField(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& initial)
//       : IWindow(platform::makeControl<QLineEdit>(parent, initial, setUp), id, parent, owner) {}
//   IString IEntryField::text() const
//   {
//       return platform::fromQString(platform::controlWidget<QLineEdit>(this)->text());
//   }
//
// Texts cross to and from Qt through text.hpp only. A control reports to its owner with notifyOwner: a
// WM_CONTROL with the control's id and a notification code in parameter 1, sent to the owner (a command
// the owner does not handle goes on to the owner's owner). Inside a signal connected in setUp the control
// is core.window(); the core lives exactly as long as the control's window.
#include "platform/ievent_data.hpp"
#include "platform/qt/window_core.hpp"

#include <QWidget>
#include <cstdint>
#include <memory>

namespace platform {

// The Qt parent for a child of `parent`: its widget, or nullptr for the desktop.
QWidget* parentWidgetFor(IWindow* parent);
// The placing and showing of makeControl.
void placeControl(WindowCore& core, const IRectangle& initial);

template <class QtWidget, class SetUp>
std::unique_ptr<WindowCore> makeControl(IWindow* parent, const IRectangle& initial, SetUp&& setUp)
{
    auto* widget = new Bridged<QtWidget>(parentWidgetFor(parent));
    auto core = std::make_unique<WindowCore>(widget);
    setUp(static_cast<QtWidget&>(*widget), *core);
    placeControl(*core, initial);
    return core;
}

template <class QtWidget> std::unique_ptr<WindowCore> makeControl(IWindow* parent, const IRectangle& initial)
{
    return makeControl<QtWidget>(parent, initial, [](QtWidget&, WindowCore&) {});
}

// The Qt widget of a control made by makeControl<QtWidget> (nullptr for another window).
template <class QtWidget> QtWidget* controlWidget(const IWindow* control)
{
    return qobject_cast<QtWidget*>(widgetOf(control));
}

// Sends WM_CONTROL (parameter 1: the control's id, `code`; parameter 2: `parameter2`, by default the
// control's handle) to the control's owner and answers its result (0 without an owner).
IEventResult notifyOwner(const IWindow* control, std::uint16_t code);
IEventResult notifyOwner(const IWindow* control, std::uint16_t code, const IEventParameter2& parameter2);

} // namespace platform
