/*
 * Keeps the latest change of the active window with its server time, and answers from it which
 * window was active when a press was made. Nothing is recorded until follow has run with an
 * application object in place. A PressScope puts such an answer into an override shared by the
 * whole file, which activeOverride hands out.
 */
#include "platform/qt/activation.hpp"

#include "platform/iwindow.hpp"
#include "platform/qt/window_core.hpp"
#include "platform/qt/window_manager.hpp"

#include <QApplication>
#include <QWindow>

namespace platform::activation {

namespace {

struct Change {
    IWindowHandle before;
    std::uint32_t at = 0; // server time
};

IWindowHandle current;
std::optional<Change> lastChange;
std::optional<IWindowHandle> override_;

IWindowHandle activeNow()
{
    IWindow* window = windowOf(QApplication::activeWindow());
    return window ? window->handle() : IWindowHandle();
}

} // namespace

void follow()
{
    static bool following = false;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Without an application object the flag stays unset, so a later call can still connect.
    if (following || !application)
        return;
    following = true;
    current = activeNow();
    QObject::connect(application, &QGuiApplication::focusWindowChanged, application, [] {
        const IWindowHandle now = activeNow();
        // Focus can move without changing the active window; recording that would overwrite the
        // real previous window.
        if (now == current)
            return;
        // Without a server time nothing can be told apart: no press is taken for an activating one.
        if (const std::optional<std::uint32_t> time = window_manager::serverTime())
            lastChange = Change{current, *time};
        else
            lastChange.reset();
        current = now;
    });
}

std::optional<IWindowHandle> activeAtPress(std::uint32_t pressTime)
{
    if (!lastChange || pressTime == 0 || !window_manager::notLaterThan(pressTime, lastChange->at))
        return std::nullopt;
    return lastChange->before;
}

PressScope::PressScope(std::optional<IWindowHandle> active) : saved_(override_)
{
    // An empty argument leaves an enclosing scope's override standing, whereas a null handle does
    // override: no window was active.
    if (active)
        override_ = active;
}

PressScope::~PressScope()
{
    override_ = saved_;
}

const std::optional<IWindowHandle>& activeOverride()
{
    return override_;
}

} // namespace platform::activation
