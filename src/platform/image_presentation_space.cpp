#include "platform/image_presentation_space.hpp"

#include "platform/cp850.hpp"
#include "platform/text_mask_cache.hpp"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

const std::array<std::uint32_t, 16> rgbTable = [] {
    std::array<std::uint32_t, 16> table{};
    for (int i = 0; i < 16; ++i)
        table[i] = platform::colourRgb(i);
    return table;
}();

constexpr std::uint8_t dense6Rows[8] = {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22};
constexpr std::uint8_t solidRows[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr std::uint8_t blankRows[8] = {0, 0, 0, 0, 0, 0, 0, 0};

const std::uint8_t* patternRows(int pattern)
{
    switch (pattern) {
    case PATSYM_DENSE6:
        return dense6Rows;
    case PATSYM_BLANK:
        return blankRows;
    default:
        return solidRows;
    }
}

std::uint8_t lineTypeMask(int type)
{
    switch (type) {
    case LINETYPE_DOT:
        return 0xAA;
    case LINETYPE_DOUBLEDOT:
        return 0xA0;
    default:
        return 0xFF;
    }
}

// Coordinates beyond this are clamped, so that the rasterizers' products fit in 64 bits.
constexpr int coordinateLimit = 1 << 28;

int clampCoordinate(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, -coordinateLimit, coordinateLimit));
}

// A run of pels in one colour: one loop per mix, in blocks of eight that the compiler turns into vector
// instructions (a frame's clear is a run over the whole window).
template <typename Op> inline void forRun(std::uint32_t* p, int count, Op op)
{
    int i = 0;
    for (; i + 8 <= count; i += 8)
        for (int k = 0; k < 8; ++k)
            op(p[i + k]);
    for (; i < count; ++i)
        op(p[i]);
}

inline void mixRun(std::uint32_t* p, int count, std::uint32_t rgb, int mix)
{
    switch (mix) {
    case FM_OR:
        forRun(p, count, [rgb](std::uint32_t& v) { v |= rgb; });
        break;
    case FM_XOR:
        forRun(p, count, [rgb](std::uint32_t& v) { v ^= rgb; });
        break;
    default:
        forRun(p, count, [value = 0xFF000000u | rgb](std::uint32_t& v) { v = value; });
        break;
    }
}

inline void applyMix(std::uint32_t& pel, std::uint32_t rgb, int mix)
{
    switch (mix) {
    case FM_OR:
        pel |= rgb;
        break;
    case FM_XOR:
        pel ^= rgb;
        break;
    default:
        pel = 0xFF000000u | rgb;
        break;
    }
}

