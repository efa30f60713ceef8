// The altitude-azimuth grid and the equatorial grid with the ecliptic. On screen they are dotted curves of
// single pels; on paper dotted polylines.
#include "astronomy/solar_system.hpp"
#include "chart/chart_layers.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace chartlayers {
namespace {

using detail::degreesToRadians;
using detail::pi;

constexpr int linesPerFamily = 24;
constexpr int altAzSlot = Settings::slotAltAzGrid;
constexpr int equatorialSlot = Settings::slotCelestialGrid;
constexpr int eclipticSlot = Settings::slotSun;

// What tells the two grids apart: their frame's projection and how a line's longitude is counted.
struct GridFrame {
    // chart::project or chart::projectHorizontal.
    int (*project)(const RenderContext& context, double longitude, double latitude, int& x, int& y);
    // The longitude in radians of line `index` (0..23) of the first family.
    double (*lineLongitude)(int index);
};

constexpr GridFrame equatorialFrame{chart::project, [](int hour) { return hour * pi / 12; }};
constexpr GridFrame altAzFrame{chart::projectHorizontal,
                               [](int index) { return degreesToRadians(index * 15); }};

// A paper polyline that breaks where it passes behind the viewer.
class Polyline {
  public:
    Polyline(RenderContext& context, const GridFrame& frame) : context_(context), frame_(frame) {}

    void add(double longitude, double latitude)
    {
        int x = 0;
        int y = 0;
        if (frame_.project(context_, longitude, latitude, x, y) == -1) {
            penDown_ = false;
            return;
        }
        if (penDown_)
            context_.hps->line({x, y});
        else
            context_.hps->move({x, y});
        penDown_ = true;
    }

  private:
    RenderContext& context_;
    const GridFrame& frame_;
    bool penDown_ = false;
};

// The screen pels of one line or circle, set together at its end (the flag is not tested within one).
class Pels {
  public:
    explicit Pels(RenderContext& context) : context_(context) {}

    void add(const GridFrame& frame, double longitude, double latitude)
    {
        int x = 0;
        int y = 0;
        if (frame.project(context_, longitude, latitude, x, y) != -1)
            points_.push_back({x, y});
    }
    void set()
    {
        context_.hps->setPels(points_);
        points_.clear();
    }

  private:
    RenderContext& context_;
    std::vector<IPoint> points_;
};

// How far toward the poles line `index` of the first family runs (degrees): every sixth line reaches them,
// the lines halfway between stop at 86, the rest at 80, so that the pole does not fill with dots.
int lineReach(int index)
{
    if (index % 6 == 0)
        return 90;
    if (index % 3 == 0)
        return 86;
    return 80;
}

void drawLines(RenderContext& context, const GridFrame& frame)
{
    const bool paper = context.printing;
    if (paper)
        context.hps->setLineType(LINETYPE_DOT);
    Pels pels(context);
    for (int index = 0; index < linesPerFamily && context.keepDrawing(); ++index) {
        const double longitude = frame.lineLongitude(index);
        const int reach = lineReach(index);
        Polyline polyline(context, frame);
        for (int e = reach; e >= -reach; --e) {
            const double latitude = degreesToRadians(e);
            if (paper) {
                polyline.add(longitude, latitude);
            } else {
                // The poles are common to all lines: one pel for them.
                if ((e == 90 || e == -90) && index != 0)
                    continue;
                pels.add(frame, longitude, latitude);
            }
        }
        if (!paper)
            pels.set();
    }
    if (paper)
        context.hps->setLineType(LINETYPE_SOLID);
}

void drawCircles(RenderContext& context, const GridFrame& frame)
{
    const bool paper = context.printing;
    if (paper)
        context.hps->setLineType(LINETYPE_DOT);
    Pels pels(context);
    for (int e = 75; e >= -75 && context.keepDrawing(); e -= 15) {
        const double latitude = degreesToRadians(e);
        // About one point per degree of arc.
        const int n = static_cast<int>(std::cos(latitude) * 15 + 0.5);
        const double spacing = pi / (12 * n);
        if (paper) {
            Polyline polyline(context, frame);
            for (int b = 0; b < linesPerFamily; ++b) {
                for (int j = 0; j < n; ++j)
                    polyline.add(frame.lineLongitude(b) + j * spacing, latitude);
            }
            polyline.add(frame.lineLongitude(linesPerFamily), latitude);
        } else {
            // The points on the lines themselves are set already.
            for (int b = 0; b < linesPerFamily; ++b) {
                for (int j = 1; j < n; ++j)
                    pels.add(frame, frame.lineLongitude(b) + j * spacing, latitude);
            }
            pels.set();
        }
    }
    if (paper)
        context.hps->setLineType(LINETYPE_SOLID);
}

void drawEcliptic(RenderContext& context)
{
    const bool paper = context.printing;
    // On paper the last point coincides with the first and closes the curve.
    const int last = paper ? 360 : 359;
    if (paper)
        context.hps->setLineType(LINETYPE_DOUBLEDOT);
    Polyline polyline(context, equatorialFrame);
    for (int lambda = 0; lambda <= last && context.keepDrawing(); ++lambda) {
        double rightAscension = 0;
        double declination = 0;
        eclipticLongitudeToEquatorial(degreesToRadians(lambda), rightAscension, declination);
        if (paper)
            polyline.add(rightAscension, declination);
        else if (int x = 0, y = 0; chart::project(context, rightAscension, declination, x, y) != -1)
            context.hps->setPel({x, y});
    }
    if (paper)
        context.hps->setLineType(LINETYPE_SOLID);
}

// The screen's altitude-azimuth grid depends only on the view direction, the scales and the window, not on
// the time: its pels are kept from the last frame (one grid per thread: the paint thread's frames follow each
// other) and set again while these stay the same. Each part (a line or a circle) keeps its pels in the order
// they were set, so the flag is tested where a fresh grid tests it.
class AltAzPels {
  public:
    void draw(RenderContext& context)
    {
        if (!matches(context)) {
            take(context);
            parts_.clear();
            points_.clear();
        }
        std::size_t part = 0;
        std::size_t begin = 0;
        auto partOf = [&](auto compute) {
            if (part == parts_.size()) {
                compute();
                parts_.push_back(points_.size());
            }
            context.hps->setPels(std::span(points_).subspan(begin, parts_[part] - begin));
            begin = parts_[part++];
        };
        for (int index = 0; index < linesPerFamily && context.keepDrawing(); ++index) {
            partOf([&] {
                const double longitude = altAzFrame.lineLongitude(index);
                const int reach = lineReach(index);
                for (int e = reach; e >= -reach; --e) {
                    // The poles are common to all lines: one pel for them.
                    if ((e == 90 || e == -90) && index != 0)
                        continue;
                    add(longitude, degreesToRadians(e), context);
                }
            });
        }
        for (int e = 75; e >= -75 && context.keepDrawing(); e -= 15) {
            partOf([&] {
                const double latitude = degreesToRadians(e);
                const int n = static_cast<int>(std::cos(latitude) * 15 + 0.5);
                const double spacing = pi / (12 * n);
                // The points on the lines themselves are set already.
                for (int b = 0; b < linesPerFamily; ++b) {
                    for (int j = 1; j < n; ++j)
                        add(altAzFrame.lineLongitude(b) + j * spacing, latitude, context);
                }
            });
        }
    }

