#include "platform/icurrent_thread.hpp"

#include <QApplication>

void ICurrentThread::initializeGUI(long)
{
    // Qt sizes its event queue itself; the requested size is accepted and ignored.
    if (QCoreApplication::instance())
        return;
    // QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "orlamber";
    static char* argv[] = {name, nullptr};
    // Deliberately never destroyed: tearing Qt down from a static destructor after main is unsafe.
    new QApplication(argc, argv);
}
