// The image space's primitives; its text is in image_text.cpp.
#include "platform/qt/image_presentation_space.hpp"

#include "platform/qt/image_space_impl.hpp"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace platform::raster;

ImagePresentationSpace::ImagePresentationSpace(QImage& target)
    : image_(&target), impl_(std::make_unique<Impl>())
{
    if (image_->format() != QImage::Format_RGB32)
        image_->convertTo(QImage::Format_RGB32);
    impl_->width = image_->width();
    impl_->height = image_->height();
    impl_->bytesPerLine = image_->bytesPerLine();
}

ImagePresentationSpace::ImagePresentationSpace(int width, int height)
    : owned_(std::make_unique<QImage>(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32)),
      image_(owned_.get()), impl_(std::make_unique<Impl>())
{
    image_->fill(0xFF000000u);
    impl_->width = image_->width();
    impl_->height = image_->height();
    impl_->bytesPerLine = image_->bytesPerLine();
}

ImagePresentationSpace::~ImagePresentationSpace() = default;

std::unique_ptr<IImageSpace> makeImageSpace(int width, int height)
{
    return std::make_unique<ImagePresentationSpace>(width, height);
}

ISize ImagePresentationSpace::size() const
{
    return {image_->width(), image_->height()};
}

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
    if (impl_->caps)
        return *impl_->caps;
    return {image_->width(), image_->height(), 3780, 3780};
}

ISize ImagePresentationSpace::pageSize() const
{
    return size();
}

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
    const IPoint start = currentPosition();
    setCurrentPosition(end);
    if (impl_->inArea) {
        if (impl_->openFigure < 0) {
            impl_->figures.push_back({toDevice(*this, start)});
            impl_->openFigure = static_cast<int>(impl_->figures.size()) - 1;
        }
        impl_->figures[impl_->openFigure].push_back(toDevice(*this, end));
        return;
    }
    Surface s = platform::surfaceOf(*image_, *this);
    const bool skipFirst = impl_->continuing;
    if (!skipFirst)
        impl_->patternStep = 0;
    impl_->continuing = true;
    if (s.isEmpty())
        return;
    const std::uint32_t rgb = rgbTable[colour()];
    const int m = mix();
    strokeLine(*this, impl_->patternStep, toDevice(*this, start), toDevice(*this, end), skipFirst, false,
               s.clip(), [&](int x, int y) { s.plot(x, y, rgb, m); });
}

void ImagePresentationSpace::setPel(IPoint point)
{
    impl_->continuing = false;
    const IPoint d = toDevice(*this, point);
    // The hot path of the grids: test the bounds before building a Surface.
    if (d.x < 0 || d.y < 0 || d.x >= impl_->width || d.y >= impl_->height)
        return;
    if (hasViewingLimits()) {
        const IPoint lo = viewingLimitsLowerLeft();
        const IPoint hi = viewingLimitsUpperRight();
        if (point.x < lo.x || point.x > hi.x || point.y < lo.y || point.y > hi.y)
            return;
    }
    auto* row = reinterpret_cast<std::uint32_t*>(
        image_->bits() + static_cast<qsizetype>(impl_->height - 1 - d.y) * impl_->bytesPerLine);
    applyMix(row[d.x], rgbTable[colour()], mix());
}

