// Constellation figures and names.
#include "astronomy/constellation_list.hpp"
#include "astronomy/star_database.hpp"
#include "chart/chart_layers.hpp"

namespace chartlayers {
namespace {

// Compared for equality, which works because -2.0 is exact in a double. The loader has made sure
// that the marker exists, so the walk needs no count.
constexpr double endOfFigures = -2.0;

// Walks the points like a pen plotter. Right ascensions 0.5, 0.6, -1, 1.2 give a move, a line, a
// lift and a new move, so no line joins the two figures.
void drawFigures(RenderContext& context, const StarDatabase& database)
{
    IPresentationSpace& space = *context.hps;
    bool penDown = false;
    for (const FigurePoint* point = database.figurePoints();
         point->rightAscension != endOfFigures && context.keepDrawing(); ++point) {
        // Any other negative right ascension separates two figures.
        if (point->rightAscension < 0) {
            penDown = false;
            continue;
        }
        int x = 0;
        int y = 0;
        // Points beyond the window's edge still join their neighbours; the space clips the lines.
        if (chart::project(context, point->rightAscension, point->declination, x, y) == -1) {
            // A point that cannot be projected breaks the figure; the next one that can starts
            // with a move, not with a line from a stale position.
            penDown = false;
            continue;
        }
        if (penDown)
            space.line({x, y});
        else
            space.move({x, y});
        penDown = true;
    }
}

void drawNames(RenderContext& context)
{
    IPresentationSpace& space = *context.hps;
    const bool fullNames = context.settings->fullConstellationNames();
    const ConstellationList constellations;
    for (int i = 0; i < constellations.count() && context.keepDrawing(); ++i) {
        double rightAscension = 0;
        double declination = 0;
        // An entry without a label position is skipped, not drawn at the zeros set above.
        if (!constellations.labelPosition(i, rightAscension, declination))
            continue;
        int x = 0;
        int y = 0;
        if (chart::project(context, rightAscension, declination, x, y) == -1)
            continue;
        const IString text = fullNames ? constellations.fullName(i) : constellations.abbreviation(i);
        const ITextBox box = space.queryTextBox(text);
        // The label is centred on its position: a box 40 wide and 16 high at (200, 100) puts the
        // text at (180, 92).
        const int width = box.topRight.x - box.topLeft.x;
        const int height = box.topLeft.y - box.bottomLeft.y;
        space.charStringAt({x - width / 2, y - height / 2}, text);
    }
}

} // namespace

void drawConstellations(RenderContext& context, const StarDatabase& database)
{
    const Settings& settings = *context.settings;
    IPresentationSpace& space = *context.hps;
    // Colour and mix are set once here, because both helpers draw with whatever the space
    // currently holds.
    space.setColour(settings.colour(Settings::slotConstellations));
    space.setMix(context.mix);
    if (settings.showConstellationLines())
        drawFigures(context, database);
    if (settings.showConstellationNames())
        drawNames(context);
}

} // namespace chartlayers