// Device rectangle, both corners inclusive.
struct Clip {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool isEmpty() const { return x0 > x1 || y0 > y1; }
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    // Narrows pels xa..xb of row y to the clip; answers whether any are left.
    bool clipSpan(int y, int& xa, int& xb) const
    {
        if (y < y0 || y > y1)
            return false;
        xa = std::max(xa, x0);
        xb = std::min(xb, x1);
        return xa <= xb;
    }
    Clip intersected(const Clip& o) const
    {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// One primitive's view of the image: rows addressed from the bottom, the clip in device coordinates.
class Surface {
  public:
    Surface(QImage& image, const IPresentationSpace& ps) : height_(image.height())
    {
        Clip whole{0, 0, image.width() - 1, image.height() - 1};
        clip_ = whole;
        if (ps.hasViewingLimits()) {
            const IPoint t = ps.defaultViewTranslation();
            const IPoint lo = ps.viewingLimitsLowerLeft();
            const IPoint hi = ps.viewingLimitsUpperRight();
            Clip limits{clampCoordinate(static_cast<long long>(lo.x) + t.x),
                        clampCoordinate(static_cast<long long>(lo.y) + t.y),
                        clampCoordinate(static_cast<long long>(hi.x) + t.x),
                        clampCoordinate(static_cast<long long>(hi.y) + t.y)};
            clip_ = clip_.intersected(limits);
        }
        if (!clip_.isEmpty()) {
            bits_ = image.bits();
            bytesPerLine_ = image.bytesPerLine();
        }
    }

    const Clip& clip() const { return clip_; }
    bool isEmpty() const { return clip_.isEmpty(); }
    std::uint32_t* row(int y) const
    {
        return reinterpret_cast<std::uint32_t*>(bits_ +
                                                static_cast<qsizetype>(height_ - 1 - y) * bytesPerLine_);
    }
    void plot(int x, int y, std::uint32_t rgb, int mix) const
    {
        if (clip_.contains(x, y))
            applyMix(row(y)[x], rgb, mix);
    }

  private:
    int height_;
    Clip clip_;
    uchar* bits_ = nullptr;
    qsizetype bytesPerLine_ = 0;
};

// How the pels of a fill take the pattern.
struct Fill {
    const std::uint8_t* rows;
    std::uint32_t foreground;
    std::uint32_t background;
    int mix;
    bool overpaintBackground;
    bool solid;

    Fill(const IPresentationSpace& ps)
        : rows(patternRows(ps.pattern())), foreground(rgbTable[ps.colour()]),
          background(rgbTable[ps.backgroundColour()]), mix(ps.mix()),
          overpaintBackground(ps.backgroundMix() == BM_OVERPAINT), solid(ps.pattern() == PATSYM_SOLID)
    {
    }

    // Pels xa..xb of row y, clipped.
    void span(const Surface& s, int y, int xa, int xb) const
    {
        if (s.clip().clipSpan(y, xa, xb))
            run(s.row(y), y, xa, xb);
    }

    // Pels xa..xb of `row` (device row y), unclipped, that all hold `base`: what run would make of them, each
    // written once from the pattern's eight pels of this row.
    void runOver(std::uint32_t* row, int y, int xa, int xb, std::uint32_t base) const
    {
        const std::uint8_t bits = solid ? 0xFF : rows[y & 7];
        std::uint32_t set = base;
        applyMix(set, foreground, mix);
        const std::uint32_t unset = overpaintBackground ? 0xFF000000u | background : base;
        std::uint32_t phases[8];
        for (int phase = 0; phase < 8; ++phase)
            phases[phase] = (bits >> (7 - phase)) & 1 ? set : unset;
        int x = xa;
        for (; x <= xb && (x & 7); ++x)
            row[x] = phases[x & 7];
        for (; x + 7 <= xb; x += 8)
            std::memcpy(row + x, phases, sizeof phases);
        for (; x <= xb; ++x)
            row[x] = phases[x & 7];
    }

    // Pels xa..xb of `row` (device row y), unclipped. A pattern is walked one column phase at a time, so a
    // sparse pattern with its gaps left alone costs only its set pels.
    void run(std::uint32_t* row, int y, int xa, int xb) const
    {
        if (solid) {
            mixRun(row + xa, xb - xa + 1, foreground, mix);
            return;
        }
        const std::uint8_t bits = rows[y & 7];
        for (int phase = 0; phase < 8; ++phase) {
            const bool set = (bits >> (7 - phase)) & 1;
            if (!set && !overpaintBackground)
                continue;
            const int first = xa + ((phase - xa) & 7);
            if (set) {
                for (int x = first; x <= xb; x += 8)
                    applyMix(row[x], foreground, mix);
            } else {
                for (int x = first; x <= xb; x += 8)
                    row[x] = 0xFF000000u | background;
            }
        }
    }
};

// Pels of a solid colour with a mix, clipped.
void solidSpan(const Surface& s, int y, int xa, int xb, std::uint32_t rgb, int mix)
{
    if (s.clip().clipSpan(y, xa, xb))
        mixRun(s.row(y) + xa, xb - xa + 1, rgb, mix);
}

// The pels of the line from a to b: step i along the longer axis has the shorter coordinate
// a + round-half-up(i * d / n). Only the steps within `clip`'s range on the longer axis are visited, so a
// line far outside costs nothing. plot(x, y, k, xMajor) gets k, the pel's number counted from the first pel
// drawn. Returns the number of pels the line counts for a line-type pattern.
template <typename Plot>
long long rasterLine(IPoint a, IPoint b, bool skipFirst, bool skipLast, const Clip& clip, Plot plot)
{
    const long long dx = static_cast<long long>(b.x) - a.x;
    const long long dy = static_cast<long long>(b.y) - a.y;
    const long long adx = std::llabs(dx), ady = std::llabs(dy);
    const bool xMajor = adx >= ady;
    const long long n = std::max(adx, ady);
    const long long minorDelta = xMajor ? ady : adx;
    const int majorStart = xMajor ? a.x : a.y;
    const int minorStart = xMajor ? a.y : a.x;
    const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long first = skipFirst ? 1 : 0;
    const long long last = skipLast ? n - 1 : n;
    if (last < first)
        return 0;
    const long long lo = xMajor ? clip.x0 : clip.y0;
    const long long hi = xMajor ? clip.x1 : clip.y1;
    long long iLo = majorSign > 0 ? lo - majorStart : majorStart - hi;
    long long iHi = majorSign > 0 ? hi - majorStart : majorStart - lo;
    iLo = std::max(iLo, first);
    iHi = std::min(iHi, last);
    if (iLo > iHi)
        return last - first + 1;
    // minor = (2 i d + n) / 2n, kept as quotient and remainder from step to step: no division per pel.
    const long long twiceN = 2 * std::max(n, 1LL);
    const long long numerator = 2 * iLo * minorDelta + n;
    long long minor = numerator / twiceN;
    long long remainder = numerator % twiceN;
    for (long long i = iLo; i <= iHi; ++i) {
        const int major = static_cast<int>(majorStart + majorSign * i);
        const int other = static_cast<int>(minorStart + minorSign * minor);
        if (xMajor)
            plot(major, other, i - first, true);
        else
            plot(other, major, i - first, false);
        remainder += 2 * minorDelta;
        if (remainder >= twiceN) {
            remainder -= twiceN;
            ++minor;
        }
    }
    return last - first + 1;
}

// The rows of a midpoint circle of radius r: on row dy (0..r), the circle's pels are |x| in
// [inner[dy], outer[dy]].
struct CircleRows {
    std::vector<int> inner;
    std::vector<int> outer;

    explicit CircleRows(int r) : inner(r + 1, r + 1), outer(r + 1, -1)
    {
        auto add = [this](int row, int x) {
            inner[row] = std::min(inner[row], x);
            outer[row] = std::max(outer[row], x);
        };
        long long x = 0, y = r, d = 1 - static_cast<long long>(r);
        while (x <= y) {
            add(static_cast<int>(y), static_cast<int>(x));
            add(static_cast<int>(x), static_cast<int>(y));
            if (d < 0) {
                d += 2 * x + 3;
            } else {
                d += 2 * (x - y) + 5;
                --y;
            }
            ++x;
        }
    }
    int radius() const { return static_cast<int>(outer.size()) - 1; }
};

// What an area is made of on one row: the spans inside by the even-odd rule, the pels of its edges (which
// belong to it) and, over both, the pels of its boundary.
constexpr std::uint8_t insidePels = 1, boundaryPels = 2;

// An edge of an area that is not horizontal, from its lower end.
struct AreaEdge {
    int loY;
    int hiY;
    int loX;
    int dx;
    int dy;
};

// Pels xa..xb of row y, of one kind.
struct PelRun {
    int y;
    int xa;
    int xb;
    std::uint8_t kind;
};

struct Span {
    int a;
    int b;
};

// Collects the pels of lines as runs: a line of a gentle slope gives a few runs per row, not a pel each.
class RunCollector {
  public:
    explicit RunCollector(std::vector<PelRun>& runs) : runs_(runs) {}
    ~RunCollector() { flush(); }
    void add(int x, int y, std::uint8_t kind)
    {
        if (open_ && run_.y == y && run_.kind == kind) {
            if (x >= run_.xa - 1 && x <= run_.xb + 1) {
                run_.xa = std::min(run_.xa, x);
                run_.xb = std::max(run_.xb, x);
                return;
            }
        }
        flush();
        run_ = {y, x, x, kind};
        open_ = true;
    }

  private:
    void flush()
    {
        if (open_)
            runs_.push_back(run_);
        open_ = false;
    }
    std::vector<PelRun>& runs_;
    PelRun run_{};
    bool open_ = false;
};

// Sorts the spans and joins those that overlap or touch.
void normalise(std::vector<Span>& spans)
{
    if (spans.size() < 2)
        return;
    std::sort(spans.begin(), spans.end(), [](const Span& l, const Span& r) { return l.a < r.a; });
    std::size_t kept = 0;
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].a <= spans[kept].b + 1)
            spans[kept].b = std::max(spans[kept].b, spans[i].b);
        else
            spans[++kept] = spans[i];
    }
    spans.resize(kept + 1);
}

