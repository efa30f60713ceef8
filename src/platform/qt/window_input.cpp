/*
 * Turns Qt's mouse and key events into the window's messages. dispatchMouse picks the target, the
 * capturing window or its own, converts the position for it, and keeps click detection in the
 * target's core, so press, moves and release must meet the same core to make a click. dispatchKey
 * packs one key press into a WM_CHAR and answers whether a handler took it.
 */
#include "platform/qt/window_core.hpp"

#include "platform/ievent.hpp"
#include "platform/qt/activation.hpp"
#include "platform/qt/coordinates.hpp"
#include "platform/qt/key_map.hpp"
#include "platform/qt/text.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

namespace platform {

void WindowCore::dispatchMouse(QWidget* widget, QMouseEvent* event)
{
    // With the capture held elsewhere, the message goes there, in that window's coordinates.
    IWindow* target = capturedWindow ? capturedWindow : window_;
    WindowCore& core = *target->core_;
    QWidget* targetWidget = core.widget();
    if (!targetWidget)
        return;
    const QPointF at = event->position();
    // Floor, not a plain cast: -0.5 must become -1, outside the widget, where a cast would give 0,
    // inside it.
    QPoint local(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    if (targetWidget != widget)
        local = targetWidget->mapFromGlobal(widget->mapToGlobal(local));
    const IPoint pel = fromQtPoint(local, targetWidget->height());
    // Each coordinate travels as 16 bits, so a negative one, possible under capture, wraps: -1 is
    // sent as 65535.
    const IEventData position(static_cast<std::uint16_t>(pel.x), static_cast<std::uint16_t>(pel.y));

    // A copy of the shared flag, still readable if a handler destroys the window and its core
    // during dispatch.
    auto token = core.alive;
    auto send = [&](unsigned long id) {
        IEvent message(target, id, position);
        target->dispatch(message);
        return *token;
    };

    if (event->type() == QEvent::MouseMove) {
        // Moving too far ends the click for good, even if the pointer comes back before the
        // release.
        for (int b = 1; b <= 3; ++b)
            if (core.clickPending_[b] &&
                (local - core.pressPosition_[b]).manhattanLength() > QApplication::startDragDistance())
                core.clickPending_[b] = false;
        send(WM_MOUSEMOVE);
        return;
    }

    const int b = buttonIndex(event->button());
    if (b == 0)
        return;
    // Relies on the message ids of successive buttons lying three apart: button 2 gives offset 3.
    const unsigned long offset = 3 * static_cast<unsigned long>(b - 1);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        core.pressPosition_[b] = local;
        core.clickPending_[b] = true;
        const activation::PressScope scope(
            activation::activeAtPress(static_cast<std::uint32_t>(event->timestamp())));
        send(WM_BUTTON1DOWN + offset);
        break;
    }
    case QEvent::MouseButtonRelease: {
        // The distance is tested again because the release may lie farther off than the last move
        // seen.
        const bool click = core.clickPending_[b] && (local - core.pressPosition_[b]).manhattanLength() <=
                                                        QApplication::startDragDistance();
        core.clickPending_[b] = false;
        // The click follows the button-up message, and only if the window survived that.
        if (send(WM_BUTTON1UP + offset) && click)
            send(b == 1 ? WM_BUTTON1CLICK : b == 2 ? WM_BUTTON2CLICK : WM_BUTTON3CLICK);
        break;
    }
    case QEvent::MouseButtonDblClick:
        // The release after a double click then finds nothing pending and sends no further click.
        core.clickPending_[b] = false;
        send(WM_BUTTON1DBLCLK + offset);
        break;
    default:
        break;
    }
}

bool WindowCore::dispatchKey(QKeyEvent* event)
{
    unsigned long flags = 0;
    const IKeyboardEvent::VirtualKey virtualKey = virtualKeyFor(event->key());
    if (virtualKey != IKeyboardEvent::noVirtualKey)
        flags |= IKeyboardEvent::KC_VIRTUALKEY;

    unsigned char character = 0;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const int key = event->key();
    // Ctrl+Shift+C gives 'A' + 2, so 'C'; without Shift it is 'c'.
    if ((modifiers & (Qt::ControlModifier | Qt::AltModifier)) && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // Qt gives control characters here; the message carries the letter with the Ctrl or Alt flag.
        character =
            static_cast<unsigned char>(((modifiers & Qt::ShiftModifier) ? 'A' : 'a') + (key - Qt::Key_A));
    } else {
        const IString text = fromQString(event->text());
        // Control characters and texts longer than one byte leave the character 0.
        if (text.size() == 1 && static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7F)
            character = static_cast<unsigned char>(text[0]);
    }
    if (character != 0)
        flags |= IKeyboardEvent::KC_CHAR;
    if (flags == 0)
        return false;
    if (modifiers & Qt::ShiftModifier)
        flags |= IKeyboardEvent::KC_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= IKeyboardEvent::KC_CTRL;
    if (modifiers & Qt::AltModifier)
        flags |= IKeyboardEvent::KC_ALT;
    if (event->isAutoRepeat())
        flags |= IKeyboardEvent::KC_PREVDOWN;

    // The repeat count must fit the eight bits from bit 16 up: a count of 3 adds 0x30000.
    const unsigned long repeat = std::clamp(event->count(), 1, 255);
    IEvent message(window_, WM_CHAR, IEventData(flags | (repeat << 16)),
                   IEventData(static_cast<std::uint16_t>(character), static_cast<std::uint16_t>(virtualKey)));
    // Unhandled keys go on to the parent widget, Qt's way.
    return window_->dispatch(message);
}

} // namespace platform
