/*
 * Turns a text and style bits into a modal Qt box, and the button pressed into a Response. show()
 * gathers the request in a Record; an installed hook answers from it, otherwise the box is set up,
 * run and its result translated. The hook is shared by all boxes and guarded by a mutex.
 */
#include "platform/imessagebox.hpp"

#include "platform/icurrent_thread.hpp"
#include "platform/iframe_window.hpp"
#include "platform/iwindow.hpp"
#include "platform/qt/message_box_setup.hpp"
#include "platform/qt/text.hpp"
#include "platform/qt/window_core.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <mutex>

namespace {

std::mutex hookMutex;
IMessageBox::TestHook testHook;

// The first matching bit wins: 0x0006 gives OK and Cancel. Without a button bit the box has OK
// alone.
QMessageBox::StandardButtons buttonsFor(unsigned long style)
{
    if (style & IMessageBox::okCancelButton)
        return QMessageBox::Ok | QMessageBox::Cancel;
    if (style & IMessageBox::yesNoButton)
        return QMessageBox::Yes | QMessageBox::No;
    return QMessageBox::Ok;
}

// Tests the bits in the same order as buttonsFor, so the default is one of the buttons shown.
QMessageBox::StandardButton defaultButtonFor(unsigned long style)
{
    if (style & IMessageBox::okCancelButton)
        return QMessageBox::Ok;
    if (style & IMessageBox::yesNoButton)
        return QMessageBox::Yes;
    return QMessageBox::Ok;
}

// With several icon bits the first test wins: 0x0900 holds error and warning and gives Critical.
QMessageBox::Icon iconFor(unsigned long style)
{
    if (style & IMessageBox::errorIcon)
        return QMessageBox::Critical;
    if (style & IMessageBox::warningIcon)
        return QMessageBox::Warning;
    if (style & IMessageBox::queryIcon)
        return QMessageBox::Question;
    if (style & IMessageBox::informationIcon)
        return QMessageBox::Information;
    return QMessageBox::NoIcon;
}

} // namespace

namespace platform {

void setUpMessageBox(QMessageBox& box, const IString& title, const IString& text, unsigned long style)
{
    box.setIcon(iconFor(style));
    box.setWindowTitle(platform::toQString(title));
    box.setText(platform::toQString(text));
    box.setStandardButtons(buttonsFor(style));
    // Must follow setStandardButtons: Qt takes as default only a button the box already holds.
    box.setDefaultButton(defaultButtonFor(style));
}

IMessageBox::Response messageBoxResponse(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return IMessageBox::ok;
    case QMessageBox::Cancel:
        return IMessageBox::cancel;
    case QMessageBox::Yes:
        return IMessageBox::yes;
    case QMessageBox::No:
        return IMessageBox::no;
    default:
        return IMessageBox::unknown;
    }
}

} // namespace platform

IMessageBox::IMessageBox(IWindow* owner) : owner_(owner) {}

IMessageBox& IMessageBox::setTitle(const IString& title)
{
    title_ = title;
    // Set for an empty title too, so a box can have a blank title instead of its owner's.
    hasTitle_ = true;
    return *this;
}

IMessageBox::Response IMessageBox::show(const IString& text, unsigned long style)
{
    Record record{owner_, hasTitle_ ? title_ : ownerTitle(owner_), text, style};

    TestHook hook;
    {
        std::lock_guard lock(hookMutex);
        // Copied so that the hook runs without the mutex held; a hook may then call setTestHook
        // without deadlock.
        hook = testHook;
    }
    if (hook)
        return hook(record);

    // A box can be the first thing the program shows.
    ICurrentThread::initializeGUI();

    // Qt's boxes can always be moved; the moveable bit needs nothing more.
    // Modal over the owner's widget (none for the desktop).
    QMessageBox box(owner_ == IWindow::desktopWindow() ? nullptr : platform::widgetOf(owner_));
    platform::setUpMessageBox(box, record.title, record.text, style);
    return platform::messageBoxResponse(box.exec());
}

void IMessageBox::setTestHook(TestHook hook)
{
    std::lock_guard lock(hookMutex);
    testHook = std::move(hook);
}

// The title of the frame that the owner is or lies in; the desktop has none.
IString IMessageBox::ownerTitle(const IWindow* owner)
{
    // The search starts at the owner itself and climbs, so the nearest frame gives the title.
    for (const IWindow* window = owner; window && window != IWindow::desktopWindow();
         window = window->parent())
        if (auto* frame = dynamic_cast<const IFrameWindow*>(window))
            return frame->title();
    return IString();
}
