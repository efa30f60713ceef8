// The area filler: edge table, even-odd spans, and the boundary taken out of the inside.
#include "platform/detail/area_fill.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::raster {

namespace {

// What an area is made of on one row: the spans inside by the even-odd rule, the pels of its edges (which
// belong to it) and, over both, the pels of its boundary.
constexpr std::uint8_t insidePels = 1, boundaryPels = 2;

// Sorts the spans and joins those that overlap or touch.
void normalise(std::vector<Span>& spans)
{
    if (spans.size() < 2)
        return;
    std::sort(spans.begin(), spans.end(), [](const Span& l, const Span& r) { return l.a < r.a; });
    std::size_t kept = 0;
    for (std::size_t i = 1; i < spans.size(); ++i) {
        // The + 1 joins neighbours without a gap: 1..3, 4..6 and 8..9 become 1..6 and 8..9.
        // Writing in place is possible because kept stays below i.
        if (spans[i].a <= spans[kept].b + 1)
            spans[kept].b = std::max(spans[kept].b, spans[i].b);
        else
            spans[++kept] = spans[i];
    }
    spans.resize(kept + 1);
}

// Collects the pels of lines as runs: a line of a gentle slope gives a few runs per row, not a pel each.
class RunCollector {
  public:
    explicit RunCollector(std::vector<PelRun>& runs) : runs_(runs) {}
    // Hands over the last run, which no later pel closes. The runs are complete only once the
    // collector is destroyed, hence the inner block around it in fill.
    ~RunCollector() { flush(); }
    void add(int x, int y, std::uint8_t kind)
    {
        if (open_ && run_.y == y && run_.kind == kind) {
            // A pel inside the open run or next to either end extends it, so lines drawn right to
            // left merge too: x = 5, 4, 3 becomes the run 3..5.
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

} // namespace

const AreaRows* AreaFill::rows(std::vector<std::vector<IPoint>> figures, const Clip& clip, int flags,
                               int lineType, int lineWidth)
{
    std::erase_if(figures, [](const std::vector<IPoint>& f) { return f.size() < 2; });
    if (figures.empty())
        return nullptr;
    const int width = pelWidth(lineWidth);
    // Starts inside out and grows with each point. The margin of one line width leaves room for
    // the pels of a thick boundary that lie beyond the points.
    Clip bounds{coordinateLimit, coordinateLimit, -coordinateLimit, -coordinateLimit};
    for (const auto& f : figures) {
        for (IPoint p : f) {
            bounds.x0 = std::min(bounds.x0, p.x - width);
            bounds.y0 = std::min(bounds.y0, p.y - width);
            bounds.x1 = std::max(bounds.x1, p.x + width);
            bounds.y1 = std::max(bounds.y1, p.y + width);
        }
    }
    const Clip region = bounds.intersected(clip);
    if (region.isEmpty())
        return nullptr;
    const Clip& last = rows_.region;
    // The clipped region is compared, not the clip itself, so a different clip that cuts the
    // figures to the same region still reuses the rows.
    const bool same = valid_ && flags_ == flags && lineType_ == lineType && lineWidth_ == lineWidth &&
                      last.x0 == region.x0 && last.y0 == region.y0 && last.x1 == region.x1 &&
                      last.y1 == region.y1 && figures_ == figures;
    if (!same) {
        // Cleared before the refill and set again after it: if fill throws midway, the next call
        // does not take half-written rows for a finished area.
        valid_ = false;
        fill(figures, region, flags, lineType, lineWidth);
        figures_ = std::move(figures);
        flags_ = flags;
        lineType_ = lineType;
        lineWidth_ = lineWidth;
        valid_ = true;
    }
    return &rows_;
}

void AreaFill::fill(const std::vector<std::vector<IPoint>>& figures, const Clip& region, int flags,
                    int lineType, int lineWidth)
{
    AreaRows& area = rows_;
    area.region = region;
    // Both start lists begin with 0 and gain the running end after each row, so row r lies between
    // entries r and r + 1, and an empty row has two equal entries.
    area.boundaryStart.assign(1, 0);
    area.boundary.clear();
    area.insideStart.assign(1, 0);
    area.inside.clear();
    const int rows = region.y1 - region.y0 + 1;

    // The pels of the edges and of the boundary, as runs sorted by row.
    std::vector<PelRun>& runs = runs_;
    runs.clear();
    {
        RunCollector collect(runs);
        for (const auto& f : figures) {
            for (std::size_t i = 0; i < f.size(); ++i) {
                rasterLine(f[i], f[(i + 1) % f.size()], false, false, region,
                           [&](int x, int y, long long, bool) {
                               // rasterLine limits only the longer axis to the region. Without
                               // this test the shorter coordinate could leave it, and run.y -
                               // region.y0 would index outside rowStart.
                               if (region.contains(x, y))
                                   collect.add(x, y, insidePels);
                           });
            }
        }
        // Each figure one closed polyline, every pel once.
        if (flags & BA_BOUNDARY) {
            for (const auto& f : figures) {
                long long step = 0;
                for (std::size_t i = 0; i < f.size(); ++i) {
                    const bool closing = i + 1 == f.size();
                    // step carries the line-type pattern on around the corners and starts again at
                    // 0 for each figure. Skipping the first pel of later edges, and the last pel
                    // of the closing one, keeps shared corners from being counted twice: an edge
                    // from (0,0) to (10,0) counts 11 pels, so the next edge's first new pel is
                    // number 11.
                    strokeLine(lineType, lineWidth, step, f[i], f[(i + 1) % f.size()], i > 0, closing, region,
                               [&](int x, int y) {
                                   if (region.contains(x, y))
                                       collect.add(x, y, boundaryPels);
                               });
                }
            }
        }
    }
    std::vector<int>& rowStart = rowStart_;
    // A counting sort by row. Counts go one place up, so that the running sum turns them into
    // starts: rows with 2, 0 and 3 runs give 0, 2, 0, 3 and then 0, 2, 2, 5.
    rowStart.assign(static_cast<std::size_t>(rows) + 1, 0);
    for (const PelRun& run : runs)
        ++rowStart[static_cast<std::size_t>(run.y - region.y0) + 1];
    for (int r = 0; r < rows; ++r)
        rowStart[r + 1] += rowStart[r];
    std::vector<PelRun>& byRow = runsByRow_;
    byRow.resize(runs.size());
    {
        // A copy, because placing the runs advances these positions while rowStart is still needed
        // for the row loop below.
        std::vector<int> next(rowStart.begin(), rowStart.end() - 1);
        for (const PelRun& run : runs)
            byRow[static_cast<std::size_t>(next[static_cast<std::size_t>(run.y - region.y0)]++)] = run;
    }

    // Inside by the even-odd rule: crossings of each row with the edges, each edge taken from its lower end
    // up to just below its upper end, so that a vertex between two edges counts once.
    std::vector<AreaEdge>& edges = edges_;
    edges.clear();
    for (const auto& f : figures) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            const IPoint p = f[i];
            const IPoint q = f[(i + 1) % f.size()];
            // A horizontal edge has no single crossing with its row, and its dy of 0 would be a
            // divisor below. Its pels are already among the runs.
            if (p.y == q.y)
                continue;
            const IPoint lo = p.y < q.y ? p : q;
            const IPoint hi = p.y < q.y ? q : p;
            if (hi.y <= region.y0 || lo.y > region.y1)
                continue;
            edges.push_back({lo.y, hi.y, lo.x, hi.x - lo.x, hi.y - lo.y});
        }
    }
    // Ascending lower ends let nextEdge move forward only, so each edge is taken up once as the
    // rows climb.
    std::sort(edges.begin(), edges.end(), [](const AreaEdge& l, const AreaEdge& r) { return l.loY < r.loY; });
    std::vector<AreaEdge>& active = activeEdges_;
    active.clear();
    std::size_t nextEdge = 0;

