/*
 * Draws on a printer page with QPainter, taking colours, line type, pattern and font from the
 * state kept by the base class. Painting runs between begin() and end(); outside it the calls
 * still update positions and answer text measurements. Points pass through toDevice, which applies
 * the view translation and turns the y axis over. Between beginArea and endArea, move, line and
 * fullArc collect shapes, which endArea then fills and outlines together. Dashed lines and the
 * dense pattern are built from squares or steps of pelSize, the lines by strokeSegment and the
 * fills by fillWithPels.
 */
#include "platform/qt/printer_presentation_space.hpp"

#include "platform/cp850.hpp"
#include "platform/detail/pel_patterns.hpp"
#include "platform/qt/text.hpp"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// 1000 dots per inch divided by 0.0254 metres per inch is 39370.08.
constexpr int dotsPerMetre = 39370;

// Installed faces with Helvetica's metrics, best first.
QString helveticaFamily()
{
    // The search runs once, at the first call; fonts installed later are not noticed while the
    // program runs.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* candidate : {"Nimbus Sans", "Liberation Sans", "Arimo", "Arial"}) {
            const QString name = QString::fromLatin1(candidate);
            if (installed.contains(name, Qt::CaseInsensitive))
                return name;
        }
        // The font configuration's own substitute.
        return QStringLiteral("Helvetica");
    }();
    return family;
}

} // namespace

