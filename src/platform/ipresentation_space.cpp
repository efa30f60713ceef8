/*
 * Keeps the graphics state common to the kinds of presentation space and builds compound drawing
 * from their virtual primitives. The setters store what passes their check and silently drop the
 * rest, so the stored attributes stay valid for the drawing code.
 */
#include "platform/ipresentation_space.hpp"

#include <algorithm>

namespace platform {

std::uint32_t colourRgb(int index)
{
    // The classic 16-colour display, in the order of the logical colour table.
    static constexpr std::uint32_t table[16] = {
        0xFFFFFF, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0x000000,
        0x808080, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xCCCCCC,
    };
    // Index 16 gives black here, whereas setColour(16) keeps the previous colour.
    if (index < 0 || index > 15)
        return 0;
    return table[index];
}

} // namespace platform

namespace {

bool isColourIndex(int index)
{
    return index >= 0 && index <= 15;
}

} // namespace

IPresentationSpace::~IPresentationSpace() = default;

void IPresentationSpace::fillRectThenArea(const IRectangle& rectangle, int index, const IAreaDrawing& area)
{
    fillRect(rectangle, index);
    drawAreaCalls(area);
}

void IPresentationSpace::setPels(std::span<const IPoint> points)
{
    // Order and repeats matter: under FM_XOR a point given twice ends up unchanged.
    for (const IPoint point : points)
        setPel(point);
}

void IPresentationSpace::drawAreaCalls(const IAreaDrawing& area)
{
    // These setters overwrite the space's own attributes, which are not restored afterwards. An
    // invalid value in the area leaves the earlier attribute in force.
    setColour(area.colour);
    setMix(area.mix);
    setPattern(area.pattern);
    beginArea(area.flags);
    if (!area.points.empty()) {
        move(area.points.front());
        // Starts at 1 because the first point was the move. Three points give one move and two
        // lines; endArea closes the figure.
        for (std::size_t i = 1; i < area.points.size(); ++i)
            line(area.points[i]);
    }
    endArea();
}

void IPresentationSpace::setColour(int index)
{
    if (isColourIndex(index))
        colour_ = index;
}

void IPresentationSpace::setMix(int mix)
{
    // Mixes are single values, not bits to combine: 3 is ignored.
    if (mix == FM_OR || mix == FM_OVERPAINT || mix == FM_XOR)
        mix_ = mix;
}

void IPresentationSpace::setBackgroundColour(int index)
{
    if (isColourIndex(index))
        backgroundColour_ = index;
}

void IPresentationSpace::setBackgroundMix(int mix)
{
    if (mix == BM_OVERPAINT || mix == BM_LEAVEALONE)
        backgroundMix_ = mix;
}

void IPresentationSpace::setPattern(int pattern)
{
    if (pattern == PATSYM_SOLID || pattern == PATSYM_DENSE6 || pattern == PATSYM_BLANK)
        pattern_ = pattern;
}

void IPresentationSpace::setLineType(int type)
{
    if (type == LINETYPE_SOLID || type == LINETYPE_DOT || type == LINETYPE_DOUBLEDOT)
        lineType_ = type;
}

void IPresentationSpace::setLineWidth(int width)
{
    if (width > 0)
        lineWidth_ = width;
}

void IPresentationSpace::setFont(const IFont& font)
{
    font_ = font;
}

void IPresentationSpace::setCharBox(ISize box)
{
    // Zero passes because 0 x 0 means no box; one negative side rejects both.
    if (box.width >= 0 && box.height >= 0)
        charBox_ = box;
}

void IPresentationSpace::move(IPoint point)
{
    position_ = point;
}

void IPresentationSpace::setDefaultViewTranslation(IPoint translation)
{
    translation_ = translation;
}

void IPresentationSpace::setViewingLimits(IPoint lowerLeft, IPoint upperRight)
{
    hasLimits_ = true;
    // Sorts each axis separately: (10, 2) and (4, 8) become (4, 2) and (10, 8).
    limitsLowerLeft_ = {std::min(lowerLeft.x, upperRight.x), std::min(lowerLeft.y, upperRight.y)};
    limitsUpperRight_ = {std::max(lowerLeft.x, upperRight.x), std::max(lowerLeft.y, upperRight.y)};
}