    std::vector<double>& crossings = crossings_;
    std::vector<Span>& inside = insideSpans_;
    std::vector<Span>& boundary = boundarySpans_;
    for (int y = region.y0; y <= region.y1; ++y) {
        std::erase_if(active, [y](const AreaEdge& e) { return e.hiY <= y; });
        for (; nextEdge < edges.size() && edges[nextEdge].loY <= y; ++nextEdge) {
            if (edges[nextEdge].hiY > y)
                active.push_back(edges[nextEdge]);
        }
        crossings.clear();
        // From (0,0) to (3,2), row 1 is crossed at 0 + 1 * 3 / 2 = 1.5.
        for (const AreaEdge& e : active)
            crossings.push_back(e.loX + static_cast<double>(y - e.loY) * e.dx / e.dy);
        std::sort(crossings.begin(), crossings.end());
        inside.clear();
        boundary.clear();
        // Closed figures cross a row an even number of times, so the sorted crossings pair up as
        // entry and exit. Rounding inwards takes whole pels only: crossings 1.5 and 6.2 give 2..6.
        // A pair with no whole pel between them gives xa > xb and is dropped.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const int xa = std::max(region.x0, static_cast<int>(std::ceil(crossings[i])));
            const int xb = std::min(region.x1, static_cast<int>(std::floor(crossings[i + 1])));
            if (xa <= xb)
                inside.push_back({xa, xb});
        }
        const int r = y - region.y0;
        // Edge pels join the inside here, so the gaps of a dotted boundary along an edge still get
        // filled.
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
            // Boundary spans wholly left of this span cannot meet later ones either. One that
            // reaches past its end is kept, since it may also cover part of the next span.
            while (j < boundary.size() && boundary[j].b < span.a)
                ++j;
            int a = span.a;
            // a is the first pel not yet dealt with. Inside 2..10 with boundary 4..5 and 8..12
            // gives 2..3, moves a to 6, gives 6..7, then moves a to 13 and ends.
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
}

} // namespace platform::raster
