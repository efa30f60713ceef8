#include "platform/ialarm.hpp"

#include "platform/qt/cross_thread_queue.hpp"
#include "platform/qt/screen.hpp"

#include <QApplication>
#include <mutex>

namespace {

std::mutex hookMutex;
IAlarm::TestHook& testHook()
{
    static IAlarm::TestHook hook;
    return hook;
}

} // namespace

void IAlarm::sound(int style)
{
    {
        std::lock_guard lock(hookMutex);
        if (testHook()) {
            testHook()(style);
            return;
        }
    }
    // The window system's connection belongs to the user-interface thread; without an application object
    // there is neither.
    if (platform::isUserInterfaceThread())
        QApplication::beep();
    else
        platform::cross_thread::enqueue([] { QApplication::beep(); });
}

void IAlarm::setTestHook(TestHook hook)
{
    std::lock_guard lock(hookMutex);
    testHook() = std::move(hook);
}
