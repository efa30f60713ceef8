// The layers of a screen frame, in the chart's order, shared by the chart window and the frame benchmark.
#include "chart/chart_layers.hpp"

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