namespace platform {

QString printerFontFamily(const IString& faceName, bool& bold)
{
    QString name = toQString(faceName).trimmed();
    bold = false;
    static const QString boldSuffix = QStringLiteral(" Bold");
    // The suffix comes off whatever the face is: "Courier Bold" becomes "Courier" with `bold` set,
    // and "Helvetica Bold" goes on to the substitution below. Its leading blank leaves a face
    // called just "Bold" whole.
    if (name.endsWith(boldSuffix, Qt::CaseInsensitive)) {
        name.chop(boldSuffix.size());
        bold = true;
    }
    if (name.compare(QLatin1String("Helvetica"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("Helv"), Qt::CaseInsensitive) == 0)
        return helveticaFamily();
    return name;
}

// The page size is read once, in device dots, so the device's page layout has to be set before the
// space is made.
PrinterPresentationSpace::PrinterPresentationSpace(QPagedPaintDevice* device)
    : device_(device), page_(device->width(), device->height())
{
}

PrinterPresentationSpace::~PrinterPresentationSpace()
{
    end();
}

bool PrinterPresentationSpace::begin()
{
    // A repeated call succeeds without starting the painter, and so the document, again.
    if (painter_.isActive())
        return true;
    if (!painter_.begin(device_))
        return false;
    painter_.setRenderHint(QPainter::Antialiasing);
    // Viewing limits may have been set before painting began, when applyClip could not reach the
    // painter; they take effect here.
    applyClip();
    return true;
}

void PrinterPresentationSpace::end()
{
    if (painter_.isActive())
        painter_.end();
}

QPointF PrinterPresentationSpace::toDevice(double x, double y) const
{
    // On a page 11000 high, y = 1000 lands at device y 10000; with a translation of 500 upwards it
    // lands at 9500.
    const IPoint t = defaultViewTranslation();
    return QPointF(x + t.x, page_.height - (y + t.y));
}

QPointF PrinterPresentationSpace::toDevice(IPoint point) const
{
    return toDevice(point.x, point.y);
}

void PrinterPresentationSpace::applyClip()
{
    if (!painter_.isActive())
        return;
    if (!hasViewingLimits()) {
        painter_.setClipping(false);
        return;
    }
    // The device's top edge comes from the upper y limit because the axis is turned over.
    // ReplaceClip lets new limits be wider than the old ones, where intersecting could only shrink
    // the clip.
    const QPointF topLeft = toDevice(viewingLimitsLowerLeft().x, viewingLimitsUpperRight().y);
    const QPointF bottomRight = toDevice(viewingLimitsUpperRight().x, viewingLimitsLowerLeft().y);
    painter_.setClipRect(QRectF(topLeft, bottomRight), Qt::ReplaceClip);
}

void PrinterPresentationSpace::setViewingLimits(IPoint lowerLeft, IPoint upperRight)
{
    IPresentationSpace::setViewingLimits(lowerLeft, upperRight);
    applyClip();
}

void PrinterPresentationSpace::setDefaultViewTranslation(IPoint translation)
{
    // The clip is held in device coordinates with the translation already added, so a new
    // translation has to compute it again.
    IPresentationSpace::setDefaultViewTranslation(translation);
    applyClip();
}

QColor PrinterPresentationSpace::colourOf(int index) const
{
    return QColor::fromRgb(colourRgb(index));
}

QPen PrinterPresentationSpace::pen() const
{
    QPen result(colourOf(colour()));
    // lineWidth() is fixed point with 65536 as 1.0: 65536 gives 3.33 dots and 131072 gives 6.67.
    result.setWidthF(normalLineWidth * lineWidth() / 65536.0);
    // Square caps fill the corner where two separately drawn solid lines meet. On a dash they
    // would add half the pen's width at both ends and eat into the gaps.
    result.setCapStyle(lineType() == LINETYPE_SOLID ? Qt::SquareCap : Qt::FlatCap);
    result.setJoinStyle(Qt::MiterJoin);
    return result;
}

void PrinterPresentationSpace::move(IPoint point)
{
    IPresentationSpace::move(point);
    // A move breaks the polyline, so the next dashed line starts at the first bit of its mask. In
    // an area it also opens a new figure.
    restartLineType();
    if (inArea_)
        figures_.push_back({toDevice(point)});
}

void PrinterPresentationSpace::strokeSegment(QPointF from, QPointF to)
{
    painter_.setPen(pen());
    const unsigned char mask = raster::lineTypeMask(lineType());
    if (mask == 0xFF) {
        painter_.drawLine(from, to);
        return;
    }
    const QPointF delta = to - from;
    // Length is counted in pels along the longer axis, so a slanted line gets as many steps as its
    // longer side has pels: 250 dots across and 125 down make 24. A line without length draws
    // nothing and leaves the phase alone.
    const double length = std::max(std::abs(delta.x()), std::abs(delta.y())) / pelSize;
    if (length <= 0.0)
        return;
    const auto drawRun = [&](double start, double stop) {
        painter_.drawLine(from + delta * (start / length), from + delta * (stop / length));
    };
    // Walks the mask from one pel boundary to the next and joins neighbouring set bits into one
    // run, so a dash is a single line without seams. `runStart` is negative while no run is open.
    // With a phase of 2.5 the first step tests bit 2, counted from the highest, and ends at t =
    // 0.5.
    double t = 0.0;
    double runStart = -1.0;
    while (t < length) {
        const double position = lineTypePhase_ + t;
        // The small addition counts a position that rounding left just below a whole step as that
        // step.
        const long step = static_cast<long>(std::floor(position + 1e-9));
        const double stepEnd = std::min(static_cast<double>(step + 1) - lineTypePhase_, length);
        const bool on = mask & (0x80 >> (step & 7));
        if (on && runStart < 0.0)
            runStart = t;
        if (!on && runStart >= 0.0) {
            drawRun(runStart, t);
            runStart = -1.0;
        }
        // Moves on by at least a tiny amount, so the loop ends even when rounding puts the step's
        // end at or before `t`.
        t = std::max(stepEnd, t + 1e-9);
    }
    if (runStart >= 0.0)
        drawRun(runStart, length);
    // The next segment of the same polyline continues the mask from here instead of starting a
    // fresh dash at the corner.
    lineTypePhase_ += length;
}

void PrinterPresentationSpace::line(IPoint end)
{
    // An area may begin with a line and no move; its first figure then starts at the current
    // position.
    if (inArea_) {
        if (figures_.empty())
            figures_.push_back({toDevice(currentPosition())});
        figures_.back().push_back(toDevice(end));
        setCurrentPosition(end);
        return;
    }
    if (painter_.isActive())
        strokeSegment(toDevice(currentPosition()), toDevice(end));
    // The position advances even when nothing is painted, so later relative drawing starts from
    // the right place.
    setCurrentPosition(end);
}

void PrinterPresentationSpace::setPel(IPoint point)
{
    if (!painter_.isActive())
        return;
    // `point` is the pel's lower left corner, while QRectF wants the upper left, one pel higher.
    const QPointF corner = toDevice(point.x, point.y + pelSize);
    painter_.fillRect(QRectF(corner, QSizeF(pelSize, pelSize)), colourOf(colour()));
}

void PrinterPresentationSpace::fillWithPattern(const QPainterPath& path)
{
    // The background goes down first so that the pattern's pels lie on top of it. A solid fill
    // would cover it completely and skips this. A pattern not handled below leaves just this
    // background.
    if (backgroundMix() == BM_OVERPAINT && pattern() != PATSYM_SOLID)
        painter_.fillPath(path, colourOf(backgroundColour()));
    switch (pattern()) {
    case PATSYM_SOLID:
        painter_.fillPath(path, colourOf(colour()));
        break;
    case PATSYM_DENSE6:
        fillWithPels(path, raster::dense6Rows);
        break;
    default:
        break;
    }
}

namespace {

// The columns of a row of pels that a filled path touches, as inclusive ranges of pel indices.
using PelRuns = std::vector<std::pair<long, long>>;

// The edges of `path` as its fill sees them: every subpath closed.
std::vector<QLineF> fillEdges(const QPainterPath& path)
{
    std::vector<QLineF> edges;
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        for (qsizetype k = 1; k < polygon.size(); ++k)
            edges.emplace_back(polygon[k - 1], polygon[k]);
        // A polygon of two points encloses nothing, and its closing edge would merely run back
        // over the first.
        if (polygon.size() > 2 && polygon.front() != polygon.back())
            edges.emplace_back(polygon.back(), polygon.front());
    }
    return edges;
}

// The pels of the row between `top` and `bottom` (device y) that the fill of `edges` touches: those that
// an edge crosses, and those between edges that lie inside. Curves are flattened, so every run is widened
// by a pel for the difference from the curve itself.
PelRuns touchedPels(const std::vector<QLineF>& edges, Qt::FillRule rule, double top, double bottom,
                    double pelSize)
{
    std::vector<std::pair<double, double>> spans;
    // Holds x and direction wherever an edge crosses the row's middle. A point exactly on the
    // middle counts as above it, so two edges that pass through at a shared corner give one
    // crossing, not two.
    std::vector<std::pair<double, int>> crossings;
    const double middle = (top + bottom) / 2;
    for (const QLineF& edge : edges) {
        const QPointF a = edge.p1();
        const QPointF b = edge.p2();
        const double low = std::min(a.y(), b.y());
        const double high = std::max(a.y(), b.y());
        if (high < top || low > bottom)
            continue;
        // A horizontal edge touches its whole extent and would make xAt divide by zero. It cannot
        // cross the middle, so no crossing is lost.
        if (low == high) {
            spans.emplace_back(std::min(a.x(), b.x()), std::max(a.x(), b.x()));
            continue;
        }
        // Clamping the row to the edge's own extent keeps xAt from running past its ends. An edge
        // from (0,0) to (100,100) in the row 20 to 30 yields x from 20 to 30.
        const auto xAt = [&](double y) { return a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y()); };
        // The part of the edge within the row.
        const double x0 = xAt(std::clamp(top, low, high));
        const double x1 = xAt(std::clamp(bottom, low, high));
        spans.emplace_back(std::min(x0, x1), std::max(x0, x1));
        // Inside and outside change only across edges: the middle of the row tells them apart elsewhere.
        if ((a.y() <= middle) != (b.y() <= middle))
            crossings.emplace_back(xAt(middle), a.y() < b.y() ? 1 : -1);
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    // Looks at the gap between a crossing and its right neighbour. Crossings at 10, 20, 30 and 40
    // under the odd-even rule give 10 to 20 and 30 to 40. Writing k + 1 < size() avoids unsigned
    // wrap-around when there are none.
    for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
        winding += rule == Qt::OddEvenFill ? 1 : crossings[k].second;
        if (rule == Qt::OddEvenFill ? winding % 2 != 0 : winding != 0)
            spans.emplace_back(crossings[k].first, crossings[k + 1].first);
    }
    std::sort(spans.begin(), spans.end());
    PelRuns runs;
    // Sorted by start, a span needs comparing with just the last run. Overlapping and adjoining
    // runs merge, so a pel occurs once per row; this matters because the squares go into one
    // odd-even path, where a doubled square would cancel itself out. With pels of 10.42 dots, 100
    // to 200 covers pels 9 to 19 and widens to 8 to 20.
    for (const auto& [from, to] : spans) {
        const long first = static_cast<long>(std::floor(from / pelSize)) - 1;
        const long last = static_cast<long>(std::floor(to / pelSize)) + 1;
        if (!runs.empty() && first <= runs.back().second + 1)
            runs.back().second = std::max(runs.back().second, last);
        else
            runs.emplace_back(first, last);
    }
    return runs;
}

} // namespace

