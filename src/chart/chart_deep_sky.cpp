// Deep-sky objects and their names.
#include "astronomy/star_database.hpp"
#include "chart/chart_layers.hpp"

#include <algorithm>
#include <cstddef>

namespace chartlayers {
namespace {

constexpr int maxWalk = 65535; // the sections are walked with 16-bit counters
constexpr int deepSkyBitmap = 7;
// The multiplier is in 65536ths: 2800000 / 65536 = 42.72. The whole part, 42, gives the paper
// label offset below, 42 * 3 / 2 = 63.
constexpr long paperMultiplier = 2800000; // radius 42.72 thousandths of an inch
constexpr int screenLabelOffset = 8;
constexpr int paperLabelOffset = 63; // one and a half times the circle's whole radius

// The record's name without the blanks that pad it to eight characters.
IString trimmedName(const DeepSkyRecord& record)
{
    // The field has no terminator when read, so the length is passed on explicitly: "M31" and five
    // blanks give 3, eight blanks give 0 and an empty name.
    std::size_t length = sizeof record.name;
    while (length > 0 && record.name[length - 1] == ' ')
        --length;
    return IString(record.name, length);
}

} // namespace

void drawDeepSky(RenderContext& context, const StarDatabase& database, SymbolBitmaps bitmaps)
{
    const Settings& settings = *context.settings;
    if (!settings.showDeepSky() || !context.keepDrawing())
        return;
    IPresentationSpace& space = *context.hps;
    space.setColour(settings.colour(Settings::slotDeepSky));
    space.setMix(context.mix);
    space.setPattern(PATSYM_SOLID);

    const bool names = settings.showDeepSkyNames();
    const DeepSkyRecord* records = database.deepSkyObjects();
    // Vector i belongs to record i; using the ones made at load spares the sines and cosines in
    // each frame.
    const UnitVector* vectors = database.deepSkyVectors();
    const int count = std::min(database.deepSkyCount(), maxWalk);
    for (int i = 0; i < count && context.keepDrawing(); ++i) {
        const DeepSkyRecord& record = records[i];
        int x = 0;
        int y = 0;
        // Objects that fail this test get neither symbol nor label.
        if (!chart::projectInside(context, vectors[i].v, x, y))
            continue;
        int offset;
        if (context.printing) {
            space.move({x, y});
            space.fullArc(DRO_OUTLINEFILL, paperMultiplier);
            offset = paperLabelOffset;
        } else {
            // The corner is shifted by 4 on both axes from the projected point, and ROP_SRCPAINT
            // ORs the symbol into what is already drawn.
            space.bitBlt(bitmaps[deepSkyBitmap], {x - 4, y - 4}, ROP_SRCPAINT);
            offset = screenLabelOffset;
        }
        if (!names)
            continue;
        const IString name = trimmedName(record);
        // A name of blanks only leaves the symbol without a label.
        if (name.empty())
            continue;
        const ITextBox box = space.queryTextBox(name);
        const int height = box.topLeft.y - box.bottomLeft.y;
        // The text starts to the right of the symbol and a quarter of its height lower: a height
        // of 16 gives y - 4.
        space.charStringAt({x + offset, y - height / 4}, name);
    }
}

} // namespace chartlayers
