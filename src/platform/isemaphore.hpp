#pragma once
// Event and mutex semaphores. Time-outs are in milliseconds: 0 tests without waiting, indefiniteWait waits
// without a limit
// (so does any other negative time-out).
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {
inline constexpr long indefiniteWait = -1;
}

// An event: posted by one thread, waited for by others. It stays posted until reset; every post while it is
// posted or not counts towards the post count that reset returns. A thread whose wait (or request) has
// returned may destroy the semaphore at once: post and release touch nothing of it after waking a waiter.
class IEventSemaphore {
  public:
    enum InitialState { initiallyReset, initiallyPosted };

    explicit IEventSemaphore(InitialState initial = initiallyReset);
    IEventSemaphore(const IEventSemaphore&) = delete;
    IEventSemaphore& operator=(const IEventSemaphore&) = delete;
    ~IEventSemaphore();

    // Posts it and wakes every waiter.
    void post();
    // Resets it and returns the number of posts since the last reset (0 when it was not posted).
    unsigned long reset();
    // Waits until it is posted: true when it is (or already was), false when the time-out ran out first.
    bool wait(long timeoutMs = platform::indefiniteWait);
    bool isPosted() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    unsigned long postCount_ = 0;
};

// A mutex that one thread owns at a time. The owner may request it again; it is free once every request has
// been released.
class IMutexSemaphore {
  public:
    enum InitialState { unowned, owned };

    // `owned`: the constructing thread owns it at once.
    explicit IMutexSemaphore(InitialState initial = unowned);
    IMutexSemaphore(const IMutexSemaphore&) = delete;
    IMutexSemaphore& operator=(const IMutexSemaphore&) = delete;
    ~IMutexSemaphore();

    // True once the calling thread owns it; false when the time-out ran out first.
    bool request(long timeoutMs = platform::indefiniteWait);
    // Gives back one request. False when the calling thread does not own it (nothing changes then).
    bool release();
    // Whether the calling thread owns it.
    bool isOwnedByCurrentThread() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::thread::id owner_;
    unsigned long depth_ = 0;
};
