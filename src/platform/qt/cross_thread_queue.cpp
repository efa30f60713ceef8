#include "platform/qt/cross_thread_queue.hpp"

#include "platform/iwindow.hpp"
#include "platform/qt/window_core.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <deque>
#include <mutex>

namespace platform::cross_thread {

namespace {

// Lives on the user-interface thread and runs there what is queued for the windows.
class Router : public QObject {
  public:
    using Task = std::function<void()>;

    // Any thread.
    void enqueue(Task task)
    {
        bool wake;
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
            wake = !wakePending_;
            wakePending_ = true;
        }
        if (wake)
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

    void moveWakerToThread(QThread* thread) { paintWaker_.moveToThread(thread); }

    // User-interface thread: a WM_PAINT for `target`, once the other queued messages are handled.
    void schedulePaint(IWindowHandle target)
    {
        paints_.push_back(target);
        QCoreApplication::postEvent(&paintWaker_, new QEvent(QEvent::User), Qt::LowEventPriority);
    }

  protected:
    void customEvent(QEvent*) override
    {
        std::deque<Task> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(queue_);
            wakePending_ = false;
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

  private:
    void requeue(std::deque<Task>& rest)
    {
        bool wake;
        {
            std::lock_guard lock(mutex_);
            queue_.insert(queue_.begin(), std::make_move_iterator(rest.begin()),
                          std::make_move_iterator(rest.end()));
            wake = !queue_.empty() && !wakePending_;
            wakePending_ = wakePending_ || wake;
        }
        if (wake)
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

    // One wake-up per scheduled paint, at low priority.
    class PaintWaker : public QObject {
      public:
        explicit PaintWaker(Router* router) : router_(router) {}

      protected:
        void customEvent(QEvent*) override
        {
            if (router_->paints_.empty())
                return;
            const IWindowHandle target = router_->paints_.front();
            router_->paints_.pop_front();
            if (IWindow* window = IWindow::windowWithHandle(target))
                WindowCore::of(window)->deliverPaint();
        }

      private:
        Router* router_;
    };

    std::mutex mutex_;
    std::deque<Task> queue_;
    bool wakePending_ = false;
    std::deque<IWindowHandle> paints_;
    PaintWaker paintWaker_{this};
};

std::mutex routerMutex;
Router* routerInstance = nullptr;

Router* router()
{
    std::lock_guard lock(routerMutex);
    if (!routerInstance) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return nullptr;
        // Never destroyed: messages may be posted until the process ends.
        routerInstance = new Router;
        routerInstance->moveToThread(app->thread());
        routerInstance->moveWakerToThread(app->thread());
    }
    return routerInstance;
}

} // namespace

bool available()
{
    return router() != nullptr;
}

bool enqueue(Task task)
{
    Router* r = router();
    if (!r)
        return false;
    r->enqueue(std::move(task));
    return true;
}

bool schedulePaint(IWindowHandle target)
{
    Router* r = router();
    if (!r)
        return false;
    r->schedulePaint(target);
    return true;
}

bool invokeQueued(Task task)
{
    Router* r = router();
    if (!r)
        return false;
    QMetaObject::invokeMethod(r, std::move(task), Qt::QueuedConnection);
    return true;
}

} // namespace platform::cross_thread
