/*
 * Converts text between code page 850 and QString, passing through UTF-8 both ways.
 */
#include "platform/qt/text.hpp"

#include "platform/cp850.hpp"

namespace platform {

QString toQString(const IString& text)
{
    return QString::fromStdString(cp850ToUtf8(text));
}

IString fromQString(const QString& text)
{
    return utf8ToCp850(text.toStdString());
}

} // namespace platform