void PrinterPresentationSpace::fillWithPels(const QPainterPath& path, const unsigned char* rows)
{
    // The pels of the pattern that lie under the path and within the clip, as one path of squares clipped
    // to both. (Qt's PDF output of tiled bitmap brushes is neither sized nor coloured as asked.) Rows count
    // from the page's bottom; bit 7 of a row is the pel at x mod 8 = 0.
    QRectF bounds = path.boundingRect().intersected(QRectF(0, 0, page_.width, page_.height));
    if (painter_.hasClipping())
        bounds = bounds.intersected(painter_.clipBoundingRect());
    if (bounds.isEmpty())
        return;
    const auto firstPel = [](double v) { return static_cast<long>(std::floor(v / pelSize)); };
    // Indices count from the page's left and bottom edges, not from the shape, so the patterns of
    // neighbouring shapes line up. The y axis runs downwards on the device, hence the lowest row
    // comes from bounds.bottom().
    const long i0 = firstPel(bounds.left());
    const long i1 = firstPel(bounds.right());
    const long j0 = firstPel(page_.height - bounds.bottom());
    const long j1 = firstPel(page_.height - bounds.top());
    // Only the pels that the path touches in each row: an area much larger than the clip, or a thin one
    // round a large hole, costs no more than what shows of it.
    const std::vector<QLineF> edges = fillEdges(path);
    QPainterPath pels;
    for (long j = j0; j <= j1; ++j) {
        // The pattern repeats after eight rows: row 13 uses entry 5. A row without pels is skipped
        // before the costlier search through the edges.
        const unsigned char bits = rows[j & 7];
        if (!bits)
            continue;
        const double top = page_.height - (j + 1) * pelSize;
        for (const auto& [first, last] : touchedPels(edges, path.fillRule(), top, top + pelSize, pelSize))
            for (long i = std::max(first, i0); i <= std::min(last, i1); ++i)
                if (bits & (0x80 >> (i & 7)))
                    pels.addRect(QRectF(i * pelSize, top, pelSize, pelSize));
    }
    // The shape narrows the viewing limits' clip for this one fill; restore() brings the limits
    // back for later drawing.
    painter_.save();
    painter_.setClipPath(path, Qt::IntersectClip);
    painter_.fillPath(pels, colourOf(colour()));
    painter_.restore();
}

