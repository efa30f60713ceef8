#pragma once
// Private to the platform layer: the image space's rasteriser, free of Qt. Pels are 0xAARRGGBB words in rows
// of an image stored from the top; everything here counts rows from the bottom. No antialiasing: each
// primitive sets whole pels with the mix, so FM_OR and FM_XOR are exact bit operations.
#include "platform/detail/pel_patterns.hpp"
#include "platform/ipresentation_space.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::raster {

inline const std::array<std::uint32_t, 16> rgbTable = [] {
    std::array<std::uint32_t, 16> table{};
    for (int i = 0; i < 16; ++i)
        table[i] = colourRgb(i);
    return table;
}();

// Coordinates beyond this are clamped, so that the rasterizers' products fit in 64 bits.
inline constexpr int coordinateLimit = 1 << 28;

inline int clampCoordinate(long long v)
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

// One primitive's view of an image of 32-bit pels, rows stored from the top: rows addressed from the bottom,
// the clip in device coordinates. The pels are given only when the clip is not empty (setPels).
class Surface {
  public:
    Surface(int width, int height, const IPresentationSpace& ps) : height_(height)
    {
        Clip whole{0, 0, width - 1, height - 1};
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
    }
    void setPels(std::uint8_t* bits, std::ptrdiff_t bytesPerLine)
    {
        bits_ = bits;
        bytesPerLine_ = bytesPerLine;
    }

    const Clip& clip() const { return clip_; }
    bool isEmpty() const { return clip_.isEmpty(); }
    std::uint32_t* row(int y) const
    {
        return reinterpret_cast<std::uint32_t*>(bits_ +
                                                static_cast<std::ptrdiff_t>(height_ - 1 - y) * bytesPerLine_);
    }
    void plot(int x, int y, std::uint32_t rgb, int mix) const
    {
        if (clip_.contains(x, y))
            applyMix(row(y)[x], rgb, mix);
    }

  private:
    int height_;
    Clip clip_;
    std::uint8_t* bits_ = nullptr;
    std::ptrdiff_t bytesPerLine_ = 0;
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
inline void solidSpan(const Surface& s, int y, int xa, int xb, std::uint32_t rgb, int mix)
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

inline int pelWidth(int lineWidth)
{
    return std::max(1, (lineWidth + 0x8000) >> 16);
}

inline int radiusOf(long multiplier)
{
    return static_cast<int>(
        std::min<long long>((static_cast<long long>(multiplier) + 0x8000) >> 16, 1 << 20));
}

inline IPoint toDevice(const IPresentationSpace& ps, IPoint p)
{
    const IPoint t = ps.defaultViewTranslation();
    return {clampCoordinate(static_cast<long long>(p.x) + t.x),
            clampCoordinate(static_cast<long long>(p.y) + t.y)};
}

// Draws one line of `lineType` and `lineWidth` through `out(x, y)` for every pel that is on.
template <typename Out>
void strokeLine(int lineType, int lineWidth, long long& patternStep, IPoint a, IPoint b, bool skipFirst,
                bool skipLast, const Clip& clip, Out out)
{
    const std::uint8_t mask = lineTypeMask(lineType);
    const int width = pelWidth(lineWidth);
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

// Draws one line with the current line attributes of `ps`.
template <typename Out>
void strokeLine(const IPresentationSpace& ps, long long& patternStep, IPoint a, IPoint b, bool skipFirst,
                bool skipLast, const Clip& clip, Out out)
{
    strokeLine(ps.lineType(), ps.lineWidth(), patternStep, a, b, skipFirst, skipLast, clip, out);
}

} // namespace platform::raster
