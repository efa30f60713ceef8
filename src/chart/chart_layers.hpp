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
// A screen frame's clear of the whole drawing area in colour `background`, then the horizon layer. The ground
// goes to the presentation space together with the clear, so that the rows under it are written once.
void clearAndDrawHorizon(RenderContext& context, int background);
void drawAltAzGrid(RenderContext& context);
void drawEquatorialGrid(RenderContext& context);
void drawDeepSky(RenderContext& context, const StarDatabase& database, SymbolBitmaps bitmaps);
void drawStars(RenderContext& context, const StarDatabase& database, SymbolBitmaps bitmaps);
void drawConstellations(RenderContext& context, const StarDatabase& database);
void drawSolarSystem(RenderContext& context);

// A whole screen frame once the matrices are built: the clear in colour `background`, then every layer in
// the chart's order (horizon, deep sky, stars, constellations, altitude-azimuth grid, equatorial grid, solar
// system).
void drawScreenLayers(RenderContext& context, const StarDatabase& database, SymbolBitmaps bitmaps,
                      int background);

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
