// The image space's primitives; its text is in image_text.cpp.
#include "platform/qt/image_presentation_space.hpp"

#include "platform/qt/image_space_impl.hpp"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <vector>

using namespace platform::raster;

namespace {

// The pels of a solid line one pel wide (most lines: the constellation figures), straight into the rows with
// one loop per mix. Returns the pels the line counts, as strokeLine does.
long long solidThinLine(const Surface& s, IPoint a, IPoint b, bool skipFirst, std::uint32_t rgb, int mix)
{
    // `draw` is instantiated once per mix, so the mix is chosen before the loop and not at each
    // pel. It passes on rasterLine's count, which line() adds to the pattern's step.
    const Clip& c = s.clip();
    auto draw = [&](auto op) {
        return rasterLine(a, b, skipFirst, false, c, [&](int x, int y, long long, bool) {
            if (c.contains(x, y))
                op(s.row(y)[x]);
        });
    };
    switch (mix) {
    case FM_OR:
        return draw([rgb](std::uint32_t& v) { v |= rgb; });
    case FM_XOR:
        return draw([rgb](std::uint32_t& v) { v ^= rgb; });
    default:
        // Any mix but OR and XOR overwrites the pel; its top byte is set to FF, as Format_RGB32
        // keeps it.
        return draw([value = 0xFF000000u | rgb](std::uint32_t& v) { v = value; });
    }
}

} // namespace

ImagePresentationSpace::ImagePresentationSpace(QImage& target, platform::raster::AreaFill* areas)
    : image_(&target), impl_(std::make_unique<Impl>())
{
    // Without a lent filler, Impl's pointer stays on the space's own one.
    if (areas)
        impl_->areas = areas;
    // The conversion comes before the geometry is read, since it can change the bytes per line,
    // and the code below steps through rows of 32-bit pels.
    if (image_->format() != QImage::Format_RGB32)
        image_->convertTo(QImage::Format_RGB32);
    // setPel, setPels and bitBlt test their bounds and find their rows by these copies, so an
    // image of another size put in its place would make them reach the wrong memory.
    impl_->width = image_->width();
    impl_->height = image_->height();
    impl_->bytesPerLine = image_->bytesPerLine();
}

// image_ takes its pointer from owned_, which works because the header declares owned_ first. A
// negative size counts as 0 and gives an image without pels.
ImagePresentationSpace::ImagePresentationSpace(int width, int height)
    : owned_(std::make_unique<QImage>(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32)),
      image_(owned_.get()), impl_(std::make_unique<Impl>())
{
    image_->fill(0xFF000000u);
    impl_->width = image_->width();
    impl_->height = image_->height();
    impl_->bytesPerLine = image_->bytesPerLine();
}

// Defined here, where Impl is complete: the header just declares it, and unique_ptr needs the
// whole type to delete it.
ImagePresentationSpace::~ImagePresentationSpace() = default;

std::unique_ptr<IImageSpace> makeImageSpace(int width, int height)
{
    return std::make_unique<ImagePresentationSpace>(width, height);
}

ISize ImagePresentationSpace::size() const
{
    return {image_->width(), image_->height()};
}

// The point is in device coordinates: no view translation is added. Outside the image the answer
// is 0, the same as for a black pel.
std::uint32_t ImagePresentationSpace::pixel(IPoint point) const
{
    if (point.x < 0 || point.y < 0 || point.x >= image_->width() || point.y >= image_->height())
        return 0;
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(image_->constScanLine(image_->height() - 1 - point.y));
    return row[point.x] & 0xFFFFFFu;
}

bool ImagePresentationSpace::savePng(const std::string& path) const
{
    return image_->save(QString::fromStdString(path), "PNG");
}

void ImagePresentationSpace::setDeviceCaps(const IDeviceCaps& caps)
{
    impl_->caps = caps;
}

IDeviceCaps ImagePresentationSpace::deviceCaps() const
{
    // Caps once set win over the image's own size. currentMetrics reads the vertical resolution
    // through here, so setting them can change the size of the text.
    if (impl_->caps)
        return *impl_->caps;
    return {image_->width(), image_->height(), 3780, 3780};
}

ISize ImagePresentationSpace::pageSize() const
{
    return size();
}

