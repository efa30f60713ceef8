// The image space's text: Qt rasterises the glyphs once per font and string (see the mask cache); the
// pels are then set with the mix like any other primitive's.
#include "platform/qt/image_presentation_space.hpp"

#include "platform/qt/image_space_impl.hpp"
#include "platform/qt/text.hpp"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <string>

using namespace platform::raster;

namespace {

// The Qt font for a font, character box and resolution, and the key that names it in the mask cache: two
// fonts with equal keys rasterise every string alike.
QFont makeQFont(const IFont& font, ISize box, int verticalResolution, std::string& key)
{
    QFont f(platform::toQString(font.name()));
    f.setBold(font.isBold());
    f.setItalic(font.isItalic());
    // rasterise counts any pel that is not black as set, so grey edges from antialiasing would
    // thicken the glyphs.
    f.setStyleStrategy(QFont::NoAntialias);
    int pixels;
    int stretch = 0;
    // A point size wins over the character box; with neither, 10 points are used.
    if (font.pointSize() > 0 || box.height <= 0) {
        const int points = font.pointSize() > 0 ? font.pointSize() : 10;
        // The resolution is in pels per metre; 0.0254 makes it pels per inch, and a point is 1/72
        // inch. 10 points at 3780 give 13.3, so 13 pels.
        pixels = static_cast<int>(std::lround(points * verticalResolution * 0.0254 / 72.0));
    } else {
        pixels = box.height;
        if (box.width > 0 && box.width != box.height) {
            // The width in percent of the height: a box of 8 by 16 gives 50. A square box, or one
            // without a width, leaves the 0 that stands for no stretch in the key.
            stretch = std::clamp(static_cast<int>(std::lround(100.0 * box.width / box.height)), 1, 4000);
            f.setStretch(stretch);
        }
    }
    pixels = std::max(pixels, 1);
    f.setPixelSize(pixels);
    // All that was set on the font above and can vary is in the key; a property left out would let
    // two different fonts share masks. The name comes last, so a slash in it cannot be confused
    // with the separators.
    key = std::to_string(pixels) + '/' + std::to_string(stretch) + '/' + (font.isBold() ? 'b' : '-') +
          (font.isItalic() ? 'i' : '-') + '/' + font.name();
    return f;
}

// Qt only rasterizes the glyphs (without antialiasing) into a scratch image with a margin of the font's
// height all round; every pel that it sets becomes part of a run, so that the mix can be applied exactly.
platform::TextMask rasterise(const QFont& font, const IString& text, int width, int ascent, int descent)
{
    platform::TextMask mask;
    mask.width = width;
    mask.rasterised = true;
    // The margin catches glyph parts that reach beyond the advance width or above and below the
    // font's lines.
    const int margin = ascent + descent;
    QImage glyphs(width + 2 * margin, ascent + descent + 2 * margin, QImage::Format_RGB32);
    glyphs.fill(0xFF000000u);
    {
        // The block ends the painter before the pels are read.
        QPainter painter(&glyphs);
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255));
        painter.drawText(QPoint(margin, margin + ascent), platform::toQString(text));
    }
    const int columns = glyphs.width();
    const int rows = glyphs.height();
    for (int r = 0; r < rows; ++r) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(glyphs.constScanLine(r));
        const int y = margin + ascent - 1 - r;
        int c = 0;
        while (c < columns) {
            if (!(src[c] & 0xFFFFFFu)) {
                ++c;
                continue;
            }
            const int first = c;
            while (c < columns && (src[c] & 0xFFFFFFu))
                ++c;
            // x counts from the string's start, so a glyph that hangs over to the left gives a
            // negative one.
            mask.runs.push_back({y, first - margin, c - first});
        }
    }
    // Must follow the last run: drawRuns rejects or accepts the whole mask by these bounds.
    mask.computeBounds();
    return mask;
}

// The runs of a mask with its baseline's left end at device point d, combined by `op`, clipped.
template <typename Op> void drawRuns(const Surface& s, IPoint d, const platform::TextMask& mask, Op op)
{
    const Clip& c = s.clip();
    // Added in long long, so a start point near the end of the int range cannot wrap round into
    // the clip.
    const long long left = static_cast<long long>(d.x) + mask.left;
    const long long right = static_cast<long long>(d.x) + mask.right;
    const long long bottom = static_cast<long long>(d.y) + mask.bottom;
    const long long top = static_cast<long long>(d.y) + mask.top;
    if (mask.runs.empty() || right < c.x0 || left > c.x1 || top < c.y0 || bottom > c.y1)
        return;
    // A mask wholly inside the clip needs no test per run.
    const bool inside = left >= c.x0 && right <= c.x1 && bottom >= c.y0 && top <= c.y1;
    for (const platform::TextRun& run : mask.runs) {
        const int y = d.y + run.y;
        int xa = d.x + run.x;
        int xb = xa + run.length - 1;
        if (!inside) {
            if (y < c.y0 || y > c.y1)
                continue;
            // A run wholly to one side ends up with xa > xb, and the loop below does not start.
            xa = std::max(xa, c.x0);
            xb = std::min(xb, c.x1);
        }
        std::uint32_t* row = s.row(y);
        for (int x = xa; x <= xb; ++x)
            op(row[x]);
    }
}

} // namespace

