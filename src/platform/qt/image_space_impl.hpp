#pragma once
// Private to the platform layer: the state of an image space, shared by its primitives
// (image_presentation_space.cpp) and its text (image_text.cpp).
#include "platform/detail/area_fill.hpp"
#include "platform/detail/raster.hpp"
#include "platform/detail/text_mask_cache.hpp"
#include "platform/qt/image_presentation_space.hpp"

#include <QFont>
#include <QFontMetrics>
#include <optional>
#include <string>
#include <vector>

struct ImagePresentationSpace::Impl {
    // The image's geometry, fixed while the space lives.
    int width = 0;
    int height = 0;
    qsizetype bytesPerLine = 0;
    std::optional<IDeviceCaps> caps;

    // Line-type pattern and polyline joints.
    bool continuing = false;
    long long patternStep = 0;

    // Areas, in device coordinates.
    bool inArea = false;
    int areaFlags = 0;
    std::vector<std::vector<IPoint>> figures;
    int openFigure = -1;
    // What fills them and keeps the last one's rows for the next: the space's own, or one lent to it.
    platform::raster::AreaFill ownAreas;
    platform::raster::AreaFill* areas = &ownAreas;
    // The fillRect that the next endArea writes with its rows (fillRectThenArea).
    struct Clear {
        IRectangle rectangle;
        int index;
    };
    std::optional<Clear> pendingClear;

    // The Qt font for the current font, character box and resolution.
    bool fontReady = false;
    IFont fontKey;
    ISize boxKey;
    int resolutionKey = 0;
    QFont qfont;
    std::optional<QFontMetrics> metrics;
    int ascent = 0;
    int descent = 0;
    // The mask cache's name of qfont.
    std::string maskFont;
    // The last string measured or drawn, in the current font.
    IString lastText;
    std::shared_ptr<const platform::TextMask> lastMask;
};

namespace platform {

// The rasteriser's view of `image` for one primitive of `ps`.
inline raster::Surface surfaceOf(QImage& image, const IPresentationSpace& ps)
{
    raster::Surface surface(image.width(), image.height(), ps);
    // Only a primitive that may draw touches the pels (bits() detaches a shared image).
    if (!surface.isEmpty())
        surface.setPels(image.bits(), image.bytesPerLine());
    return surface;
}

} // namespace platform
