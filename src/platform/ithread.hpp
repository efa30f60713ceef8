#pragma once
// Threads: an IThread runs an IThreadFn on a thread of its own.
//
// Dropping a started IThread does not stop or wait for its thread: the thread runs on to its end by itself
// and then deletes its function object. Whoever drops it must make sure, by a semaphore of their own, that
// the objects the function uses outlive it.
#include <atomic>
#include <memory>

// The work of a thread.
class IThreadFn {
  public:
    virtual ~IThreadFn();
    virtual void run() = 0;
};

// A thread's identity: its kernel thread id. A small value, safe to keep in a std::atomic<IThreadId>.
struct IThreadId {
    long value = 0; // 0: no thread
    bool isValid() const { return value != 0; }
    bool operator==(const IThreadId&) const = default;
};

class IThread {
  public:
    // Scheduling classes. idleTime gets the processor only when nothing else wants it (SCHED_IDLE);
    // regular is the normal time-sharing class (SCHED_OTHER).
    enum PriorityClass { regular, idleTime };

    IThread();
    IThread(const IThread&) = delete;
    IThread& operator=(const IThread&) = delete;
    // Does not wait: a running thread goes on.
    ~IThread();

    // Runs `fn` on a new thread, which owns it from now on. Returns once the thread exists; false when it
    // could not be created or this object has started one already (`fn` is then deleted unrun).
    bool start(std::unique_ptr<IThreadFn> fn);

    // Whether the thread has been started and has not yet finished its function.
    bool isRunning() const;
    // The started thread's id; invalid before start.
    IThreadId id() const;

    // Waits until the thread has finished its function, and then until the thread itself has ended: false
    // when `timeoutMs` (-1: no limit) ran out before the function finished, or nothing was started. Safe to
    // call from any thread except the started one.
    bool waitForCompletion(long timeoutMs = -1) const;

    // The calling thread's id.
    static IThreadId currentId();
    // Puts thread `thread` (any thread of the process, also one whose IThread was dropped) into a class.
    // False when the system refuses: a thread that has ended, or leaving idleTime without the right to raise
    // its priority (an unprivileged process may not go back from SCHED_IDLE to SCHED_OTHER).
    static bool setPriority(IThreadId thread, PriorityClass priorityClass);
    static bool setCurrentPriority(PriorityClass priorityClass);
    // The class thread `thread` runs in, or regular for a class other than these two (or an unknown thread).
    static PriorityClass priority(IThreadId thread);

  private:
    struct Control;
    std::shared_ptr<Control> control_;
};
