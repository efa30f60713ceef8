/*
 * Turns a resource accelerator table into Qt shortcuts on a frame's widget. Each entry is
 * translated to a Qt key with modifiers; one that has no such key, or repeats an earlier
 * combination, is skipped. When a remaining shortcut fires, it posts a command event with the
 * entry's id to the frame's handle.
 */
#include "platform/imenu_bar.hpp"
#include "platform/qt/frame_controls.hpp"
#include "platform/qt/window_core.hpp"
#include "resources/accelerator_table.hpp"

#include <QKeySequence>
#include <QShortcut>
#include <set>

namespace platform {

namespace {

Qt::Key qtKey(const resources::AcceleratorEntry& entry)
{
    using V = resources::AcceleratorVirtualKey;
    switch (entry.virtualKey) {
    case V::f3:
        return Qt::Key_F3;
    case V::up:
        return Qt::Key_Up;
    case V::down:
        return Qt::Key_Down;
    case V::left:
        return Qt::Key_Left;
    case V::right:
        return Qt::Key_Right;
    case V::pageUp:
        return Qt::Key_PageUp;
    case V::pageDown:
        return Qt::Key_PageDown;
    case V::esc:
        return Qt::Key_Escape;
    case V::none:
        break;
    }
    // The case of a letter is dropped: 'c' and 'C' both give Key_A + 2, which is Key_C. Shift
    // counts only when the entry's modifiers ask for it.
    const char c = entry.character;
    if (c >= 'a' && c <= 'z')
        return static_cast<Qt::Key>(Qt::Key_A + (c - 'a'));
    if (c >= 'A' && c <= 'Z')
        return static_cast<Qt::Key>(Qt::Key_A + (c - 'A'));
    if (c >= '0' && c <= '9')
        return static_cast<Qt::Key>(Qt::Key_0 + (c - '0'));
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers qtModifiers(unsigned modifiers)
{
    Qt::KeyboardModifiers result;
    if (modifiers & resources::shiftModifier)
        result |= Qt::ShiftModifier;
    if (modifiers & resources::ctrlModifier)
        result |= Qt::ControlModifier;
    if (modifiers & resources::altModifier)
        result |= Qt::AltModifier;
    return result;
}

} // namespace

void installAccelerators(IFrameWindow* frame, unsigned long tableId)
{
    QWidget* widget = widgetOf(frame);
    if (!widget)
        return;
    // The shortcuts capture this handle by value, so they hold no pointer to the frame.
    const IWindowHandle target = frame->handle();
    // Qt matches keys, not characters: both cases of a letter make one key, so the first entry serves.
    std::set<int> taken;
    for (const resources::AcceleratorEntry& entry : resources::acceleratorTable(tableId)) {
        const Qt::Key key = qtKey(entry);
        if (key == Qt::Key_unknown)
            continue;
        const QKeyCombination combination(qtModifiers(entry.modifiers), key);
        // Two shortcuts on the same keys in one window would be ambiguous to Qt, which then does
        // not emit activated for them.
        if (!taken.insert(combination.toCombined()).second)
            continue;
        // The widget is the parent and deletes the shortcut with itself, which also ends the
        // connection below.
        auto* shortcut = new QShortcut(QKeySequence(combination), widget);
        shortcut->setContext(Qt::WindowShortcut);
        const unsigned long id = entry.id;
        const unsigned long message = entry.systemCommand ? WM_SYSCOMMAND : WM_COMMAND;
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [target, id, message] {
            target.postEvent(message, IEventData(id), IEventData(CMDSRC_ACCELERATOR));
        });
    }
}

} // namespace platform
