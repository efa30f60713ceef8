#pragma once
// The seven drawing layers of the chart as functions of their inputs, so that a frame (screen or paper) can
// be drawn without a chart window. The ChartWindow members of the same names call these with the window's
// star database and symbol bitmaps.
#include "chart/projection.hpp"
#include "chart/render_context.hpp"
#include "platform/ibitmap.hpp"
#include "platform/ipresentation_space.hpp"
#include "settings/settings.hpp"

#include <span>

class StarDatabase;

namespace chartlayers {

// The symbol bitmaps 133 to 140 in that order: seven star size classes, then the deep-sky symbol.
using SymbolBitmaps = std::span<const IBitmap, 8>;

void drawHorizon(RenderContext& context);
void drawAltAzGrid(RenderContext& context);
void drawEquatorialGrid(RenderContext& context);
void drawDeepSky(RenderContext& context, const StarDatabase& database, SymbolBitmaps bitmaps);
void drawStars(RenderContext& context, const StarDatabase& database, SymbolBitmaps bitmaps);
void drawConstellations(RenderContext& context, const StarDatabase& database);
void drawSolarSystem(RenderContext& context);

namespace detail {

using chart::pi;

inline double degreesToRadians(double degrees)
{
    return degrees * pi / 180;
}

// Drawing coordinates truncate toward zero.
inline int coordinate(double value)
{
    return static_cast<int>(value);
}

} // namespace detail
} // namespace chartlayers
