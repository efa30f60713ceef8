// The ground below the horizon (on paper also the rest of the 90-degree circle) and the compass labels.
#include "chart/chart_layers.hpp"
#include "platform/iresource.hpp"
#include "resources/resource_ids.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace chartlayers {
namespace {

using detail::coordinate;
using detail::degreesToRadians;

constexpr unsigned long compassLabelsId = resources::string_id::compassLabels;
constexpr std::array<int, 8> compassAzimuths = {0, 45, 90, 135, 180, 225, 270, 315};
using CompassLabels = std::array<IString, 8>;

// The labels for the eight azimuths from the colon-separated string; a label the string does not supply
// stays empty.
CompassLabels makeCompassLabels()
{
    const IString text = IResourceLibrary().loadString(compassLabelsId);
    CompassLabels labels;
    std::size_t next = 0;
    for (IString& label : labels) {
        const std::size_t begin = text.find_first_not_of(':', next);
        if (begin == IString::npos)
            break;
        const std::size_t end = text.find(':', begin);
        label = text.substr(begin, end == IString::npos ? IString::npos : end - begin);
        next = end;
        if (end == IString::npos)
            break;
    }
    return labels;
}

// Made once for the run; the paint and print threads may both come here first.
const CompassLabels& compassLabels()
{
    static const CompassLabels labels = makeCompassLabels();
    return labels;
}

// The 90-degree circle: an ellipse around the window centre.
struct RightAngleCircle {
    double cx;
    double cy;
    double rx;
    double ry;

    explicit RightAngleCircle(const RenderContext& context)
        : cx(context.width * 0.5), cy(context.height * 0.5), rx(detail::pi * context.scaleX * 0.5),
          ry(detail::pi * context.scaleY * 0.5)
    {
    }

    // The point at `degrees` clockwise from the top (`upper`) or counter-clockwise from the bottom.
    IPoint at(int degrees, bool upper) const
    {
        const double k = degreesToRadians(degrees);
        const double dy = std::cos(k) * ry;
        return {coordinate(cx + std::sin(k) * rx), coordinate(upper ? cy + dy : cy - dy)};
    }
};

IPoint horizonPoint(RenderContext& context, double azimuthDegrees)
{
    int x = 0;
    int y = 0;
    // The point is written whatever the result; the ground and the labels use it even beyond the view.
    chart::projectHorizontal(context, degreesToRadians(azimuthDegrees), 0.0, x, y);
    return {x, y};
}

// The ground's boundary: the half of the horizon within 90 degrees of the view azimuth from its left end to
// its right end, then the lower half of the circle round to the left end.
using GroundBoundary = std::array<IPoint, 91 + 90>;

GroundBoundary groundBoundary(RenderContext& context, const RightAngleCircle& circle, double azimuth)
{
    GroundBoundary points;
    std::size_t n = 0;
    const int first = static_cast<int>(azimuth - 90);
    for (int a = first; a <= first + 180; a += 2)
        points[n++] = horizonPoint(context, a);
    for (int k = 88; k >= -90; k -= 2)
        points[n++] = circle.at(k, false);
    return points;
}

void drawGround(RenderContext& context, const RightAngleCircle& circle, double azimuth)
{
    IPresentationSpace& space = *context.hps;
    const GroundBoundary points = groundBoundary(context, circle, azimuth);
    space.beginArea(BA_BOUNDARY);
    space.move(points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        space.line(points[i]);
    space.endArea();
}

void drawCompassLabels(RenderContext& context, double altitude, double azimuth)
{
    IPresentationSpace& space = *context.hps;
    const CompassLabels& labels = compassLabels();
    const double latitude = context.settings->latitude();
    const double sa = std::sin(degreesToRadians(std::abs(static_cast<int>(altitude))));
    const bool straightUpOrDown = altitude == 90 || altitude == -90;

    for (int k = 0; k < 8; ++k) {
        const int labelAzimuth = compassAzimuths[k];
        int d = static_cast<int>(labelAzimuth - azimuth);
        while (d >= 180)
            d -= 360;
        while (d < -180)
            d += 360;
        // Labels behind the viewer are left out, unless every direction is at the edge.
        if (!straightUpOrDown && std::abs(d) > 90)
            continue;

        const IPoint point = horizonPoint(context, labelAzimuth);
        // At a pole every horizon direction is south (north pole) or north (south pole).
        const int j = latitude == 90 ? 4 : latitude == -90 ? 0 : k;
        const IString& text = labels[j];
        const ITextBox box = space.queryTextBox(text);
        const int w = box.topRight.x - box.topLeft.x;
        const int h = box.topLeft.y - box.bottomLeft.y;

        // Labels toward the edge of the circle move inward so that they stay within it.
        const double theta = degreesToRadians(labelAzimuth - azimuth);
        int x = coordinate(point.x - (std::sin(theta) + 1) * w * 0.5);
        if (altitude < 0)
            x = coordinate(x + w * sa * std::sin(theta));
        const int g = coordinate((1 - std::cos(theta)) * 0.25 * h);
        const int y = coordinate(point.y - g * sa);
        space.charStringAt({x, y}, text);
    }
}

// The horizon layer; on screen, `clear` is the window's clear in its colour when the layer is to make it.
void horizonLayer(RenderContext& context, std::optional<int> clear)
{
    compassLabels();
    IPresentationSpace& space = *context.hps;
    const IRectangle window(0, 0, context.width, context.height);
    auto clearNow = [&] {
        if (clear)
            space.fillRect(window, *clear);
        clear.reset();
    };
    const Settings& settings = *context.settings;
    if (!settings.showHorizon() || !context.keepDrawing()) {
        clearNow();
        return;
    }

    const int horizonColour = settings.colour(Settings::slotHorizon);
    const double altitude = settings.altitude();
    const double azimuth = settings.azimuth();
    const RightAngleCircle circle(context);
    // Looking straight up on screen, the ground lies wholly outside the chart.
    const bool ground = context.printing || altitude != 90;
    if (clear && ground && context.keepDrawing()) {
        // The clear and the ground together, so that the space can write the rows under the ground once.
        const GroundBoundary points = groundBoundary(context, circle, azimuth);
        space.fillRectThenArea(window, *clear,
                               {horizonColour, FM_OVERPAINT, PATSYM_DENSE6, BA_BOUNDARY, points});
    } else {
        clearNow();
        space.setColour(horizonColour);
        space.setMix(FM_OVERPAINT);
        space.setPattern(PATSYM_DENSE6);
        if (context.keepDrawing() && ground)
            drawGround(context, circle, azimuth);
    }

    // On paper the circle is completed from its left end, where the ground ended.
    if (context.printing && context.keepDrawing() && altitude != -90) {
        if (altitude != 90)
            space.setColour(CLR_PALEGRAY);
        for (int k = -88; k <= 90; k += 2)
            space.line(circle.at(k, true));
    }

    if (context.keepDrawing()) {
        space.setColour(context.printing ? CLR_BLACK : horizonColour);
        drawCompassLabels(context, altitude, azimuth);
    }
}

} // namespace

void drawHorizon(RenderContext& context)
{
    horizonLayer(context, std::nullopt);
}

void clearAndDrawHorizon(RenderContext& context, int background)
{
    horizonLayer(context, background);
}

} // namespace chartlayers
