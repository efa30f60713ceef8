#pragma once
// Private to the platform layer: the one crossing of text between the program and Qt. The program's text is
// code page 850, one byte per character; Qt's is Unicode. Every text that reaches a widget, a painter or a
// font, and every text read back from one, goes through these two.
#include "platform/istring.hpp"

#include <QString>

namespace platform {

QString toQString(const IString& text);
IString fromQString(const QString& text);

} // namespace platform
