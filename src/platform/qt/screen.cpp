#include "platform/qt/screen.hpp"

#include "platform/qt/cross_thread_queue.hpp"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform {

bool isUserInterfaceThread()
{
    // Asked by other threads too, which must not call into Qt for it.
    return cross_thread::onUserInterfaceThread();
}

QRect desktopGeometry()
{
    // The cast yields null both for no application and for a QCoreApplication without a GUI.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QRect();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

IDeviceCaps queryScreenCaps()
{
    IDeviceCaps caps;
    QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                          ? QGuiApplication::primaryScreen()
                          : nullptr;
    if (!screen) {
        // Matches 96 dots per inch: 96 / 0.0254 is 3779.5, rounded up.
        caps.horizontalResolution = caps.verticalResolution = 3780;
        return caps;
    }
    caps.width = screen->geometry().width();
    caps.height = screen->geometry().height();
    // Pels per metre.
    caps.horizontalResolution = static_cast<int>(std::lround(screen->physicalDotsPerInchX() / 0.0254));
    caps.verticalResolution = static_cast<int>(std::lround(screen->physicalDotsPerInchY() / 0.0254));
    return caps;
}

} // namespace platform