void PrinterPresentationSpace::box(int control, IPoint corner)
{
    if (!painter_.isActive())
        return;
    const IPoint from = currentPosition();
    // The current position and `corner` may be any two opposite corners; the minima and maxima
    // sort them into the device's top left and bottom right.
    const QRectF rect(toDevice(std::min(from.x, corner.x), std::max(from.y, corner.y)),
                      toDevice(std::max(from.x, corner.x), std::min(from.y, corner.y)));
    if (control & DRO_FILL) {
        QPainterPath path;
        path.addRect(rect);
        fillWithPattern(path);
    }
    if (control & DRO_OUTLINE) {
        QPen outline = pen();
        // pen() gives flat caps for line types other than solid; this overrides them for the
        // frame, which is drawn after the fill so that the fill does not cover its inner half.
        outline.setCapStyle(Qt::SquareCap);
        painter_.setPen(outline);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(rect);
    }
}

void PrinterPresentationSpace::fullArc(int control, long multiplier)
{
    // The multiplier is fixed point: 32768000 is a radius of 500 units, half an inch. In an area
    // `control` plays no part, since the flags given to beginArea decide about the outline.
    const double radius = multiplier / 65536.0;
    const QPointF centre = toDevice(currentPosition());
    if (inArea_) {
        areaCircles_.addEllipse(centre, radius, radius);
        return;
    }
    if (!painter_.isActive())
        return;
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    if (control & DRO_FILL)
        fillWithPattern(path);
    if (control & DRO_OUTLINE) {
        painter_.setPen(pen());
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPath(path);
    }
}

