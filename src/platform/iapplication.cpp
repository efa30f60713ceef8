#include "platform/iapplication.hpp"

#include "platform/iexception.hpp"

#include <QApplication>
#include <exception>

namespace {

std::exception_ptr pendingException;

// Qt does not let exceptions pass through its event loop: the first IException that a handler lets
// escape is kept here, every running loop is ended, and run() throws it again outside Qt.
class Application : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const IException&) {
            if (!pendingException)
                pendingException = std::current_exception();
            QCoreApplication::exit(1);
            return true;
        }
    }
};

} // namespace

IApplication& IApplication::current()
{
    static IApplication application;
    if (!QCoreApplication::instance()) {
        // QApplication keeps references to argc and argv for its whole life.
        static int argc = 1;
        static char name[] = "orlamber";
        static char* argv[] = {name, nullptr};
        // Deliberately never destroyed: tearing Qt down from a static destructor after main is unsafe.
        new Application(argc, argv);
    }
    return application;
}

namespace {

void rethrowPending()
{
    if (pendingException) {
        std::exception_ptr escaped = pendingException;
        pendingException = nullptr;
        std::rethrow_exception(escaped);
    }
}

} // namespace

void IApplication::run()
{
    // One may have escaped a box's own loop before this one started.
    rethrowPending();
    QApplication::exec();
    rethrowPending();
}

void IApplication::quit()
{
    QCoreApplication::quit();
}