int pelWidth(int lineWidth)
{
    return std::max(1, (lineWidth + 0x8000) >> 16);
}

int radiusOf(long multiplier)
{
    return static_cast<int>(
        std::min<long long>((static_cast<long long>(multiplier) + 0x8000) >> 16, 1 << 20));
}

} // namespace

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
    // Scratch of endArea, kept for the next area.
    std::vector<AreaEdge> edges;
    std::vector<AreaEdge> activeEdges;
    std::vector<double> crossings;
    std::vector<PelRun> runs;
    std::vector<PelRun> runsByRow;
    std::vector<int> rowStart;
    std::vector<Span> insideSpans;
    std::vector<Span> boundarySpans;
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

namespace {

IPoint toDevice(const IPresentationSpace& ps, IPoint p)
{
    const IPoint t = ps.defaultViewTranslation();
    return {clampCoordinate(static_cast<long long>(p.x) + t.x),
            clampCoordinate(static_cast<long long>(p.y) + t.y)};
}

// Draws one line with the current line attributes through `out(x, y)` for every pel that is on.
template <typename Out>
void strokeLine(const IPresentationSpace& ps, long long& patternStep, IPoint a, IPoint b, bool skipFirst,
                bool skipLast, const Clip& clip, Out out)
{
    const std::uint8_t mask = lineTypeMask(ps.lineType());
    const int width = pelWidth(ps.lineWidth());
    const int before = (width - 1) / 2;
    const int after = width / 2;
    // Stamps of a thick line run across the longer axis, so the clip of that axis still holds for them.
    const long long start = patternStep;
    const long long counted =
        rasterLine(a, b, skipFirst, skipLast, clip, [&](int x, int y, long long k, bool xMajor) {
            if (!((mask >> (7 - ((start + k) & 7))) & 1))
                return;
            if (width == 1) {
                out(x, y);
                return;
            }
            for (int o = -before; o <= after; ++o) {
                if (xMajor)
                    out(x, y + o);
                else
                    out(x + o, y);
            }
        });
    patternStep += counted;
}

// The pels of a solid line one pel wide (most lines: the constellation figures), straight into the rows with
// one loop per mix. Returns the pels the line counts, as strokeLine does.
long long solidThinLine(const Surface& s, IPoint a, IPoint b, bool skipFirst, std::uint32_t rgb, int mix)
{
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
        return draw([value = 0xFF000000u | rgb](std::uint32_t& v) { v = value; });
    }
}

} // namespace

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
    Surface s(*image_, *this);
    const bool skipFirst = impl_->continuing;
    if (!skipFirst)
        impl_->patternStep = 0;
    impl_->continuing = true;
    if (s.isEmpty())
        return;
    const std::uint32_t rgb = rgbTable[colour()];
    const int m = mix();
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

