#include "platform/ithread.hpp"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sched.h>
#include <system_error>
#include <thread>
#include <unistd.h>

IThreadFn::~IThreadFn() = default;

// Shared by an IThread and its running thread, so that either may go first.
struct IThread::Control {
    std::mutex mutex;
    std::condition_variable changed;
    IThreadId id;
    bool started = false;
    bool finished = false;
    // The owner's side only: joined once the function has finished, detached when the IThread goes first.
    std::mutex joinMutex;
    std::thread thread;
};

IThread::IThread() = default;

IThread::~IThread()
{
    if (!control_)
        return;
    std::lock_guard joinLock(control_->joinMutex);
    if (control_->thread.joinable())
        control_->thread.detach();
}

bool IThread::start(std::unique_ptr<IThreadFn> fn)
{
    if (control_ || !fn)
        return false;
    auto control = std::make_shared<Control>();
    try {
        std::thread thread([control, work = std::move(fn)]() mutable {
            {
                std::lock_guard lock(control->mutex);
                control->id = currentId();
                control->started = true;
            }
            control->changed.notify_all();
            work->run();
            work.reset();
            {
                std::lock_guard lock(control->mutex);
                control->finished = true;
            }
            control->changed.notify_all();
        });
        std::lock_guard joinLock(control->joinMutex);
        control->thread = std::move(thread);
    } catch (const std::system_error&) {
        return false;
    }
    std::unique_lock lock(control->mutex);
    control->changed.wait(lock, [&] { return control->started; });
    control_ = std::move(control);
    return true;
}

bool IThread::isRunning() const
{
    if (!control_)
        return false;
    std::lock_guard lock(control_->mutex);
    return !control_->finished;
}

IThreadId IThread::id() const
{
    if (!control_)
        return {};
    std::lock_guard lock(control_->mutex);
    return control_->id;
}

bool IThread::waitForCompletion(long timeoutMs) const
{
    if (!control_)
        return false;
    std::unique_lock lock(control_->mutex);
    auto finished = [this] { return control_->finished; };
    if (timeoutMs < 0)
        control_->changed.wait(lock, finished);
    else if (!control_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), finished))
        return false;
    lock.unlock();
    // The thread's own end as well, where the libraries' thread-local data goes (Qt's among them): a
    // thread still ending there as the process tears those libraries down crashes it.
    std::lock_guard joinLock(control_->joinMutex);
    if (control_->thread.joinable() && control_->thread.get_id() != std::this_thread::get_id())
        control_->thread.join();
    return true;
}

IThreadId IThread::currentId()
{
    return IThreadId{static_cast<long>(gettid())};
}

bool IThread::setPriority(IThreadId thread, PriorityClass priorityClass)
{
    if (!thread.isValid())
        return false;
    // On Linux the scheduling policy belongs to each thread: a kernel thread id addresses just that thread.
    sched_param param{};
    param.sched_priority = 0;
    const int policy = priorityClass == idleTime ? SCHED_IDLE : SCHED_OTHER;
    return sched_setscheduler(static_cast<pid_t>(thread.value), policy, &param) == 0;
}

bool IThread::setCurrentPriority(PriorityClass priorityClass)
{
    return setPriority(currentId(), priorityClass);
}

IThread::PriorityClass IThread::priority(IThreadId thread)
{
    if (!thread.isValid())
        return regular;
    return sched_getscheduler(static_cast<pid_t>(thread.value)) == SCHED_IDLE ? idleTime : regular;
}