  private:
    void add(double azimuth, double altitude, const RenderContext& context)
    {
        int x = 0;
        int y = 0;
        if (chart::projectHorizontal(context, azimuth, altitude, x, y) != -1)
            points_.push_back({x, y});
    }

    // What projectHorizontal reads of the context.
    bool matches(const RenderContext& context) const
    {
        return valid_ &&
               std::equal(std::begin(horizonToView_), std::end(horizonToView_),
                          std::begin(context.horizonToView)) &&
               viewAzimuth_ == context.settings->azimuth() && scaleX_ == context.scaleX &&
               scaleY_ == context.scaleY && width_ == context.width && height_ == context.height;
    }
    void take(const RenderContext& context)
    {
        std::copy(std::begin(context.horizonToView), std::end(context.horizonToView), horizonToView_);
        viewAzimuth_ = context.settings->azimuth();
        scaleX_ = context.scaleX;
        scaleY_ = context.scaleY;
        width_ = context.width;
        height_ = context.height;
        valid_ = true;
    }

    bool valid_ = false;
    double horizonToView_[9] = {};
    double viewAzimuth_ = 0;
    double scaleX_ = 0;
    double scaleY_ = 0;
    int width_ = 0;
    int height_ = 0;
    // End of each part's pels in points_; parts not yet drawn are missing.
    std::vector<std::size_t> parts_;
    std::vector<IPoint> points_;
};

thread_local AltAzPels altAzPels;

} // namespace

void drawAltAzGrid(RenderContext& context)
{
    const Settings& settings = *context.settings;
    if (!settings.showAltAzGrid())
        return;
    context.hps->setColour(settings.colour(altAzSlot));
    context.hps->setMix(context.mix);
    if (!context.printing) {
        altAzPels.draw(context);
        return;
    }
    drawLines(context, altAzFrame);
    drawCircles(context, altAzFrame);
}

void drawEquatorialGrid(RenderContext& context)
{
    const Settings& settings = *context.settings;
    if (!settings.showCelestialGrid())
        return;
    context.hps->setColour(settings.colour(equatorialSlot));
    context.hps->setMix(context.mix);
    drawLines(context, equatorialFrame);
    drawCircles(context, equatorialFrame);
    context.hps->setColour(settings.colour(eclipticSlot));
    drawEcliptic(context);
}

} // namespace chartlayers
