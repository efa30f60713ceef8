// The layers of a frame in the chart's order: the screen frame, shared by the chart window and the frame
// benchmark, and the chart window's layer members, which the printed page calls in the same order.
#include "chart/chart_layers.hpp"
#include "chart/chart_window.hpp"

namespace chartlayers {

void drawScreenLayers(RenderContext& context, const StarDatabase& database, SymbolBitmaps bitmaps,
                      int background)
{
    clearAndDrawHorizon(context, background);
    drawDeepSky(context, database, bitmaps);
    drawStars(context, database, bitmaps);
    drawConstellations(context, database);
    drawAltAzGrid(context);
    drawEquatorialGrid(context);
    drawSolarSystem(context);
}

} // namespace chartlayers

void ChartWindow::drawHorizon(RenderContext& context)
{
    chartlayers::drawHorizon(context);
}

void ChartWindow::drawDeepSky(RenderContext& context)
{
    chartlayers::drawDeepSky(context, *starDatabase(), starBitmaps());
}

void ChartWindow::drawStars(RenderContext& context)
{
    chartlayers::drawStars(context, *starDatabase(), starBitmaps());
}

void ChartWindow::drawConstellations(RenderContext& context)
{
    chartlayers::drawConstellations(context, *starDatabase());
}

void ChartWindow::drawAltAzGrid(RenderContext& context)
{
    chartlayers::drawAltAzGrid(context);
}

void ChartWindow::drawEquatorialGrid(RenderContext& context)
{
    chartlayers::drawEquatorialGrid(context);
}

void ChartWindow::drawSolarSystem(RenderContext& context)
{
    chartlayers::drawSolarSystem(context);
}