void PrinterPresentationSpace::beginArea(int flags)
{
    inArea_ = true;
    areaFlags_ = flags;
    // Whatever an unfinished earlier area collected is dropped.
    figures_.clear();
    areaCircles_ = QPainterPath();
}

void PrinterPresentationSpace::endArea()
{
    if (!inArea_)
        return;
    inArea_ = false;
    if (painter_.isActive()) {
        QPainterPath path = areaCircles_;
        // Overlapping figures cut holes under this rule: a circle inside a rectangle stays
        // unfilled.
        path.setFillRule(Qt::OddEvenFill);
        for (const auto& figure : figures_) {
            // Two moves in a row leave a figure with one point, which has nothing to fill or
            // outline.
            if (figure.size() < 2)
                continue;
            path.moveTo(figure.front());
            for (std::size_t i = 1; i < figure.size(); ++i)
                path.lineTo(figure[i]);
            path.closeSubpath();
        }
        fillWithPattern(path);
        if (areaFlags_ & BA_BOUNDARY) {
            for (const auto& figure : figures_) {
                if (figure.size() < 2)
                    continue;
                // Dashes begin anew for this figure and then run on around its corners, including
                // the closing segment back to the first point.
                restartLineType();
                for (std::size_t i = 1; i < figure.size(); ++i)
                    strokeSegment(figure[i - 1], figure[i]);
                strokeSegment(figure.back(), figure.front());
            }
            if (!areaCircles_.isEmpty()) {
                painter_.setPen(pen());
                painter_.setBrush(Qt::NoBrush);
                painter_.drawPath(areaCircles_);
            }
        }
    }
    figures_.clear();
    areaCircles_ = QPainterPath();
}

void PrinterPresentationSpace::bitBlt(const IBitmap& bitmap, IPoint lowerLeft, int)
{
    if (!painter_.isActive())
        return;
    // Black pels leave the page as it is, as OR onto it would.
    for (int y = 0; y < bitmap.height(); ++y) {
        // Row 0 is the lowest, and (y + 1) gives a pel's upper edge. A bitmap of 96 by 96 pels
        // covers 1000 by 1000 units, one inch square.
        for (int x = 0; x < bitmap.width(); ++x) {
            const int index = bitmap.index(x, y);
            if (index == CLR_BLACK)
                continue;
            const QPointF corner = toDevice(lowerLeft.x + x * pelSize, lowerLeft.y + (y + 1) * pelSize);
            painter_.fillRect(QRectF(corner, QSizeF(pelSize, pelSize)), colourOf(index));
        }
    }
}

