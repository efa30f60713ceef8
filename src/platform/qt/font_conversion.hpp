#pragma once
// Private to the platform layer: the program's fonts as Qt's and back.
#include "platform/ifont.hpp"

#include <QFont>

namespace platform {

QFont toQFont(const IFont& font);
IFont fromQFont(const QFont& font);

} // namespace platform
