#include "platform/ifont.hpp"

#include "platform/qt/text.hpp"

#include <QFont>
#include <QGuiApplication>

IFont::IFont()
{
    // Without an application object Qt has no default font yet; use the one the setup installs.
    QFont font =
        QGuiApplication::instance() ? QGuiApplication::font() : QFont(QStringLiteral("DejaVu Sans"), 10);
    name_ = platform::fromQString(font.family());
    pointSize_ = font.pointSize() > 0 ? font.pointSize() : 10;
}

IFont::IFont(const IString& faceName, int pointSize) : name_(faceName), pointSize_(pointSize) {}
