#pragma once
// Private to the platform layer: the icons and bitmaps of the resources as Qt pictures.
#include <QImage>
#include <QPixmap>

namespace platform {

// Icon `id` in the logical colours, transparent where the icon is; a null image when there is none.
QImage iconImage(unsigned long id);
QPixmap iconPixmap(unsigned long id);
// Symbol bitmap `id` in the logical colours (black where the symbol is not); a null image when there
// is none.
QImage bitmapImage(unsigned long id);

} // namespace platform