const QFontMetrics& ImagePresentationSpace::currentMetrics() const
{
    Impl& impl = *impl_;
    const int resolution = deviceCaps().verticalResolution;
    // The font is rebuilt lazily, when one of the values it was made from has changed. The raw
    // resolution is stored as the key, even if it is 0 or less and 3780 is used in its place, so
    // the next comparison matches.
    if (!impl.fontReady || !(impl.fontKey == font()) || !(impl.boxKey == charBox()) ||
        impl.resolutionKey != resolution) {
        impl.fontKey = font();
        impl.boxKey = charBox();
        impl.resolutionKey = resolution;
        impl.qfont = makeQFont(font(), charBox(), resolution > 0 ? resolution : 3780, impl.maskFont);
        impl.metrics.emplace(impl.qfont);
        impl.ascent = impl.metrics->ascent();
        impl.descent = impl.metrics->descent();
        // The last mask belongs to the old font and would otherwise be returned for the same text
        // in the new one.
        impl.lastText.clear();
        impl.lastMask.reset();
        impl.fontReady = true;
    }
    return *impl.metrics;
}

std::shared_ptr<const platform::TextMask> ImagePresentationSpace::textMask(const IString& text,
                                                                           MaskUse use) const
{
    Impl& impl = *impl_;
    // Comes first: it may drop lastMask and renew maskFont, ascent and descent, which the code
    // below uses.
    const QFontMetrics& fm = currentMetrics();
    const bool needPels = use == MaskUse::pels;
    // A label's text box is queried just before it is drawn.
    if (impl.lastMask && (impl.lastMask->rasterised || !needPels) && impl.lastText == text)
        return impl.lastMask;
    platform::TextMaskCache& cache = platform::TextMaskCache::shared();
    std::shared_ptr<const platform::TextMask> mask = cache.find(impl.maskFont, text);
    // A mask that was just measured is enough for a width; when pels are needed, a rasterised one
    // is inserted under the same font and text, with the width already known.
    if (!mask || (needPels && !mask->rasterised)) {
        const int width = mask ? mask->width : fm.horizontalAdvance(platform::toQString(text));
        platform::TextMask made;
        if (needPels) {
            made = rasterise(impl.qfont, text, width, impl.ascent, impl.descent);
        } else {
            made.width = width;
        }
        mask = cache.insert(impl.maskFont, text, std::move(made));
    }
    impl.lastText = text;
    impl.lastMask = mask;
    return mask;
}

void ImagePresentationSpace::charStringAt(IPoint start, const IString& text)
{
    impl_->continuing = false;
    // Measuring is enough to move the position, so a string outside the clip is not rasterised for
    // it. The call also brings ascent and descent up to date, so they are read after it.
    const std::shared_ptr<const platform::TextMask> box = textMask(text, MaskUse::width);
    const int width = box->width;
    const int ascent = impl_->ascent;
    const int descent = impl_->descent;
    setCurrentPosition({start.x + width, start.y});
    Surface surface = platform::surfaceOf(*image_, *this);
    if (surface.isEmpty() || text.empty())
        return;
    const IPoint d = toDevice(*this, start);
    if (backgroundMix() == BM_OVERPAINT) {
        const std::uint32_t bg = rgbTable[backgroundColour()];
        // The background goes first, or it would cover the glyphs. Ascent 12 and descent 4 give 16
        // rows, from d.y - 4 to d.y + 11.
        for (int y = d.y - descent; y <= d.y + ascent - 1; ++y)
            solidSpan(surface, y, d.x, d.x + width - 1, bg, FM_OVERPAINT);
    }
    const std::shared_ptr<const platform::TextMask> mask =
        box->rasterised ? box : textMask(text, MaskUse::pels);
    const std::uint32_t rgb = rgbTable[colour()];
    // The mix is chosen once, and drawRuns is instantiated for each operation.
    switch (mix()) {
    case FM_OR:
        drawRuns(surface, d, *mask, [rgb](std::uint32_t& v) { v |= rgb; });
        break;
    case FM_XOR:
        drawRuns(surface, d, *mask, [rgb](std::uint32_t& v) { v ^= rgb; });
        break;
    default:
        drawRuns(surface, d, *mask, [value = 0xFF000000u | rgb](std::uint32_t& v) { v = value; });
        break;
    }
}

ITextBox ImagePresentationSpace::queryTextBox(const IString& text) const
{
    // Measured before ascent and descent are read, since textMask renews them after a change of
    // font.
    const int width = textMask(text, MaskUse::width)->width;
    const int ascent = impl_->ascent;
    const int descent = impl_->descent;
    // Relative to the string's start: top left, bottom left, top right, bottom right, and the
    // point to which charStringAt moves the position.
    return {{0, ascent}, {0, -descent}, {width, ascent}, {width, -descent}, {width, 0}};
}

IFontMetrics ImagePresentationSpace::fontMetrics() const
{
    const QFontMetrics& fm = currentMetrics();
    return {fm.ascent(), fm.descent(), fm.ascent() + fm.descent(), fm.averageCharWidth()};
}