// Ends the polyline, so the next line draws its first pel and starts its pattern afresh. Inside an
// area it also starts a new figure; one left with this single point does not count as something to
// draw in endArea.
void ImagePresentationSpace::move(IPoint point)
{
    IPresentationSpace::move(point);
    impl_->continuing = false;
    impl_->patternStep = 0;
    if (impl_->inArea) {
        impl_->figures.push_back({toDevice(*this, point)});
        impl_->openFigure = static_cast<int>(impl_->figures.size()) - 1;
    }
}

void ImagePresentationSpace::line(IPoint end)
{
    // The position moves before any return below, so the next line starts at `end` even if this
    // one is merely recorded or falls outside the clip.
    const IPoint start = currentPosition();
    setCurrentPosition(end);
    if (impl_->inArea) {
        // No move since beginArea: the figure starts at the current position. The open figure is
        // kept as an index, not a pointer, because `figures` may reallocate as it grows.
        if (impl_->openFigure < 0) {
            impl_->figures.push_back({toDevice(*this, start)});
            impl_->openFigure = static_cast<int>(impl_->figures.size()) - 1;
        }
        impl_->figures[impl_->openFigure].push_back(toDevice(*this, end));
        return;
    }
    Surface s = platform::surfaceOf(*image_, *this);
    // A joined line leaves out its first pel, which the line before has already drawn as its last;
    // with FM_XOR a second write would undo the first.
    const bool skipFirst = impl_->continuing;
    if (!skipFirst)
        impl_->patternStep = 0;
    impl_->continuing = true;
    if (s.isEmpty())
        return;
    const std::uint32_t rgb = rgbTable[colour()];
    const int m = mix();
    // The short way counts its pels into patternStep too, so that a patterned line joined on later
    // continues from the right step.
    if (lineType() == LINETYPE_SOLID && pelWidth(lineWidth()) == 1) {
        impl_->patternStep +=
            solidThinLine(s, toDevice(*this, start), toDevice(*this, end), skipFirst, rgb, m);
        return;
    }
    strokeLine(*this, impl_->patternStep, toDevice(*this, start), toDevice(*this, end), skipFirst, false,
               s.clip(), [&](int x, int y) { s.plot(x, y, rgb, m); });
}

void ImagePresentationSpace::setPel(IPoint point)
{
    // A pel ends the polyline: the next line draws its first pel again.
    impl_->continuing = false;
    const IPoint d = toDevice(*this, point);
    // The hot path of the grids: test the bounds before building a Surface.
    if (d.x < 0 || d.y < 0 || d.x >= impl_->width || d.y >= impl_->height)
        return;
    // The limits are compared with the untranslated point, not with d, and both corners belong to
    // the visible part.
    if (hasViewingLimits()) {
        const IPoint lo = viewingLimitsLowerLeft();
        const IPoint hi = viewingLimitsUpperRight();
        if (point.x < lo.x || point.x > hi.x || point.y < lo.y || point.y > hi.y)
            return;
    }
    // The row number is widened to qsizetype before the multiplication, so that the byte offset of
    // a large image does not overflow an int.
    auto* row = reinterpret_cast<std::uint32_t*>(
        image_->bits() + static_cast<qsizetype>(impl_->height - 1 - d.y) * impl_->bytesPerLine);
    applyMix(row[d.x], rgbTable[colour()], mix());
}