const QFont& PrinterPresentationSpace::currentFont() const
{
    // Building and measuring fonts is repeated for each string, so the result is kept until the
    // font or character box changes. The returned reference is to this cached member, which a
    // later call may overwrite.
    if (fontReady_ && fontKey_ == font() && boxKey_ == charBox())
        return qfont_;
    bool faceBold = false;
    QFont f(printerFontFamily(font().name(), faceBold));
    f.setBold(faceBold || font().isBold());
    f.setItalic(font().isItalic());
    // Unhinted outlines: a string measures the same at every size and position.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    const ISize box = charBox();
    // A point size takes precedence over the character box. Without either, 10 points apply.
    if (font().pointSize() > 0 || box.height <= 0) {
        f.setPointSizeF(font().pointSize() > 0 ? font().pointSize() : 10);
    } else {
        f.setPixelSize(box.height);
        // A box narrower or wider than it is high stretches the face: 8 by 16 gives 50 percent.
        // The limits are the range that setStretch accepts.
        if (box.width > 0 && box.width != box.height)
            f.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * box.width / box.height)), 1, 4000));
    }
    // Binding the font to the device makes point sizes count at its resolution: 10 points are
    // about 139 dots at 1000 per inch.
    qfont_ = QFont(f, device_);
    fontKey_ = font();
    boxKey_ = box;
    fontReady_ = true;
    return qfont_;
}

ITextBox PrinterPresentationSpace::queryTextBox(const IString& text) const
{
    const QFontMetricsF metrics(currentFont(), device_);
    const int width = static_cast<int>(std::lround(metrics.horizontalAdvance(toQString(text))));
    const int ascent = static_cast<int>(std::lround(metrics.ascent()));
    const int descent = static_cast<int>(std::lround(metrics.descent()));
    // The corners are relative to the start of the baseline with y upwards, so the descent is
    // negative. The last point is where a following string would begin.
    return {{0, ascent}, {0, -descent}, {width, ascent}, {width, -descent}, {width, 0}};
}

IFontMetrics PrinterPresentationSpace::fontMetrics() const
{
    const QFontMetricsF metrics(currentFont(), device_);
    const int ascent = static_cast<int>(std::lround(metrics.ascent()));
    const int descent = static_cast<int>(std::lround(metrics.descent()));
    // The height is the sum of the rounded parts, so they stay consistent: 12.4 and 3.4 give 12 +
    // 3 = 15, although 15.8 would round to 16.
    return {ascent, descent, ascent + descent, static_cast<int>(std::lround(metrics.averageCharWidth()))};
}

void PrinterPresentationSpace::charStringAt(IPoint start, const IString& text)
{
    // Measured even when nothing is painted, because the current position has to move past the
    // text either way.
    const ITextBox box = queryTextBox(text);
    if (painter_.isActive()) {
        if (backgroundMix() == BM_OVERPAINT)
            painter_.fillRect(QRectF(toDevice(start.x, start.y + box.topLeft.y),
                                     toDevice(start.x + box.topRight.x, start.y + box.bottomLeft.y)),
                              colourOf(backgroundColour()));
        painter_.setPen(colourOf(colour()));
        painter_.setFont(currentFont());
        painter_.drawText(toDevice(start), toQString(text));
    }
    setCurrentPosition(IPoint(start.x + box.concatenation.x, start.y));
}

void PrinterPresentationSpace::erase()
{
    if (painter_.isActive())
        painter_.fillRect(QRectF(0, 0, page_.width, page_.height), colourOf(backgroundColour()));
}

void PrinterPresentationSpace::fillRect(const IRectangle& rectangle, int index)
{
    if (!painter_.isActive() || rectangle.isEmpty())
        return;
    painter_.fillRect(
        QRectF(toDevice(rectangle.left(), rectangle.top()), toDevice(rectangle.right(), rectangle.bottom())),
        colourOf(index));
}

IDeviceCaps PrinterPresentationSpace::deviceCaps() const
{
    return {page_.width, page_.height, dotsPerMetre, dotsPerMetre};
}

ISize PrinterPresentationSpace::pageSize() const
{
    return page_;
}

} // namespace platform
