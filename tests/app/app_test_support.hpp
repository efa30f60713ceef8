#pragma once
// What the application tests share: the real star database, a recorder for message boxes, a way to
// let the event loop run for a bounded time, and key presses that pass through the shortcut map the
// way a real keyboard's do.
#include "astronomy/star_database.hpp"
#include "platform/imessagebox.hpp"
#include "test_support.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace apptest {

// The ORLM.DB that the build writes into the run folder; read once per test program.
inline const StarDatabase& starDatabase()
{
    static const std::unique_ptr<StarDatabase> database =
        std::make_unique<StarDatabase>(IString(ORLM_RUN_DIR) + "/ORLM.DB");
    return *database;
}

// Takes over message boxes for its lifetime: records each and answers from a queue (OK when empty).
class BoxRecorder {
  public:
    BoxRecorder()
    {
        IMessageBox::setTestHook([this](const IMessageBox::Record& record) {
            boxes.push_back(record);
            if (answers.empty())
                return IMessageBox::ok;
            IMessageBox::Response answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~BoxRecorder() { IMessageBox::setTestHook({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<IMessageBox::Record> boxes;
    std::deque<IMessageBox::Response> answers;
};

using testsupport::pumpUntil;

// Lets everything queued now be handled (posted messages, paints, the frames they draw).
inline void pump()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A key press and release as the keyboard delivers it: shortcuts first, then the focus widget.
inline void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = QString())
{
    if (!qt_sendShortcutOverrideEvent(widget, 0, key, modifiers, text, false, 1)) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(widget, &press);
    }
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

} // namespace apptest
