#pragma once
// Private to the platform layer, free of Qt: the pels of an area (closed figures filled by the even-odd rule,
// perhaps with their boundary) as spans row by row, which the image space then writes with its fill and mix.
#include "platform/detail/raster.hpp"
#include "platform/igeometry.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::raster {

// Pels a..b of one row.
struct Span {
    int a;
    int b;
};

// The pels of an area, row by row of its region: the spans of its boundary, and the spans inside it that are
// not boundary. On each row both are ascending and apart, and no pel is in both.
struct AreaRows {
    Clip region;
    // Row y of the region has boundary[boundaryStart[y - region.y0] .. boundaryStart[y - region.y0 + 1])
    // and likewise inside.
    std::vector<int> boundaryStart;
    std::vector<Span> boundary;
    std::vector<int> insideStart;
    std::vector<Span> inside;

    std::span<const Span> boundaryOf(int y) const { return row(boundary, boundaryStart, y); }
    std::span<const Span> insideOf(int y) const { return row(inside, insideStart, y); }

  private:
    std::span<const Span> row(const std::vector<Span>& spans, const std::vector<int>& start, int y) const
    {
        const auto r = static_cast<std::size_t>(y - region.y0);
        return {spans.data() + start[r], static_cast<std::size_t>(start[r + 1] - start[r])};
    }
};

// The filler's scratch: an edge of an area that is not horizontal, from its lower end.
struct AreaEdge {
    int loY;
    int hiY;
    int loX;
    int dx;
    int dy;
};

// The filler's scratch: pels xa..xb of row y, of one kind (edge or boundary).
struct PelRun {
    int y;
    int xa;
    int xb;
    std::uint8_t kind;
};

// Fills areas. The rows depend only on the figures, the region and the line attributes, so the last area's
// are kept for an area that has all of these the same: a chart's ground, frame after frame. One filler serves
// one thread at a time.
class AreaFill {
  public:
    // The rows of the area of `figures` (device coordinates, each closed from its last point to its first;
    // a figure of fewer than two points is none) within `clip`. Inside are the pels between the crossings
    // of each row with the edges, by the even-odd rule, and the pels of the edges; with BA_BOUNDARY in
    // `flags`, the figures' outlines of `lineType` and `lineWidth` are the boundary. nullptr when there is
    // nothing to fill: no figure, or none within `clip` and the line width; else valid until the next call.
    const AreaRows* rows(std::vector<std::vector<IPoint>> figures, const Clip& clip, int flags, int lineType,
                         int lineWidth);

  private:
    void fill(const std::vector<std::vector<IPoint>>& figures, const Clip& region, int flags, int lineType,
              int lineWidth);

    // What the last rows were made from.
    std::vector<std::vector<IPoint>> figures_;
    int flags_ = 0;
    int lineType_ = 0;
    int lineWidth_ = 0;
    bool valid_ = false;
    AreaRows rows_;

    // Scratch, kept for the next area.
    std::vector<AreaEdge> edges_;
    std::vector<AreaEdge> activeEdges_;
    std::vector<double> crossings_;
    std::vector<PelRun> runs_;
    std::vector<PelRun> runsByRow_;
    std::vector<int> rowStart_;
    std::vector<Span> insideSpans_;
    std::vector<Span> boundarySpans_;
};

} // namespace platform::raster
