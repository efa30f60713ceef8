/*
 * Runs the whole choice inside the constructor: the installed hook or a modal QFontDialog yields
 * an optional font, and only a font that came back is written to the settings and sets pressedOK_.
 */
#include "platform/ifont_dialog.hpp"

#include "platform/icurrent_thread.hpp"
#include "platform/iwindow.hpp"
#include "platform/qt/font_conversion.hpp"
#include "platform/qt/text.hpp"
#include "platform/qt/window_core.hpp"

#include <QFontDialog>
#include <mutex>

namespace {

std::mutex hookMutex;
IFontDialog::TestHook testHook;

} // namespace

IFontDialog::IFontDialog(IWindow* parent, IWindow* owner, Settings& settings)
{
    (void)parent; // Qt places a dialog over the window it is modal to.
    const Record record{owner, settings.title(), settings.font()};

    TestHook hook;
    {
        // The hook is copied under the lock and called after its release, so a hook may itself
        // call setTestHook without deadlocking on this non-recursive mutex.
        std::lock_guard lock(hookMutex);
        hook = testHook;
    }
    std::optional<IFont> chosen;
    if (hook) {
        chosen = hook(record);
    } else {
        ICurrentThread::initializeGUI();
        // The desktop gives no widget to lie over, so the dialog then has no parent.
        QWidget* ownerWidget = owner == IWindow::desktopWindow() ? nullptr : platform::widgetOf(owner);
        QFontDialog dialog(platform::toQFont(settings.font()), ownerWidget);
        dialog.setWindowTitle(platform::toQString(settings.title()));
        dialog.setWindowModality(Qt::ApplicationModal);
        if (dialog.exec() == QDialog::Accepted)
            chosen = platform::fromQFont(dialog.selectedFont());
    }
    if (chosen) {
        settings.setFont(*chosen);
        pressedOK_ = true;
    }
}

void IFontDialog::setTestHook(TestHook hook)
{
    std::lock_guard lock(hookMutex);
    testHook = std::move(hook);
}
