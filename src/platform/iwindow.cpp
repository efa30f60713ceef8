#include "platform/iwindow.hpp"

IWindow::~IWindow() = default;

IWindow* IWindow::desktopWindow()
{
    static IWindow desktop;
    return &desktop;
}
