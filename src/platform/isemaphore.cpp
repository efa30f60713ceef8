#include "platform/isemaphore.hpp"

#include <chrono>

namespace {

// Waits on `cv` until `done` holds, at most `timeoutMs` (negative: no limit).
template <typename Predicate>
bool waitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, long timeoutMs, Predicate done)
{
    if (timeoutMs < 0) {
        cv.wait(lock, done);
        return true;
    }
    return cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), done);
}

} // namespace

IEventSemaphore::IEventSemaphore(InitialState initial) : postCount_(initial == initiallyPosted ? 1 : 0) {}

IEventSemaphore::~IEventSemaphore() = default;

// Waiters are woken while the lock is held: a woken thread may destroy the semaphore as soon as it returns,
// so nothing here may touch it after the unlock.
void IEventSemaphore::post()
{
    std::lock_guard lock(mutex_);
    ++postCount_;
    changed_.notify_all();
}

unsigned long IEventSemaphore::reset()
{
    std::lock_guard lock(mutex_);
    unsigned long count = postCount_;
    postCount_ = 0;
    return count;
}

bool IEventSemaphore::wait(long timeoutMs)
{
    std::unique_lock lock(mutex_);
    return waitFor(changed_, lock, timeoutMs, [this] { return postCount_ > 0; });
}

bool IEventSemaphore::isPosted() const
{
    std::lock_guard lock(mutex_);
    return postCount_ > 0;
}

IMutexSemaphore::IMutexSemaphore(InitialState initial)
{
    if (initial == owned) {
        owner_ = std::this_thread::get_id();
        depth_ = 1;
    }
}

IMutexSemaphore::~IMutexSemaphore() = default;

bool IMutexSemaphore::request(long timeoutMs)
{
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    if (depth_ > 0 && owner_ == self) {
        ++depth_;
        return true;
    }
    if (!waitFor(freed_, lock, timeoutMs, [this] { return depth_ == 0; }))
        return false;
    owner_ = self;
    depth_ = 1;
    return true;
}

bool IMutexSemaphore::release()
{
    std::lock_guard lock(mutex_);
    if (depth_ == 0 || owner_ != std::this_thread::get_id())
        return false;
    if (--depth_ > 0)
        return true;
    owner_ = std::thread::id();
    // Under the lock, as in post(): the next owner may destroy the semaphore once it has it.
    freed_.notify_one();
    return true;
}

bool IMutexSemaphore::isOwnedByCurrentThread() const
{
    std::lock_guard lock(mutex_);
    return depth_ > 0 && owner_ == std::this_thread::get_id();
}