void ImagePresentationSpace::setPels(std::span<const IPoint> points)
{
    // The grids' pels, with what setPel looks up for each looked up once.
    if (points.empty())
        return;
    impl_->continuing = false;
    const IPoint t = defaultViewTranslation();
    IPoint lo{std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
    IPoint hi{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    if (hasViewingLimits()) {
        lo = viewingLimitsLowerLeft();
        hi = viewingLimitsUpperRight();
    }
    uchar* bits = image_->bits();
    const std::uint32_t rgb = rgbTable[colour()];
    const int m = mix();
    for (const IPoint point : points) {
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
    if (control != DRO_OUTLINE && control != DRO_FILL && control != DRO_OUTLINEFILL)
        return;
    Surface s(*image_, *this);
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
    Surface s(*image_, *this);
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

namespace {

// The pels of an area, row by row of its region: the spans of its boundary, and the spans inside it that are
// not boundary. They depend only on the figures, the region and the line attributes, so the last area's are
// kept (one per thread: the paint and print threads draw at once) for an area that has all of these the same:
// a chart's ground, frame after frame.
struct AreaRows {
    std::vector<std::vector<IPoint>> figures;
    Clip region;
    int flags = 0;
    int lineType = 0;
    int lineWidth = 0;
    bool valid = false;

    // Row r of the region has boundary[boundaryStart[r] .. boundaryStart[r + 1]) and likewise inside.
    std::vector<int> boundaryStart;
    std::vector<Span> boundary;
    std::vector<int> insideStart;
    std::vector<Span> inside;

    bool sameAs(const std::vector<std::vector<IPoint>>& f, const Clip& r, int fl, int type, int width) const
    {
        return valid && flags == fl && lineType == type && lineWidth == width && region.x0 == r.x0 &&
               region.y0 == r.y0 && region.x1 == r.x1 && region.y1 == r.y1 && figures == f;
    }
};

thread_local AreaRows lastArea;

// The rows of a fillRect that an area follows (fillRectThenArea), written one by one just before the area's
// pels of the same row, while the row is in the cache.
class PendingClear {
  public:
    PendingClear(const IPresentationSpace& ps, const Surface& s, const IRectangle& rectangle, int index)
        : surface_(s), rgb_(rgbTable[index])
    {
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
    bool holds(int y) const { return y >= y0_ && y <= y1_; }
    // Row y (one that holds) with the area's inside pels `pieces` (ascending, apart) filled by `fill`: where
    // a piece lies on the clear, its pels are written once, from the clear's colour.
    void rowWith(int y, std::uint32_t* row, std::span<const Span> pieces, const Fill& fill) const
    {
        int ca = x0_, cb = x1_;
        if (!surface_.clip().clipSpan(y, ca, cb)) {
            for (const Span& piece : pieces)
                fill.run(row, y, piece.a, piece.b);
            return;
        }
        const std::uint32_t value = 0xFF000000u | rgb_;
        int next = ca;
        for (const Span& piece : pieces) {
            const int ia = std::max(piece.a, ca), ib = std::min(piece.b, cb);
            if (ia > ib) {
                fill.run(row, y, piece.a, piece.b);
                continue;
            }
            if (next < ia)
                mixRun(row + next, ia - next, rgb_, FM_OVERPAINT);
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
    figures.swap(impl_->figures);
    impl_->openFigure = -1;
    std::erase_if(figures, [](const std::vector<IPoint>& f) { return f.size() < 2; });
    if (figures.empty())
        return;

    Surface s(*image_, *this);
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
    const int rows = region.y1 - region.y0 + 1;
    AreaRows& area = lastArea;
    if (!area.sameAs(figures, region, impl.areaFlags, lineType(), lineWidth())) {
        area.valid = false;
        area.boundaryStart.assign(1, 0);
        area.boundary.clear();
        area.insideStart.assign(1, 0);
        area.inside.clear();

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

        // Inside by the even-odd rule: crossings of each row with the edges, each edge taken from its lower
        // end up to just below its upper end, so that a vertex between two edges counts once.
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
        std::sort(edges.begin(), edges.end(),
                  [](const AreaEdge& l, const AreaEdge& r) { return l.loY < r.loY; });
        std::vector<AreaEdge>& active = impl.activeEdges;
        active.clear();
        std::size_t nextEdge = 0;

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
            normalise(inside);
            normalise(boundary);

            // The boundary's pels, then what is inside and not boundary.
            area.boundary.insert(area.boundary.end(), boundary.begin(), boundary.end());
            std::size_t j = 0;
            for (const Span& span : inside) {
                while (j < boundary.size() && boundary[j].b < span.a)
                    ++j;
                int a = span.a;
                for (std::size_t k = j; a <= span.b; ++k) {
                    if (k == boundary.size() || boundary[k].a > span.b) {
                        area.inside.push_back({a, span.b});
                        break;
                    }
                    if (boundary[k].a > a)
                        area.inside.push_back({a, boundary[k].a - 1});
                    a = std::max(a, boundary[k].b + 1);
                }
            }
            area.boundaryStart.push_back(static_cast<int>(area.boundary.size()));
            area.insideStart.push_back(static_cast<int>(area.inside.size()));
        }
        area.figures = figures;
        area.region = region;
        area.flags = impl.areaFlags;
        area.lineType = lineType();
        area.lineWidth = lineWidth();
        area.valid = true;
    }

    std::optional<PendingClear> clear;
    if (impl.pendingClear) {
        clear.emplace(*this, s, impl.pendingClear->rectangle, impl.pendingClear->index);
        impl.pendingClear.reset();
    }
    const Fill fill(*this);
    const std::uint32_t rgb = rgbTable[colour()];
    const int m = mix();
    for (int y = region.y0; y <= region.y1; ++y) {
        const int r = y - region.y0;
        std::uint32_t* row = s.row(y);
        const std::span<const Span> pieces(
            area.inside.data() + area.insideStart[r],
            static_cast<std::size_t>(area.insideStart[r + 1] - area.insideStart[r]));
        // The boundary's pels and the inside's are apart: the order of the two does not matter.
        if (clear && clear->holds(y)) {
            clear->rowWith(y, row, pieces, fill);
        } else {
            for (const Span& span : pieces)
                fill.run(row, y, span.a, span.b);
        }
        for (int k = area.boundaryStart[r]; k < area.boundaryStart[r + 1]; ++k) {
            const Span& b = area.boundary[static_cast<std::size_t>(k)];
            mixRun(row + b.a, b.b - b.a + 1, rgb, m);
        }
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
    drawAreaCalls(area);
    if (impl_->pendingClear) {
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

namespace {

// The Qt font for a font, character box and resolution, and the key that names it in the mask cache: two
// fonts with equal keys rasterise every string alike.
QFont makeQFont(const IFont& font, ISize box, int verticalResolution, std::string& key)
{
    QFont f(QString::fromStdString(platform::cp850ToUtf8(font.name())));
    f.setBold(font.isBold());
    f.setItalic(font.isItalic());
    f.setStyleStrategy(QFont::NoAntialias);
    int pixels;
    int stretch = 0;
    if (font.pointSize() > 0 || box.height <= 0) {
        const int points = font.pointSize() > 0 ? font.pointSize() : 10;
        pixels = static_cast<int>(std::lround(points * verticalResolution * 0.0254 / 72.0));
    } else {
        pixels = box.height;
        if (box.width > 0 && box.width != box.height) {
            stretch = std::clamp(static_cast<int>(std::lround(100.0 * box.width / box.height)), 1, 4000);
            f.setStretch(stretch);
        }
    }
    pixels = std::max(pixels, 1);
    f.setPixelSize(pixels);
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
    const int margin = ascent + descent;
    QImage glyphs(width + 2 * margin, ascent + descent + 2 * margin, QImage::Format_RGB32);
    glyphs.fill(0xFF000000u);
    {
        QPainter painter(&glyphs);
        painter.setFont(font);
        painter.setPen(QColor(255, 255, 255));
        painter.drawText(QPoint(margin, margin + ascent),
                         QString::fromStdString(platform::cp850ToUtf8(text)));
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
            mask.runs.push_back({y, first - margin, c - first});
        }
    }
    mask.computeBounds();
    return mask;
}

// The runs of a mask with its baseline's left end at device point d, combined by `op`, clipped.
template <typename Op> void drawRuns(const Surface& s, IPoint d, const platform::TextMask& mask, Op op)
{
    const Clip& c = s.clip();
    const long long left = static_cast<long long>(d.x) + mask.left;
    const long long right = static_cast<long long>(d.x) + mask.right;
    const long long bottom = static_cast<long long>(d.y) + mask.bottom;
    const long long top = static_cast<long long>(d.y) + mask.top;
    if (mask.runs.empty() || right < c.x0 || left > c.x1 || top < c.y0 || bottom > c.y1)
        return;
    const bool inside = left >= c.x0 && right <= c.x1 && bottom >= c.y0 && top <= c.y1;
    for (const platform::TextRun& run : mask.runs) {
        const int y = d.y + run.y;
        int xa = d.x + run.x;
        int xb = xa + run.length - 1;
        if (!inside) {
            if (y < c.y0 || y > c.y1)
                continue;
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
    if (!impl.fontReady || !(impl.fontKey == font()) || !(impl.boxKey == charBox()) ||
        impl.resolutionKey != resolution) {
        impl.fontKey = font();
        impl.boxKey = charBox();
        impl.resolutionKey = resolution;
        impl.qfont = makeQFont(font(), charBox(), resolution > 0 ? resolution : 3780, impl.maskFont);
        impl.metrics.emplace(impl.qfont);
        impl.ascent = impl.metrics->ascent();
        impl.descent = impl.metrics->descent();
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
    const QFontMetrics& fm = currentMetrics();
    const bool needPels = use == MaskUse::pels;
    // A label's text box is queried just before it is drawn.
    if (impl.lastMask && (impl.lastMask->rasterised || !needPels) && impl.lastText == text)
        return impl.lastMask;
    platform::TextMaskCache& cache = platform::TextMaskCache::shared();
    std::shared_ptr<const platform::TextMask> mask = cache.find(impl.maskFont, text);
    if (!mask || (needPels && !mask->rasterised)) {
        const int width =
            mask ? mask->width : fm.horizontalAdvance(QString::fromStdString(platform::cp850ToUtf8(text)));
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
    const std::shared_ptr<const platform::TextMask> box = textMask(text, MaskUse::width);
    const int width = box->width;
    const int ascent = impl_->ascent;
    const int descent = impl_->descent;
    setCurrentPosition({start.x + width, start.y});
    Surface surface(*image_, *this);
    if (surface.isEmpty() || text.empty())
        return;
    const IPoint d = toDevice(*this, start);
    if (backgroundMix() == BM_OVERPAINT) {
        const std::uint32_t bg = rgbTable[backgroundColour()];
        for (int y = d.y - descent; y <= d.y + ascent - 1; ++y)
            solidSpan(surface, y, d.x, d.x + width - 1, bg, FM_OVERPAINT);
    }
    const std::shared_ptr<const platform::TextMask> mask =
        box->rasterised ? box : textMask(text, MaskUse::pels);
    const std::uint32_t rgb = rgbTable[colour()];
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
    const int width = textMask(text, MaskUse::width)->width;
    const int ascent = impl_->ascent;
    const int descent = impl_->descent;
    return {{0, ascent}, {0, -descent}, {width, ascent}, {width, -descent}, {width, 0}};
}

IFontMetrics ImagePresentationSpace::fontMetrics() const
{
    const QFontMetrics& fm = currentMetrics();
    return {fm.ascent(), fm.descent(), fm.ascent() + fm.descent(), fm.averageCharWidth()};
}

void ImagePresentationSpace::erase()
{
    impl_->continuing = false;
    Surface s(*image_, *this);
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
    Surface s(*image_, *this);
    if (s.isEmpty())
        return;
    const IPoint lo = toDevice(*this, rectangle.bottomLeft());
    const IPoint hi = toDevice(*this, {rectangle.right() - 1, rectangle.top() - 1});
    const std::uint32_t rgb = rgbTable[index];
    for (int y = std::max(lo.y, s.clip().y0); y <= std::min(hi.y, s.clip().y1); ++y)
        solidSpan(s, y, lo.x, hi.x, rgb, FM_OVERPAINT);
}
