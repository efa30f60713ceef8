// Stars sized by magnitude, and star names.
#include "astronomy/star_database.hpp"
#include "chart/chart_layers.hpp"

#include <algorithm>
#include <cstdint>

namespace chartlayers {
namespace {

using detail::coordinate;

// The sections are walked with 16-bit counters.
constexpr int maxWalk = 65535;
constexpr int smallestStarSize = 1;
constexpr int largestStarSize = 7;
// Magnitudes (times 100) are counted from -1.50, so the limit must lie above it.
constexpr int lowestLimit = -149;

// The star limits of the settings, brought into the range the arithmetic needs: a damaged profile can hold
// sizes outside 1..7, a dimmest size above the brightest, or a limit at or below -1.50, which would divide
// by zero or index past the bitmaps.
struct StarLimits {
    int limit;     // L, magnitude times 100
    int brightest; // B
    int dimmest;   // D, never above B
};

StarLimits starLimits(const Settings& settings)
{
    StarLimits limits;
    limits.limit = std::max(settings.limitingMagnitude(), lowestLimit);
    limits.brightest = std::clamp(settings.brightestStarSize(), smallestStarSize, largestStarSize);
    limits.dimmest = std::clamp(settings.dimmestStarSize(), smallestStarSize, limits.brightest);
    return limits;
}

// Screen: which of the seven star bitmaps a magnitude takes. The magnitudes from the limit up to -1.50 fall
// into B - D + 1 bands of equal width, the faintest of size D.
class ScreenSizes {
  public:
    explicit ScreenSizes(const StarLimits& limits)
    {
        // 64 bits: a limit near the int range must not overflow the band sums.
        step_ = (std::int64_t{limits.limit} + 150) / (limits.brightest - limits.dimmest + 1);
        top_ = limits.limit + (limits.dimmest - 1) * step_;
    }

    // 0 for bitmap 133 .. 6 for bitmap 139.
    int sizeClass(int magnitude) const
    {
        for (int k = 1; k <= 6; ++k) {
            if (magnitude > top_ - k * step_)
                return k - 1;
        }
        return 6;
    }

  private:
    std::int64_t step_;
    std::int64_t top_;
};

// Paper: the size runs linearly from B at magnitude -1.50 to D at the limit.
class PaperSizes {
  public:
    explicit PaperSizes(const StarLimits& limits)
    {
        slope_ = static_cast<double>(limits.dimmest - limits.brightest) / (limits.limit + 150.0);
        intercept_ = limits.brightest + 150 * slope_;
    }

    double size(int magnitude) const { return intercept_ + magnitude * slope_; }
    // The filled circle's multiplier (16.16: the radius in 0.001 inch).
    long multiplier(int magnitude) const { return static_cast<long>(size(magnitude) * 400000.0); }

  private:
    double slope_;
    double intercept_;
};

void drawStarNames(RenderContext& context, const StarDatabase& database, const StarLimits& limits,
                   const PaperSizes& paperSizes)
{
    IPresentationSpace& space = *context.hps;
    const Settings& settings = *context.settings;
    space.setColour(settings.colour(Settings::slotStarNames));
    space.setMix(context.mix);

    int halfBlank = 0;
    if (context.printing) {
        const ITextBox blank = space.queryTextBox(" ");
        halfBlank = (blank.topRight.x - blank.topLeft.x) / 2;
    }

    const int count = std::min(database.nameCount(), maxWalk);
    const StarRecord* stars = database.stars();
    const UnitVector* vectors = database.starVectors();
    for (int i = 0; i < count && context.keepDrawing(); ++i) {
        const int index = database.namedStarIndex(i);
        if (index < 0)
            continue;
        const StarRecord* star = stars + index;
        if (star->magnitude > limits.limit)
            continue;
        int x = 0;
        int y = 0;
        if (!chart::projectInside(context, vectors[index].v, x, y))
            continue;
        const int offset =
            context.printing ? coordinate(paperSizes.size(star->magnitude) * 6.1 + halfBlank) : 5;
        const IString name = database.starName(i);
        const ITextBox box = space.queryTextBox(name);
        const int height = box.topLeft.y - box.bottomLeft.y;
        space.charStringAt({x + offset, y - height / 4}, name);
    }
}

} // namespace

void drawStars(RenderContext& context, const StarDatabase& database, SymbolBitmaps bitmaps)
{
    IPresentationSpace& space = *context.hps;
    const Settings& settings = *context.settings;
    // On screen the symbols carry their own colours; on paper the circles take this one.
    space.setColour(settings.colour(Settings::slotStars));
    space.setMix(FM_OVERPAINT);

    const StarLimits limits = starLimits(settings);
    const ScreenSizes screenSizes(limits);
    const PaperSizes paperSizes(limits);
    space.setPattern(PATSYM_SOLID);

    const StarRecord* stars = database.stars();
    const UnitVector* vectors = database.starVectors();
    const int count = std::min(database.starCount(), maxWalk);
    for (int i = 0; i < count && context.keepDrawing(); ++i) {
        const StarRecord& star = stars[i];
        // Brightest first: every later star is fainter still.
        if (star.magnitude > limits.limit)
            break;
        int x = 0;
        int y = 0;
        if (!chart::projectInside(context, vectors[i].v, x, y))
            continue;
        if (context.printing) {
            space.move({x, y});
            space.fullArc(DRO_OUTLINEFILL, paperSizes.multiplier(star.magnitude));
        } else {
            space.bitBlt(bitmaps[screenSizes.sizeClass(star.magnitude)], {x - 2, y - 2}, ROP_SRCPAINT);
        }
    }

    if (settings.showStarNames())
        drawStarNames(context, database, limits, paperSizes);
}

} // namespace chartlayers