void ImagePresentationSpace::box(int control, IPoint corner)
{
    impl_->continuing = false;
    if (control != DRO_OUTLINE && control != DRO_FILL && control != DRO_OUTLINEFILL)
        return;
    Surface s = platform::surfaceOf(*image_, *this);
    if (s.isEmpty())
        return;
    const IPoint a = toDevice(*this, currentPosition());
    const IPoint b = toDevice(*this, corner);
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
    const int before = (width - 1) / 2;
    const int after = width / 2;
    const int ox0 = x0 - before, ox1 = x1 + after, oy0 = y0 - before, oy1 = y1 + after;
    const int ix0 = x0 + after + 1, ix1 = x1 - before - 1, iy0 = y0 + after + 1, iy1 = y1 - before - 1;
    const std::uint32_t rgb = rgbTable[colour()];
    const int m = mix();
    for (int y = std::max(oy0, c.y0); y <= std::min(oy1, c.y1); ++y) {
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
    if (multiplier < 0)
        return;
    const int r = radiusOf(multiplier);
    const IPoint centre = toDevice(*this, currentPosition());
    if (impl_->inArea) {
        // A closed figure of its own, through points on the circle.
        std::vector<IPoint> figure;
        const int count = std::max(8, 4 * r);
        for (int i = 0; i < count; ++i) {
            const double t = 2.0 * M_PI * i / count;
            figure.push_back({clampCoordinate(std::lround(centre.x + r * std::cos(t))),
                              clampCoordinate(std::lround(centre.y + r * std::sin(t)))});
        }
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
    const int before = (width - 1) / 2;
    const int after = width / 2;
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

void ImagePresentationSpace::beginArea(int flags)
{
    impl_->continuing = false;
    impl_->inArea = true;
    impl_->areaFlags = flags;
    impl_->figures.clear();
    impl_->openFigure = -1;
}

void ImagePresentationSpace::endArea()
{
    impl_->continuing = false;
    if (!impl_->inArea)
        return;
    impl_->inArea = false;
    std::vector<std::vector<IPoint>> figures;
    figures.swap(impl_->figures);
    impl_->openFigure = -1;
    std::erase_if(figures, [](const std::vector<IPoint>& f) { return f.size() < 2; });
    if (figures.empty())
        return;

    Surface s = platform::surfaceOf(*image_, *this);
    if (s.isEmpty())
        return;
    const int width = pelWidth(lineWidth());
    Clip bounds{coordinateLimit, coordinateLimit, -coordinateLimit, -coordinateLimit};
    for (const auto& f : figures) {
        for (IPoint p : f) {
            bounds.x0 = std::min(bounds.x0, p.x - width);
            bounds.y0 = std::min(bounds.y0, p.y - width);
            bounds.x1 = std::max(bounds.x1, p.x + width);
            bounds.y1 = std::max(bounds.y1, p.y + width);
        }
    }
    const Clip region = bounds.intersected(s.clip());
    if (region.isEmpty())
        return;
    Impl& impl = *impl_;

    // The pels of the edges and of the boundary, as runs sorted by row.
    std::vector<PelRun>& runs = impl.runs;
    runs.clear();
    {
        RunCollector collect(runs);
        for (const auto& f : figures) {
            for (std::size_t i = 0; i < f.size(); ++i) {
                rasterLine(f[i], f[(i + 1) % f.size()], false, false, region,
                           [&](int x, int y, long long, bool) {
                               if (region.contains(x, y))
                                   collect.add(x, y, insidePels);
                           });
            }
        }
        // Each figure one closed polyline, every pel once.
        if (impl.areaFlags & BA_BOUNDARY) {
            for (const auto& f : figures) {
                long long step = 0;
                for (std::size_t i = 0; i < f.size(); ++i) {
                    const bool closing = i + 1 == f.size();
                    strokeLine(*this, step, f[i], f[(i + 1) % f.size()], i > 0, closing, region,
                               [&](int x, int y) {
                                   if (region.contains(x, y))
                                       collect.add(x, y, boundaryPels);
                               });
                }
            }
        }
    }
    const int rows = region.y1 - region.y0 + 1;
    std::vector<int>& rowStart = impl.rowStart;
    rowStart.assign(static_cast<std::size_t>(rows) + 1, 0);
    for (const PelRun& run : runs)
        ++rowStart[static_cast<std::size_t>(run.y - region.y0) + 1];
    for (int r = 0; r < rows; ++r)
        rowStart[r + 1] += rowStart[r];
    std::vector<PelRun>& byRow = impl.runsByRow;
    byRow.resize(runs.size());
    {
        std::vector<int> next(rowStart.begin(), rowStart.end() - 1);
        for (const PelRun& run : runs)
            byRow[static_cast<std::size_t>(next[static_cast<std::size_t>(run.y - region.y0)]++)] = run;
    }

    // Inside by the even-odd rule: crossings of each row with the edges, each edge taken from its lower end
    // up to just below its upper end, so that a vertex between two edges counts once.
    std::vector<AreaEdge>& edges = impl.edges;
    edges.clear();
    for (const auto& f : figures) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            const IPoint p = f[i];
            const IPoint q = f[(i + 1) % f.size()];
            if (p.y == q.y)
                continue;
            const IPoint lo = p.y < q.y ? p : q;
            const IPoint hi = p.y < q.y ? q : p;
            if (hi.y <= region.y0 || lo.y > region.y1)
                continue;
            edges.push_back({lo.y, hi.y, lo.x, hi.x - lo.x, hi.y - lo.y});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const AreaEdge& l, const AreaEdge& r) { return l.loY < r.loY; });
    std::vector<AreaEdge>& active = impl.activeEdges;
    active.clear();
    std::size_t nextEdge = 0;

    const Fill fill(*this);
    const std::uint32_t rgb = rgbTable[colour()];
    const int m = mix();
    std::vector<double>& crossings = impl.crossings;
    std::vector<Span>& inside = impl.insideSpans;
    std::vector<Span>& boundary = impl.boundarySpans;
    for (int y = region.y0; y <= region.y1; ++y) {
        std::erase_if(active, [y](const AreaEdge& e) { return e.hiY <= y; });
        for (; nextEdge < edges.size() && edges[nextEdge].loY <= y; ++nextEdge) {
            if (edges[nextEdge].hiY > y)
                active.push_back(edges[nextEdge]);
        }
        crossings.clear();
        for (const AreaEdge& e : active)
            crossings.push_back(e.loX + static_cast<double>(y - e.loY) * e.dx / e.dy);
        std::sort(crossings.begin(), crossings.end());
        inside.clear();
        boundary.clear();
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int xa = std::max(region.x0, static_cast<int>(std::ceil(crossings[i])));
            const int xb = std::min(region.x1, static_cast<int>(std::floor(crossings[i + 1])));
            if (xa <= xb)
                inside.push_back({xa, xb});
        }
        const int r = y - region.y0;
        for (int k = rowStart[r]; k < rowStart[r + 1]; ++k) {
            const PelRun& run = byRow[static_cast<std::size_t>(k)];
            (run.kind == boundaryPels ? boundary : inside).push_back({run.xa, run.xb});
        }
        if (inside.empty() && boundary.empty())
            continue;
        normalise(inside);
        normalise(boundary);

        // The boundary's pels, then what is inside and not boundary.
        std::uint32_t* row = s.row(y);
        for (const Span& b : boundary)
            mixRun(row + b.a, b.b - b.a + 1, rgb, m);
        std::size_t j = 0;
        for (const Span& span : inside) {
            while (j < boundary.size() && boundary[j].b < span.a)
                ++j;
            int a = span.a;
            for (std::size_t k = j; a <= span.b; ++k) {
                if (k == boundary.size() || boundary[k].a > span.b) {
                    fill.run(row, y, a, span.b);
                    break;
                }
                if (boundary[k].a > a)
                    fill.run(row, y, a, boundary[k].a - 1);
                a = std::max(a, boundary[k].b + 1);
            }
        }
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
        const int rowFromTop = bitmap.height() - 1 - (y - d.y);
        const int first = std::max(bitmap.firstLitColumn(rowFromTop), x0 - d.x);
        const int last = std::min(bitmap.lastLitColumn(rowFromTop), x1 - d.x);
        const std::uint32_t* src = bitmap.rgbRow(rowFromTop);
        auto* dst = reinterpret_cast<std::uint32_t*>(bits + static_cast<qsizetype>(h - 1 - y) * bpl);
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
    const IPoint hi = toDevice(*this, {rectangle.right() - 1, rectangle.top() - 1});
    const std::uint32_t rgb = rgbTable[index];
    for (int y = std::max(lo.y, s.clip().y0); y <= std::min(hi.y, s.clip().y1); ++y)
        solidSpan(s, y, lo.x, hi.x, rgb, FM_OVERPAINT);
}
