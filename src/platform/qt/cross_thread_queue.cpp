#include "platform/qt/cross_thread_queue.hpp"

#include "platform/iwindow.hpp"
#include "platform/qt/window_core.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QSocketNotifier>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace platform::cross_thread {

namespace {

// What outlives the application objects: work queued while one is torn down waits for the next.
struct Shared {
    std::mutex mutex;
    std::deque<Task> queue;   // under mutex
    bool wakePosted = false;  // under mutex: a wake-up event is posted to the router
    bool wakeWritten = false; // under mutex: the eventfd was written since the router last read it
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The application object's thread; no thread while there is no application object.
    std::atomic<std::thread::id> userInterfaceThread;

    // Under mutex.
    void writeWake()
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd, &one, sizeof one);
    }
};

Shared& shared()
{
    // Never destroyed: other threads may queue until the process ends.
    static Shared* instance = new Shared;
    return *instance;
}

// One for each application object, on its thread: runs the queue when a wake-up arrives, as a posted
// event (work queued on this thread, which thus keeps its place among the posted paints) or as the
// eventfd's readiness (work queued on other threads, which never call into Qt to hand it over).
class Router : public QObject {
  public:
    Router() : notifier_(shared().wakeFd, this) {}

    // Under shared().mutex.
    void postWake() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }

    // A WM_PAINT for `target`, once the other queued messages are handled.
    void schedulePaint(IWindowHandle target)
    {
        paints_.push_back(target);
        QCoreApplication::postEvent(&paintWaker_, new QEvent(PaintWaker::firstTry), Qt::LowEventPriority);
    }

  protected:
    void customEvent(QEvent*) override { run(Wake::posted); }

  private:
    enum class Wake { posted, written };

    void run(Wake wake)
    {
        Shared& s = shared();
        std::deque<Task> batch;
        {
            std::lock_guard lock(s.mutex);
            if (wake == Wake::posted) {
                s.wakePosted = false;
            } else {
                std::uint64_t count;
                [[maybe_unused]] const ssize_t got = ::read(s.wakeFd, &count, sizeof count);
                s.wakeWritten = false;
            }
            batch.swap(s.queue);
        }
        while (!batch.empty()) {
            Task task = std::move(batch.front());
            batch.pop_front();
            try {
                task();
            } catch (...) {
                // What is left keeps its place for the next round.
                requeue(batch);
                throw;
            }
        }
    }

    void requeue(std::deque<Task>& rest)
    {
        Shared& s = shared();
        std::lock_guard lock(s.mutex);
        s.queue.insert(s.queue.begin(), std::make_move_iterator(rest.begin()),
                       std::make_move_iterator(rest.end()));
        wakeForQueued();
    }

    // The eventfd's readiness arrives as an event, so that what a task throws takes the way of a
    // posted event's: through the application's notify.
    class Notifier : public QSocketNotifier {
      public:
        Notifier(int fd, Router* router) : QSocketNotifier(fd, QSocketNotifier::Read, router), router_(router)
        {
        }

      protected:
        bool event(QEvent* event) override
        {
            if (event->type() != QEvent::SockAct)
                return QSocketNotifier::event(event);
            router_->run(Wake::written);
            return true;
        }

      private:
        Router* router_;
    };

    // Under shared().mutex: whether work is queued, and then a wake-up posted for it.
    bool wakeForQueued()
    {
        Shared& s = shared();
        if (s.queue.empty())
            return false;
        if (!s.wakePosted) {
            s.wakePosted = true;
            postWake();
        }
        return true;
    }

    // One wake-up per scheduled paint, at low priority.
    class PaintWaker : public QObject {
      public:
        static constexpr QEvent::Type firstTry = QEvent::User;
        static constexpr QEvent::Type secondTry = QEvent::Type(QEvent::User + 1);

        explicit PaintWaker(Router* router) : router_(router) {}

      protected:
        void customEvent(QEvent* event) override
        {
            if (router_->paints_.empty())
                return;
            if (event->type() == firstTry) {
                // Work that other threads queued, which no posted event stands for, goes first, as
                // what this thread queued does; once, so that a busy thread cannot hold the paint off.
                std::lock_guard lock(shared().mutex);
                if (router_->wakeForQueued()) {
                    QCoreApplication::postEvent(this, new QEvent(secondTry), Qt::LowEventPriority);
                    return;
                }
            }
            const IWindowHandle target = router_->paints_.front();
            router_->paints_.pop_front();
            if (IWindow* window = IWindow::windowWithHandle(target))
                WindowCore::of(window)->deliverPaint();
        }

      private:
        Router* router_;
    };

    Notifier notifier_;
    std::deque<IWindowHandle> paints_;
    PaintWaker paintWaker_{this};
};

// The current application object's router; only its thread touches this.
Router* routerInstance = nullptr;

void stopRouter()
{
    Shared& s = shared();
    s.userInterfaceThread.store(std::thread::id());
    // Its posted wake-ups and paints go with it.
    delete routerInstance;
    routerInstance = nullptr;
    std::lock_guard lock(s.mutex);
    s.wakePosted = false;
    if (!s.queue.empty() && !s.wakeWritten) {
        // For the next application object's router.
        s.wakeWritten = true;
        s.writeWake();
    }
}

// Called by each application object's constructor, on its thread.
void startRouter()
{
    Shared& s = shared();
    if (s.wakeFd < 0)
        qFatal("No eventfd for the hand-over to the user-interface thread");
    routerInstance = new Router;
    s.userInterfaceThread.store(std::this_thread::get_id());
    // Post routines are called once, by the destructor of the application object they were added for.
    qAddPostRoutine(stopRouter);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startRouter)

bool available()
{
    return shared().userInterfaceThread.load() != std::thread::id();
}

bool onUserInterfaceThread()
{
    return shared().userInterfaceThread.load() == std::this_thread::get_id();
}

bool enqueue(Task task)
{
    Shared& s = shared();
    const std::thread::id userInterfaceThread = s.userInterfaceThread.load();
    if (userInterfaceThread == std::thread::id())
        return false;
    const bool here = userInterfaceThread == std::this_thread::get_id();
    std::lock_guard lock(s.mutex);
    s.queue.push_back(std::move(task));
    if (here) {
        if (!s.wakePosted) {
            s.wakePosted = true;
            routerInstance->postWake();
        }
    } else if (!s.wakePosted && !s.wakeWritten) {
        s.wakeWritten = true;
        s.writeWake();
    }
    return true;
}

bool schedulePaint(IWindowHandle target)
{
    if (!onUserInterfaceThread())
        return false;
    routerInstance->schedulePaint(target);
    return true;
}

} // namespace platform::cross_thread
