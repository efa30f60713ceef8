// Threads, priority classes and semaphores. Threads meet through semaphores, never through sleeps; the
// time-outs that are meant to run out are a few milliseconds.
#include "platform/isemaphore.hpp"
#include "platform/ithread.hpp"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

namespace {

// Long enough never to run out on a loaded machine; only reached when something is broken.
constexpr long safety = 10000;

using Clock = std::chrono::steady_clock;

long elapsedMs(Clock::time_point since)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

class LambdaFn : public IThreadFn {
  public:
    explicit LambdaFn(std::function<void()> body, IEventSemaphore* destroyed = nullptr)
        : body_(std::move(body)), destroyed_(destroyed)
    {
    }
    ~LambdaFn() override
    {
        if (destroyed_)
            destroyed_->post();
    }
    void run() override { body_(); }

  private:
    std::function<void()> body_;
    IEventSemaphore* destroyed_;
};

std::unique_ptr<IThreadFn> fn(std::function<void()> body, IEventSemaphore* destroyed = nullptr)
{
    return std::make_unique<LambdaFn>(std::move(body), destroyed);
}

} // namespace

TEST(EventSemaphore, StaysPostedUntilResetWhichAnswersThePostCount)
{
    IEventSemaphore event;
    EXPECT_FALSE(event.wait(0));
    const auto start = Clock::now();
    EXPECT_FALSE(event.wait(5));
    EXPECT_GE(elapsedMs(start), 5);

    event.post();
    event.post();
    event.post();
    EXPECT_TRUE(event.wait(0));
    EXPECT_TRUE(event.wait()); // still posted: waits end at once
    EXPECT_EQ(event.reset(), 3u);
    EXPECT_EQ(event.reset(), 0u);
    EXPECT_FALSE(event.wait(1));

    IEventSemaphore initiallyPosted(IEventSemaphore::initiallyPosted);
    EXPECT_TRUE(initiallyPosted.isPosted());
    EXPECT_EQ(initiallyPosted.reset(), 1u);
}

TEST(EventSemaphore, APostFromAnotherThreadWakesAWaiterWithoutATimeLimit)
{
    IEventSemaphore request, done;
    std::atomic<int> woken = 0;
    IThread thread;
    ASSERT_TRUE(thread.start(fn([&] {
        woken = request.wait(platform::indefiniteWait) ? 1 : 0;
        done.post();
    })));
    EXPECT_FALSE(done.wait(2)); // still waiting: nothing was posted
    request.post();
    ASSERT_TRUE(done.wait(safety));
    EXPECT_EQ(woken, 1);
    EXPECT_TRUE(thread.waitForCompletion(safety));
}

TEST(MutexSemaphore, ARequestTimesOutWhileAnotherThreadHoldsIt)
{
    IMutexSemaphore mutex;
    IEventSemaphore held, letGo;
    IThread holder;
    ASSERT_TRUE(holder.start(fn([&] {
        mutex.request();
        held.post();
        letGo.wait(safety);
        mutex.release();
    })));
    ASSERT_TRUE(held.wait(safety));

    const auto start = Clock::now();
    EXPECT_FALSE(mutex.request(5));
    EXPECT_GE(elapsedMs(start), 5);
    EXPECT_FALSE(mutex.request(0));
    EXPECT_FALSE(mutex.release()); // not ours: the holder keeps it
    EXPECT_FALSE(mutex.isOwnedByCurrentThread());

    letGo.post();
    EXPECT_TRUE(mutex.request(safety));
    EXPECT_TRUE(mutex.isOwnedByCurrentThread());
    EXPECT_TRUE(mutex.release());
    EXPECT_TRUE(holder.waitForCompletion(safety));
}

TEST(MutexSemaphore, TheOwnerMayRequestAgainAndMustReleaseAsOften)
{
    IMutexSemaphore mutex(IMutexSemaphore::owned);
    EXPECT_TRUE(mutex.request(0));
    auto otherThreadGetsIt = [&] {
        std::atomic<int> got = 0;
        IThread other;
        other.start(fn([&] {
            got = mutex.request(0) ? 1 : 0;
            if (got)
                mutex.release();
        }));
        other.waitForCompletion(safety);
        return got == 1;
    };
    EXPECT_FALSE(otherThreadGetsIt());
    EXPECT_TRUE(mutex.release());
    EXPECT_FALSE(otherThreadGetsIt()); // one request still held
    EXPECT_TRUE(mutex.release());
    EXPECT_TRUE(otherThreadGetsIt());
    EXPECT_FALSE(mutex.release());
}