void ImagePresentationSpace::setPels(std::span<const IPoint> points)
{
    // The grids' pels, with what setPel looks up for each looked up once.
    if (points.empty())
        return;
    // Set after the test for an empty span, so a call without points leaves a polyline unbroken.
    impl_->continuing = false;
    const IPoint t = defaultViewTranslation();
    // Without viewing limits the range is all of int, so the loop can make the same test in both
    // cases.
    IPoint lo{std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
    IPoint hi{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    if (hasViewingLimits()) {
        lo = viewingLimitsLowerLeft();
        hi = viewingLimitsUpperRight();
    }
    // Fetched once for all points: bits() checks at each call whether the image is shared and has
    // to be detached.
    uchar* bits = image_->bits();
    const std::uint32_t rgb = rgbTable[colour()];
    const int m = mix();
    for (const IPoint point : points) {
        // The sum is made in long long and then clamped, so a point near the end of the int range
        // cannot wrap round into the image.
        const IPoint d = {clampCoordinate(static_cast<long long>(point.x) + t.x),
                          clampCoordinate(static_cast<long long>(point.y) + t.y)};
        if (d.x < 0 || d.y < 0 || d.x >= impl_->width || d.y >= impl_->height)
            continue;
        if (point.x < lo.x || point.x > hi.x || point.y < lo.y || point.y > hi.y)
            continue;
        auto* row = reinterpret_cast<std::uint32_t*>(bits + static_cast<qsizetype>(impl_->height - 1 - d.y) *
                                                                impl_->bytesPerLine);
        applyMix(row[d.x], rgb, m);
    }
}

void ImagePresentationSpace::box(int control, IPoint corner)
{
    impl_->continuing = false;
    // An unknown control draws nothing, though the polyline has ended by then.
    if (control != DRO_OUTLINE && control != DRO_FILL && control != DRO_OUTLINEFILL)
        return;
    Surface s = platform::surfaceOf(*image_, *this);
    if (s.isEmpty())
        return;
    const IPoint a = toDevice(*this, currentPosition());
    const IPoint b = toDevice(*this, corner);
    // The two corners may come in any order; from here on x0 <= x1 and y0 <= y1, both ends
    // included.
    const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const int y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    const Clip& c = s.clip();
    const Fill fill(*this);
    if (control == DRO_FILL) {
        for (int y = std::max(y0, c.y0); y <= std::min(y1, c.y1); ++y)
            fill.span(s, y, x0, x1);
        return;
    }
    // The outline is a ring of the line width centred on the box's edges; the fill is what lies inside it.
    const int width = pelWidth(lineWidth());
    // An even width puts its extra pel to the right and above: width 3 gives 1 before and 1 after,
    // width 2 gives 0 and 1. Each side is before + 1 + after = width pels thick.
    const int before = (width - 1) / 2;
    const int after = width / 2;
    // For x from 10 to 20 and width 3 the ring runs from 9 to 21 and the inside from 12 to 18,
    // which leaves 9..11 and 19..21 for the two sides.
    const int ox0 = x0 - before, ox1 = x1 + after, oy0 = y0 - before, oy1 = y1 + after;
    const int ix0 = x0 + after + 1, ix1 = x1 - before - 1, iy0 = y0 + after + 1, iy1 = y1 - before - 1;
    const std::uint32_t rgb = rgbTable[colour()];
    const int m = mix();
    for (int y = std::max(oy0, c.y0); y <= std::min(oy1, c.y1); ++y) {
        // Rows of the bottom and top edges, or a box too narrow to have an inside, are one span.
        // Two sides would overlap there: x from 10 to 12 with width 3 gives 9..11 and 11..13, and
        // FM_XOR would undo pel 11.
        if (y < iy0 || y > iy1 || ix0 > ix1) {
            solidSpan(s, y, ox0, ox1, rgb, m);
            continue;
        }
        solidSpan(s, y, ox0, ix0 - 1, rgb, m);
        solidSpan(s, y, ix1 + 1, ox1, rgb, m);
        if (control == DRO_OUTLINEFILL)
            fill.span(s, y, ix0, ix1);
    }
}

void ImagePresentationSpace::fullArc(int control, long multiplier)
{
    impl_->continuing = false;
    if (control != DRO_OUTLINE && control != DRO_FILL && control != DRO_OUTLINEFILL)
        return;
    // A negative multiplier draws nothing; zero goes on.
    if (multiplier < 0)
        return;
    const int r = radiusOf(multiplier);
    const IPoint centre = toDevice(*this, currentPosition());
    if (impl_->inArea) {
        // A closed figure of its own, through points on the circle.
        std::vector<IPoint> figure;
        // Radius 10 gives 40 points; the least is 8, which at radius 0 all fall on the centre.
        const int count = std::max(8, 4 * r);
        for (int i = 0; i < count; ++i) {
            const double t = 2.0 * M_PI * i / count;
            figure.push_back({clampCoordinate(std::lround(centre.x + r * std::cos(t))),
                              clampCoordinate(std::lround(centre.y + r * std::sin(t)))});
        }
        // openFigure is left as it was, so a line after the circle goes on with the figure that
        // was open before it.
        impl_->figures.push_back(std::move(figure));
        return;
    }
    Surface s = platform::surfaceOf(*image_, *this);
    if (s.isEmpty())
        return;
    const Fill fill(*this);
    const std::uint32_t rgb = rgbTable[colour()];
    const int m = mix();
    if (control == DRO_FILL) {
        // Row dy reaches w pels to either side of the centre; the disc is symmetrical, so one
        // table serves the rows above and below.
        const CircleRows disc(r);
        for (int dy = -r; dy <= r; ++dy) {
            const int w = disc.outer[std::abs(dy)];
            fill.span(s, centre.y + dy, centre.x - w, centre.x + w);
        }
        return;
    }
    // The outline is the ring between the circle of radius r + after (included) and the inside of the circle
    // of radius r - before; with the normal width that is exactly the midpoint circle of radius r.
    const int width = pelWidth(lineWidth());
    // The same split as in box: radius 10 with width 3 gives an outer circle of radius 11 and an
    // inner one of radius 9.
    const int before = (width - 1) / 2;
    const int after = width / 2;
    // This turns negative when the line is wider than the circle can hold: radius 1 with width 5
    // gives 1 - 2 = -1. The table is then built for radius 0 but not used, and the whole disc is
    // drawn in the line's colour.
    const int innerRadius = r - before;
    const CircleRows outer(r + after);
    const CircleRows inner(std::max(innerRadius, 0));
    const int R = outer.radius();
    for (int dy = -R; dy <= R; ++dy) {
        const int y = centre.y + dy;
        const int row = std::abs(dy);
        const int xo = outer.outer[row];
        // Pels strictly inside the inner circle on this row: |x| < hole.
        const int hole = innerRadius >= 0 && row <= inner.radius() ? inner.inner[row] : 0;
        // Without a hole the row is one span, since two halves would both write the centre pel. A
        // hole of 3 leaves the five pels from -2 to 2 for the fill below.
        if (hole <= 0) {
            solidSpan(s, y, centre.x - xo, centre.x + xo, rgb, m);
            continue;
        }
        solidSpan(s, y, centre.x - xo, centre.x - hole, rgb, m);
        solidSpan(s, y, centre.x + hole, centre.x + xo, rgb, m);
        if (control == DRO_OUTLINEFILL)
            fill.span(s, y, centre.x - hole + 1, centre.x + hole - 1);
    }
}

// From here move, line and fullArc just collect figures; endArea draws them. Figures of an area
// that was never ended are dropped.
void ImagePresentationSpace::beginArea(int flags)
{
    impl_->continuing = false;
    impl_->inArea = true;
    impl_->areaFlags = flags;
    impl_->figures.clear();
    impl_->openFigure = -1;
}

namespace {

// The rows of a fillRect that an area follows (fillRectThenArea), written one by one just before the area's
// pels of the same row, while the row is in the cache.
class PendingClear {
  public:
    PendingClear(const IPresentationSpace& ps, const Surface& s, const IRectangle& rectangle, int index)
        : surface_(s), rgb_(rgbTable[index])
    {
        // The rectangle's right and top edges are not part of it, hence the - 1: from 0 to 10
        // covers pels 0 to 9. Rows are clipped here once, columns later for each row.
        const IPoint lo = toDevice(ps, rectangle.bottomLeft());
        const IPoint hi = toDevice(ps, {rectangle.right() - 1, rectangle.top() - 1});
        x0_ = lo.x;
        x1_ = hi.x;
        y0_ = std::max(lo.y, s.clip().y0);
        y1_ = std::min(hi.y, s.clip().y1);
    }

    void row(int y) const
    {
        if (y >= y0_ && y <= y1_)
            solidSpan(surface_, y, x0_, x1_, rgb_, FM_OVERPAINT);
    }
    // endArea asks this before rowWith, which does not test the row itself.
    bool holds(int y) const { return y >= y0_ && y <= y1_; }
    // Row y (one that holds) with the area's inside pels `pieces` (ascending, apart) filled by `fill`: where
    // a piece lies on the clear, its pels are written once, from the clear's colour.
    void rowWith(int y, std::uint32_t* row, std::span<const Span> pieces, const Fill& fill) const
    {
        int ca = x0_, cb = x1_;
        // Nothing of the clear is visible in this row, so the pieces are filled over what the
        // image holds.
        if (!surface_.clip().clipSpan(y, ca, cb)) {
            for (const Span& piece : pieces)
                fill.run(row, y, piece.a, piece.b);
            return;
        }
        const std::uint32_t value = 0xFF000000u | rgb_;
        // `next` is the first pel of the clear not yet written; it moves to the right, which is
        // why the pieces must be ascending. With a clear of 0..99 and pieces 10..19 and 90..120,
        // the order is clear 0..9, piece 10..19, clear 20..89, piece 90..99 over the clear, and
        // piece 100..120 over the image.
        int next = ca;
        for (const Span& piece : pieces) {
            const int ia = std::max(piece.a, ca), ib = std::min(piece.b, cb);
            if (ia > ib) {
                fill.run(row, y, piece.a, piece.b);
                continue;
            }
            if (next < ia)
                mixRun(row + next, ia - next, rgb_, FM_OVERPAINT);
            // The parts of a piece that stick out of the clear on the left or right mix with the
            // image's own pels.
            if (piece.a < ia)
                fill.run(row, y, piece.a, ia - 1);
            fill.runOver(row, y, ia, ib, value);
            if (ib < piece.b)
                fill.run(row, y, ib + 1, piece.b);
            next = ib + 1;
        }
        if (next <= cb)
            mixRun(row + next, cb - next + 1, rgb_, FM_OVERPAINT);
    }
    // The rows below `from` and above `to`, which hold nothing of the area.
    void rowsOutside(int from, int to) const
    {
        for (int y = y0_; y <= y1_; ++y) {
            if (y < from || y > to)
                row(y);
        }
    }

  private:
    const Surface& surface_;
    std::uint32_t rgb_;
    int x0_, x1_, y0_, y1_;
};

} // namespace

void ImagePresentationSpace::endArea()
{
    impl_->continuing = false;
    if (!impl_->inArea)
        return;
    impl_->inArea = false;
    std::vector<std::vector<IPoint>> figures;
    // Takes the figures out of the state, so the next area starts empty and the filler can be
    // given them by move.
    figures.swap(impl_->figures);
    impl_->openFigure = -1;
    // Without a figure of two points there is nothing to draw, and the image is left alone.
    if (std::none_of(figures.begin(), figures.end(),
                     [](const std::vector<IPoint>& f) { return f.size() >= 2; }))
        return;

    Surface s = platform::surfaceOf(*image_, *this);
    // Returning here, or below without rows, leaves pendingClear set, which tells fillRectThenArea
    // to make the clear itself.
    if (s.isEmpty())
        return;
    Impl& impl = *impl_;
    // The rows belong to the filler, which keeps them for a later area, so they are read here but
    // not freed.
    const AreaRows* area =
        impl.areas->rows(std::move(figures), s.clip(), impl.areaFlags, lineType(), lineWidth());
    if (!area)
        return;
    const Clip& region = area->region;

    // Resetting the request marks the clear as taken over: from here on each of its rows must be
    // written in this method. PendingClear keeps a reference to `s`, which is declared earlier and
    // so outlives it.
    std::optional<PendingClear> clear;
    if (impl.pendingClear) {
        clear.emplace(*this, s, impl.pendingClear->rectangle, impl.pendingClear->index);
        impl.pendingClear.reset();
    }
    const Fill fill(*this);
    const std::uint32_t rgb = rgbTable[colour()];
    const int m = mix();
    for (int y = region.y0; y <= region.y1; ++y) {
        std::uint32_t* row = s.row(y);
        const std::span<const Span> pieces = area->insideOf(y);
        // The boundary's pels and the inside's are apart: the order of the two does not matter.
        if (clear && clear->holds(y)) {
            clear->rowWith(y, row, pieces, fill);
        } else {
            for (const Span& span : pieces)
                fill.run(row, y, span.a, span.b);
        }
        // The boundary comes after the clear's part of the row: rowWith writes the clear's colour
        // on the boundary's pels too, and the mix has to work on that colour.
        for (const Span& b : area->boundaryOf(y))
            mixRun(row + b.a, b.b - b.a + 1, rgb, m);
    }
    if (clear)
        clear->rowsOutside(region.y0, region.y1);
}

void ImagePresentationSpace::fillRectThenArea(const IRectangle& rectangle, int index,
                                              const IAreaDrawing& area)
{
    // endArea writes the clear's rows as it goes; an area that draws nothing leaves the clear to fillRect.
    if (index >= 0 && index <= 15 && !rectangle.isEmpty())
        impl_->pendingClear = Impl::Clear{rectangle, index};
    // The first endArea in these calls that has rows to draw takes the clear with it and resets
    // pendingClear.
    drawAreaCalls(area);
    if (impl_->pendingClear) {
        // Still set, so no area took it. It is dropped before fillRect, or a later endArea would
        // clear the rectangle again.
        impl_->pendingClear.reset();
        fillRect(rectangle, index);
    }
}

void ImagePresentationSpace::bitBlt(const IBitmap& bitmap, IPoint lowerLeft, int rop)
{
    impl_->continuing = false;
    if (rop != ROP_SRCPAINT || bitmap.isEmpty())
        return;
    // The hot path of the star layer: no Surface, and only the lit span of each row (OR with black is a
    // no-op).
    const IPoint d = toDevice(*this, lowerLeft);
    const int w = impl_->width, h = impl_->height;
    // The visible part of the bitmap in device coordinates, both ends included. The viewing limits
    // have to be translated first, unlike in setPel, because they are compared with device values
    // here.
    int x0 = std::max(d.x, 0), y0 = std::max(d.y, 0);
    int x1 = std::min(d.x + bitmap.width() - 1, w - 1);
    int y1 = std::min(d.y + bitmap.height() - 1, h - 1);
    if (hasViewingLimits()) {
        const IPoint t = defaultViewTranslation();
        x0 = std::max(x0, viewingLimitsLowerLeft().x + t.x);
        y0 = std::max(y0, viewingLimitsLowerLeft().y + t.y);
        x1 = std::min(x1, viewingLimitsUpperRight().x + t.x);
        y1 = std::min(y1, viewingLimitsUpperRight().y + t.y);
    }
    if (x0 > x1 || y0 > y1)
        return;
    uchar* bits = image_->bits();
    const qsizetype bpl = impl_->bytesPerLine;
    for (int y = y0; y <= y1; ++y) {
        // The bitmap's rows count from the top but it is placed by its bottom: with 5 rows, y =
        // d.y reads row 4 and y = d.y + 4 reads row 0.
        const int rowFromTop = bitmap.height() - 1 - (y - d.y);
        // Subtracting d.x turns an image column into a bitmap column: a bitmap at x = -3 starts at
        // its column 3.
        const int first = std::max(bitmap.firstLitColumn(rowFromTop), x0 - d.x);
        const int last = std::min(bitmap.lastLitColumn(rowFromTop), x1 - d.x);
        const std::uint32_t* src = bitmap.rgbRow(rowFromTop);
        auto* dst = reinterpret_cast<std::uint32_t*>(bits + static_cast<qsizetype>(h - 1 - y) * bpl);
        // The pels are ORed in whatever the current mix is.
        for (int i = first; i <= last; ++i)
            dst[d.x + i] |= src[i];
    }
}

void ImagePresentationSpace::erase()
{
    impl_->continuing = false;
    Surface s = platform::surfaceOf(*image_, *this);
    if (s.isEmpty())
        return;
    const std::uint32_t bg = rgbTable[backgroundColour()];
    // Background colour over the whole clip, overpainted: the current mix plays no part.
    for (int y = s.clip().y0; y <= s.clip().y1; ++y)
        solidSpan(s, y, s.clip().x0, s.clip().x1, bg, FM_OVERPAINT);
}

void ImagePresentationSpace::fillRect(const IRectangle& rectangle, int index)
{
    impl_->continuing = false;
    if (index < 0 || index > 15 || rectangle.isEmpty())
        return;
    Surface s = platform::surfaceOf(*image_, *this);
    if (s.isEmpty())
        return;
    const IPoint lo = toDevice(*this, rectangle.bottomLeft());
    // Right and top are left out, as in PendingClear; the two must cover the same pels, since
    // either may carry out a fillRectThenArea.
    const IPoint hi = toDevice(*this, {rectangle.right() - 1, rectangle.top() - 1});
    const std::uint32_t rgb = rgbTable[index];
    for (int y = std::max(lo.y, s.clip().y0); y <= std::min(hi.y, s.clip().y1); ++y)
        solidSpan(s, y, lo.x, hi.x, rgb, FM_OVERPAINT);
}
