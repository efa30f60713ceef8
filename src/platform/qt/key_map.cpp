/*
 * Translates Qt's mouse buttons and key codes into the platform's own numbers with two independent
 * lookups that share no state. A code without a counterpart gets a neutral answer, 0 or
 * noVirtualKey, so a caller has to test for that value.
 */
#include "platform/qt/key_map.hpp"

namespace platform {

int buttonIndex(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 3;
    default:
        return 0;
    }
}

IKeyboardEvent::VirtualKey virtualKeyFor(int key)
{
    using K = IKeyboardEvent;
    switch (key) {
    case Qt::Key_Backspace:
        return K::backSpace;
    case Qt::Key_Tab:
        return K::tab;
    case Qt::Key_Backtab:
        return K::backTab;
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter; they stay apart as
    // newLine and enter.
    case Qt::Key_Return:
        return K::newLine;
    case Qt::Key_Enter:
        return K::enter;
    case Qt::Key_Shift:
        return K::shift;
    case Qt::Key_Control:
        return K::ctrl;
    case Qt::Key_Alt:
        return K::alt;
    case Qt::Key_Escape:
        return K::esc;
    case Qt::Key_Space:
        return K::space;
    case Qt::Key_PageUp:
        return K::pageUp;
    case Qt::Key_PageDown:
        return K::pageDown;
    case Qt::Key_End:
        return K::end;
    case Qt::Key_Home:
        return K::home;
    case Qt::Key_Left:
        return K::left;
    case Qt::Key_Up:
        return K::up;
    case Qt::Key_Right:
        return K::right;
    case Qt::Key_Down:
        return K::down;
    case Qt::Key_Insert:
        return K::insert;
    case Qt::Key_Delete:
        return K::deleteKey;
    default:
        // Both enumerations number these keys consecutively, so the offset carries over: Key_F3
        // lies 2 above Key_F1 and becomes f1 + 2.
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
            return static_cast<K::VirtualKey>(K::f1 + (key - Qt::Key_F1));
        return K::noVirtualKey;
    }
}

} // namespace platform