TEST(Thread, RunsItsFunctionOnAThreadOfItsOwnAndThenDeletesIt)
{
    IEventSemaphore deleted, finish;
    std::atomic<long> ranOn = 0;
    IThread thread;
    EXPECT_FALSE(thread.id().isValid());
    EXPECT_FALSE(thread.waitForCompletion(0)); // nothing started
    ASSERT_TRUE(thread.start(fn(
        [&] {
            ranOn = IThread::currentId().value;
            finish.wait(safety);
        },
        &deleted)));
    EXPECT_TRUE(thread.isRunning());
    EXPECT_FALSE(thread.waitForCompletion(2));
    EXPECT_FALSE(thread.start(fn([] {}))); // one thread per object

    finish.post();
    EXPECT_TRUE(thread.waitForCompletion(safety));
    EXPECT_FALSE(thread.isRunning());
    EXPECT_TRUE(deleted.isPosted());
    EXPECT_EQ(ranOn, thread.id().value);
    EXPECT_NE(ranOn, IThread::currentId().value);
}

TEST(Thread, WaitingForCompletionAlsoWaitsForTheThreadsEndWhereItsThreadLocalDataGoes)
{
    // Ended only after the function has returned; it takes a little while, as libraries' data may.
    struct EndsLast {
        std::atomic<int>* ended;
        ~EndsLast()
        {
            IEventSemaphore().wait(20);
            *ended = 1;
        }
    };
    std::atomic<int> ended = 0;
    IThread thread;
    ASSERT_TRUE(thread.start(fn([&] {
        thread_local EndsLast endsLast{&ended};
        (void)endsLast;
    })));
    EXPECT_TRUE(thread.waitForCompletion(safety));
    EXPECT_EQ(ended, 1);
}

TEST(Thread, ADroppedThreadRunsOnToItsEnd)
{
    IEventSemaphore go, deleted;
    std::atomic<int> finished = 0;
    {
        IThread thread;
        ASSERT_TRUE(thread.start(fn(
            [&] {
                go.wait(safety);
                finished = 1;
            },
            &deleted)));
    } // dropped while it waits: this must not wait for it
    go.post();
    ASSERT_TRUE(deleted.wait(safety));
    EXPECT_EQ(finished, 1);
}

TEST(Thread, PriorityClassesAreSetOnTheThreadItselfOrFromAnotherThread)
{
    IEventSemaphore selfSet, letGo;
    std::atomic<int> selfResult = 0;
    IThread worker;
    ASSERT_TRUE(worker.start(fn([&] {
        selfResult = IThread::setCurrentPriority(IThread::idleTime) ? 1 : 0;
        selfSet.post();
        letGo.wait(safety);
    })));
    ASSERT_TRUE(selfSet.wait(safety));
    const auto tid = static_cast<pid_t>(worker.id().value);
    EXPECT_EQ(selfResult, 1);
    EXPECT_EQ(sched_getscheduler(tid), SCHED_IDLE);
    EXPECT_EQ(IThread::priority(worker.id()), IThread::idleTime);
    // The caller's own class is untouched.
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);

    // Back to regular from here, as a print job lifts the painter. Leaving the idle class needs the right to
    // raise a priority, which root has.
    const bool lifted = IThread::setPriority(worker.id(), IThread::regular);
    if (geteuid() == 0) {
        EXPECT_TRUE(lifted);
    }
    EXPECT_EQ(sched_getscheduler(tid), lifted ? SCHED_OTHER : SCHED_IDLE);

    // And down again from another thread.
    EXPECT_TRUE(IThread::setPriority(worker.id(), IThread::idleTime));
    EXPECT_EQ(sched_getscheduler(tid), SCHED_IDLE);
    letGo.post();
    EXPECT_TRUE(worker.waitForCompletion(safety));

    EXPECT_FALSE(IThread::setPriority(IThreadId{}, IThread::idleTime));
}
