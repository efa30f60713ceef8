#include "platform/qt/cross_thread_queue.hpp"

#include "platform/iwindow.hpp"
#include "platform/qt/window_core.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <deque>
#include <memory>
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
        QEvent* wake = nullptr;
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
            if (!wakePending_) {
                wakePending_ = true;
                wake = takeWakeEvent();
            }
        }
        if (wake)
            QCoreApplication::postEvent(this, wake);
    }

    // User-interface thread: the wake-up event for the next hand-over is made here, so that no event
    // is made on one thread and deleted by Qt on another, where thread checkers see no order between them.
    void prepareWakeEvent()
    {
        std::lock_guard lock(mutex_);
        if (!spareWake_)
            spareWake_ = std::make_unique<QEvent>(QEvent::User);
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
            if (!spareWake_)
                spareWake_ = std::make_unique<QEvent>(QEvent::User);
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
    // Under mutex_: the prepared wake-up event, or a new one before the first was prepared.
    QEvent* takeWakeEvent()
    {
        if (spareWake_)
            return spareWake_.release();
        return new QEvent(QEvent::User);
    }

    void requeue(std::deque<Task>& rest)
    {
        QEvent* wake = nullptr;
        {
            std::lock_guard lock(mutex_);
            queue_.insert(queue_.begin(), std::make_move_iterator(rest.begin()),
                          std::make_move_iterator(rest.end()));
            if (!queue_.empty() && !wakePending_) {
                wakePending_ = true;
                wake = takeWakeEvent();
            }
        }
        if (wake)
            QCoreApplication::postEvent(this, wake);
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
    std::unique_ptr<QEvent> spareWake_;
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
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        routerInstance->prepareWakeEvent();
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

} // namespace platform::cross_thread
