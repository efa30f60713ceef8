/*
 * Builds Qt images pel by pel from the colour indexes of icons and bitmaps in the resources; a
 * missing icon or an empty bitmap gives a null image.
 */
#include "platform/qt/icon.hpp"

#include "platform/ipresentation_space.hpp"
#include "platform/iresource.hpp"
#include "resources/program_icon.hpp"

namespace platform {

QImage iconImage(unsigned long id)
{
    const resources::IconImage* icon = resources::icon(id);
    if (!icon)
        return QImage();
    QImage image(icon->width, icon->height, QImage::Format_ARGB32);
    for (int y = 0; y < icon->height; ++y)
        for (int x = 0; x < icon->width; ++x) {
            const std::uint8_t pel = icon->pels[y * icon->width + x];
            // The format carries alpha in the top byte: 0 is fully transparent, 0xFF makes the
            // colour opaque.
            image.setPixel(x, y, pel == resources::transparentPel ? 0u : 0xFF000000u | colourRgb(pel));
        }
    return image;
}

QPixmap iconPixmap(unsigned long id)
{
    return QPixmap::fromImage(iconImage(id));
}

QImage bitmapImage(unsigned long id)
{
    const IBitmap bitmap = IResourceLibrary().loadBitmap(id);
    if (bitmap.isEmpty())
        return QImage();
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_RGB32);
    // Bitmap rows are read from the last to the first: at height 10, image row 0 takes bitmap row
    // 9.
    for (int row = 0; row < bitmap.height(); ++row)
        for (int x = 0; x < bitmap.width(); ++x)
            image.setPixel(x, row, 0xFF000000u | colourRgb(bitmap.index(x, bitmap.height() - 1 - row)));
    return image;
}

} // namespace platform
