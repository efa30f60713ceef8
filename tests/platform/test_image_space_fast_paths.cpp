// The image space's cached text masks, and the pels of its lines and areas on the fast paths.
#include "platform/detail/text_mask_cache.hpp"
#include "platform/image_space.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Pels = std::vector<std::uint32_t>;

// A background that is not uniform, so that a wrong mix shows.
void stripes(IImageSpace& space)
{
    // The five colours repeat with the row number, so row 7 gets colours[2], CLR_DARKCYAN. One row
    // in five is black, the others give OR and XOR something to mix with.
    const int colours[] = {CLR_RED, CLR_PALEGRAY, CLR_DARKCYAN, CLR_YELLOW, CLR_BLACK};
    for (int y = 0; y < space.size().height; ++y)
        space.fillRect(IRectangle(0, y, space.size().width, y + 1), colours[y % 5]);
}

Pels snapshot(const IImageSpace& space)
{
    // Pels are stored row by row from y = 0, so pel (x, y) is at y * width + x: in an image 48
    // wide, (5, 1) is element 53. Comparing two snapshots therefore also compares their sizes,
    // provided both use this order.
    Pels pels;
    for (int y = 0; y < space.size().height; ++y)
        for (int x = 0; x < space.size().width; ++x)
            pels.push_back(space.pixel({x, y}));
    return pels;
}

std::string art(const IImageSpace& space)
{
    std::string text;
    // y grows upwards, so the top row is written first and the text reads like the image. A '?'
    // stands for a pel that is neither 0 nor full white, so a wrong mix cannot pass as either.
    for (int y = space.size().height - 1; y >= 0; --y) {
        for (int x = 0; x < space.size().width; ++x)
            text += space.pixel({x, y}) == 0 ? '.' : space.pixel({x, y}) == 0xFFFFFF ? 'W' : '?';
        text += '\n';
    }
    return text;
}

// One way to set up text. Every member except the name, which only labels failures, is applied by
// drawn() and may change the pels.
struct FontCase {
    const char* name;
    IFont font;
    ISize box;
    int resolution;
};

// Fonts that differ in one property each from the first.
const FontCase fonts[] = {
    {"10 points", IFont("DejaVu Sans", 10), {}, 3780},
    {"bold", IFont("DejaVu Sans", 10).setBold(), {}, 3780},
    {"italic", IFont("DejaVu Sans", 10).setItalic(), {}, 3780},
    {"12 points", IFont("DejaVu Sans", 12), {}, 3780},
    {"twice the resolution", IFont("DejaVu Sans", 10), {}, 7560},
    {"another face", IFont("DejaVu Serif", 10), {}, 3780},
    {"character box", IFont("DejaVu Sans"), {16, 16}, 3780},
    {"wide character box", IFont("DejaVu Sans"), {24, 16}, 3780},
};

struct Label {
    IPoint at;
    int colour;
    int mix;
    bool clipped; // viewing limits and a translation through the middle of the label
};

// `text` drawn once as `label` on a striped image, after its text box was queried as the layers do.
Pels drawn(const FontCase& font, const IString& text, const Label& label)
{
    // Each call makes its own image space, so between two calls only the shared mask cache can
    // carry anything over. The tests rely on this when they compare a drawing on an empty cache
    // with a later one.
    auto space = makeImageSpace(120, 40);
    stripes(*space);
    // The resolution is given for both axes while the size stays 1920 by 1080, so two cases that
    // differ in resolution differ in nothing else here.
    space->setDeviceCaps({1920, 1080, font.resolution, font.resolution});
    space->setFont(font.font);
    space->setCharBox(font.box);
    space->setColour(label.colour);
    space->setMix(label.mix);
    // Set only after the stripes are painted, so the background is complete and the limits cut the
    // label alone.
    if (label.clipped) {
        space->setDefaultViewTranslation({3, -2});
        space->setViewingLimits({10, 8}, {40, 21});
    }
    // The result is dropped on purpose. Measuring may leave an entry in the cache that has a width
    // but no pels, and the drawing that follows must still come out right.
    space->queryTextBox(text);
    space->charStringAt(label.at, text);
    return snapshot(*space);
}

// The mask depends on nothing but the two arguments, so a test can build it again and compare it
// with what the cache returns. Run 10, for example, is {1, 10, 2}. The bounds are computed last
// because they depend on the runs.
platform::TextMask maskOfWidth(int width, int runs)
{
    platform::TextMask mask;
    mask.width = width;
    mask.rasterised = true;
    for (int i = 0; i < runs; ++i)
        mask.runs.push_back({i % 9, i, 1 + i % 3});
    mask.computeBounds();
    return mask;
}

} // namespace

TEST(TextMasks, CachedLabelsHaveThePelsOfTheirFirstDrawingWhateverTheClipColourAndMix)
{
    // This is the cache shared by the whole process, so whatever earlier tests left in it must be
    // cleared before a drawing can count as a first one.
    platform::TextMaskCache& cache = platform::TextMaskCache::shared();
    const Label plain{{6, 14}, CLR_WHITE, FM_XOR, false};
    const Label clipped{{8, 12}, CLR_BLUE, FM_OR, true};
    for (const FontCase& font : {fonts[0], fonts[7]}) {
        for (const IString text : {"Sirius", "(Alpha CMa)", "M31 \x81\x94"}) {
            SCOPED_TRACE(std::string(font.name) + ": " + text);
            cache.clear();
            const Pels plainFirst = drawn(font, text, plain);
            // Cleared a second time so that the clipped drawing has to make the mask itself
            // instead of finding the one from the plain drawing.
            cache.clear();
            const Pels clippedFirst = drawn(font, text, clipped);
            // The clipped drawing made the mask: the plain one must not lose what was clipped away.
            EXPECT_EQ(drawn(font, text, plain), plainFirst);
            EXPECT_EQ(drawn(font, text, clipped), clippedFirst);
        }
    }
}

TEST(TextMasks, EveryFontHasMasksOfItsOwn)
{
    platform::TextMaskCache& cache = platform::TextMaskCache::shared();
    const Label label{{4, 12}, CLR_WHITE, FM_OVERPAINT, false};
    std::vector<Pels> first;
    for (const FontCase& font : fonts) {
        // Clearing before each font makes first[i] a reference that no other font's mask can have
        // influenced.
        cache.clear();
        first.push_back(drawn(font, "Vega", label));
    }
    // Now each font finds the masks of all the others in the cache.
    cache.clear();
    // The cache is not cleared inside this loop, so the masks gather: font 3 is drawn while those
    // of fonts 0 to 2 are present. A key that left out one font property would return a mask of
    // the wrong font.
    for (std::size_t i = 0; i < std::size(fonts); ++i) {
        SCOPED_TRACE(fonts[i].name);
        EXPECT_EQ(drawn(fonts[i], "Vega", label), first[i]);
        // If a font drew the same pels as the first, mixing up their masks would go unnoticed and
        // the comparison above would prove nothing.
        if (i > 0) {
            EXPECT_NE(first[i], first[0]);
        }
    }
}

TEST(TextMasks, TheCacheStaysWithinItsBudgetAndForgetsTheLeastRecentlyUsed)
{
    // The 200 labels below have 40 runs each, 8000 in all. That leaves about two bytes of budget
    // for a run of three numbers, so older entries have to go.
    platform::TextMaskCache cache(16 * 1024);
    cache.insert("f", "kept", maskOfWidth(1, 40));
    for (int i = 0; i < 200; ++i) {
        cache.insert("f", "label " + std::to_string(i), maskOfWidth(i, 40));
        // This lookup is also what keeps the entry alive: finding it marks it as recently used in
        // every round. Without it, "kept" would be the oldest entry and the first to be evicted.
        ASSERT_NE(cache.find("f", "kept"), nullptr) << i;
        EXPECT_LE(cache.byteSize(), cache.byteBudget());
    }
    // Never looked up after it was inserted, so it became the least recently used entry and was
    // dropped.
    EXPECT_EQ(cache.find("f", "label 0"), nullptr);
    const auto last = cache.find("f", "label 199");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->width, 199);
    EXPECT_EQ(last->runs, maskOfWidth(199, 40).runs);
    // The same text in another font is another mask.
    EXPECT_EQ(cache.find("g", "label 199"), nullptr);

    // A mask too large for its share is drawn but not kept, so it cannot flush the others.
    const std::size_t before = cache.size();
    // insert() returns the mask even when the cache does not keep it, so the caller can still
    // draw. The unchanged size shows that no other entry was evicted to make room.
    const auto huge = cache.insert("f", "huge", maskOfWidth(7, 5000));
    EXPECT_EQ(huge->runs.size(), 5000u);
    EXPECT_EQ(cache.find("f", "huge"), nullptr);
    EXPECT_EQ(cache.size(), before);

    // A measured width is completed by the pels, never the other way round.
    platform::TextMask measured;
    // Only the width is set, so this entry is one that has been measured but not rasterised, and
    // it has no runs.
    measured.width = 5;
    cache.insert("f", "measured", measured);
    EXPECT_FALSE(cache.find("f", "measured")->rasterised);
    cache.insert("f", "measured", maskOfWidth(5, 3));
    EXPECT_TRUE(cache.find("f", "measured")->rasterised);
    // Inserting the measured entry over the complete one must not replace it, or the pels would
    // have to be made again.
    cache.insert("f", "measured", measured);
    EXPECT_TRUE(cache.find("f", "measured")->rasterised);
}

TEST(TextMasks, ThreadsShareTheCacheSafely)
{
    // Two threads find, insert and evict in one small cache; every mask found is the one made for its key.
    platform::TextMaskCache small(8 * 1024);
    std::atomic<int> wrong{0};
    // The seed alone decides the sequence of keys, so both threads run a repeatable but different
    // order. The unsigned arithmetic wraps by definition, and the low 8 bits are shifted out
    // because they repeat after short periods in such a generator.
    auto churn = [&](int seed) {
        std::uint32_t state = static_cast<std::uint32_t>(seed);
        for (int i = 0; i < 20000; ++i) {
            state = state * 1664525u + 1013904223u;
            const int key = static_cast<int>((state >> 8) % 300);
            const std::string text = "star " + std::to_string(key);
            // Finding and inserting are two separate calls, so both threads may miss the same key
            // and both insert it. That does no harm, since the masks are equal.
            auto mask = small.find("f", text);
            if (!mask)
                mask = small.insert("f", text, maskOfWidth(key, key % 20));
            // The key can be read back from the mask: key 45 has width 45 and 5 runs, key 40 has
            // none. The other thread may have evicted the entry by now, so the returned pointer
            // must keep the mask alive.
            if (mask->width != key || mask->runs.size() != static_cast<std::size_t>(key % 20))
                ++wrong;
        }
    };
    std::thread a(churn, 1), b(churn, 2);
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_LE(small.byteSize(), small.byteBudget());

    // Two image spaces on two threads draw the same labels at once, as the paint and print threads may.
    const FontCase& font = fonts[0];
    const Label label{{5, 15}, CLR_YELLOW, FM_XOR, false};
    const IString names[] = {"Sirius", "Canopus", "Arcturus", "Vega", "Capella", "Rigel", "Procyon"};
    std::vector<Pels> expected;
    for (const IString& name : names)
        expected.push_back(drawn(font, name, label));
    // The expected pels were made on one thread. Clearing now makes both threads start without
    // masks, so they compete to create the same ones in the first round and mostly find them in
    // later rounds.
    platform::TextMaskCache::shared().clear();
    std::atomic<int> different{0};
    // Each drawing has its own image space, and the expected pels are only read, so the mask cache
    // is what the two threads contend for. Mismatches are counted atomically and checked after
    // both have joined.
    auto paint = [&] {
        for (int round = 0; round < 5; ++round) {
            for (std::size_t i = 0; i < std::size(names); ++i) {
                if (drawn(font, names[i], label) != expected[i])
                    ++different;
            }
        }
    };
    std::thread c(paint), d(paint);
    c.join();
    d.join();
    EXPECT_EQ(different.load(), 0);
}

TEST(ImageSpaceLines, EveryPelLiesAtTheRoundedPositionAlsoWhereTheLineIsClipped)
{
    // Step i along the longer axis has the shorter coordinate a + round-half-up(i * d / n).
    struct Case {
        IPoint a;
        IPoint b;
    };
    // The image is 40 by 30. Several lines start and end far outside it, which tempts a clipper to
    // restart at the edge with a rounded position. One line is a single pel, and directions and
    // steepness vary.
    const Case cases[] = {
        {{0, 0}, {39, 7}},
        {{39, 29}, {0, 0}},
        {{3, 28}, {36, 1}},
        {{20, -400}, {27, 433}},
        {{-90000, 11}, {90000, 19}},
        {{-5000, -3000}, {5000, 3000}},
        {{70, 2}, {-60, 27}},
        {{5, 5}, {5, 5}},
        {{-1000, 2000}, {1000, -2000}},
    };
    // Both corners belong to the viewing limits, so the first pair is the whole image. The single
    // pel at (5, 5) lies outside the second pair, where nothing may be lit.
    const std::pair<IPoint, IPoint> clips[] = {{{0, 0}, {39, 29}}, {{7, 4}, {31, 22}}};
    for (const Case& c : cases) {
        for (const auto& [lo, hi] : clips) {
            SCOPED_TRACE(std::to_string(c.a.x) + "," + std::to_string(c.a.y) + " to " +
                         std::to_string(c.b.x) + "," + std::to_string(c.b.y) + " clipped at " +
                         std::to_string(lo.x));
            auto space = makeImageSpace(40, 30);
            space->setColour(CLR_WHITE);
            space->setViewingLimits(lo, hi);
            space->move(c.a);
            space->line(c.b);

            const long long dx = c.b.x - c.a.x, dy = c.b.y - c.a.y;
            const bool xMajor = std::llabs(dx) >= std::llabs(dy);
            const long long n = std::max(std::llabs(dx), std::llabs(dy));
            const long long d = xMajor ? std::llabs(dy) : std::llabs(dx);
            const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
            const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
            std::set<std::pair<int, int>> expected;
            // The reference walks the whole unclipped line, 180001 steps for the longest, and
            // discards what lies outside. Clipping therefore cannot influence its rounding.
            for (long long i = 0; i <= n; ++i) {
                // Integer form of rounding i * d / n half up. For (0, 0) to (39, 7), step 2 gives
                // (28 + 39) / 78 = 0 and step 3 gives (42 + 39) / 78 = 1, so the line passes (2,
                // 0) and (3, 1). The sign is applied afterwards, so halves round away from the
                // start. A single pel has n = 0 and must not divide.
                const long long minor = n == 0 ? 0 : (2 * i * d + n) / (2 * n);
                const int major = static_cast<int>((xMajor ? c.a.x : c.a.y) + majorSign * i);
                const int other = static_cast<int>((xMajor ? c.a.y : c.a.x) + minorSign * minor);
                const int x = xMajor ? major : other, y = xMajor ? other : major;
                if (x >= lo.x && x <= hi.x && y >= lo.y && y <= hi.y)
                    expected.insert({x, y});
            }
            std::set<std::pair<int, int>> lit;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 40; ++x)
                    if (space->pixel({x, y}) != 0)
                        lit.insert({x, y});
            EXPECT_EQ(lit, expected);
        }
    }
}

TEST(ImageSpaceAreas, TheBoundaryIsDrawnOverTheFillOnceAndOverlapsCancel)
{
    // XOR shows a pel drawn twice as a gap. Two overlapping rectangles: where they overlap is outside by the
    // even-odd rule, every edge is solid boundary, the viewing limits cut the second one at x = 13.
    auto space = makeImageSpace(16, 12);
    space->setColour(CLR_WHITE);
    space->setMix(FM_XOR);
    space->setPattern(PATSYM_DENSE6);
    space->setViewingLimits({0, 0}, {13, 11});
    space->beginArea(BA_BOUNDARY);
    space->move({1, 1});
    space->line({9, 1});
    space->line({9, 7});
    space->line({1, 7});
    // A second move inside the area starts another figure. The first was never led back to (1, 1),
    // so its left edge at x = 1 comes from the area closing it.
    space->move({5, 4});
    space->line({15, 4});
    space->line({15, 10});
    space->line({5, 10});
    space->endArea();
    // The first string is row 11, the last row 0. The inside of the overlap, x 6 to 8 and y 5 to
    // 6, stays empty. At (5, 7) and (9, 4) the edges of the two rectangles cross, and the pel is
    // still lit because it is drawn once.
    EXPECT_EQ(art(*space), "................\n"
                           ".....WWWWWWWWW..\n"
                           ".....WW...W.....\n"
                           ".....W..W...W...\n"
                           ".WWWWWWWWWW.....\n"
                           ".W..WW...W..W...\n"
                           ".WW..W...WW.....\n"
                           ".W..WWWWWWWWWW..\n"
                           ".WW...W..W......\n"
                           ".W..W...WW......\n"
                           ".WWWWWWWWW......\n"
                           "................\n");
}

// An area as the ground of a chart frame is drawn: a fan of points along a curve, closed below.
std::vector<IPoint> fan(int shift)
{
    // The 13 curve points run from x = -6 to 54, and the last two lie below the image, so a figure
    // on the 48 by 30 image crosses its left, right and lower edges. Point 6 dips by 9: with no
    // shift it is (24, 7). The figure is left open for the area to close.
    std::vector<IPoint> points;
    for (int i = 0; i <= 12; ++i)
        points.push_back({-6 + 5 * i, 14 + shift + ((i * 7) % 5) - (i == 6 ? 9 : 0)});
    points.push_back({60, -8});
    points.push_back({-6, -8});
    return points;
}

// One clear followed by one area, run both ways. The index goes to the clear unchanged, including
// the -1 of the case without a colour.
struct ClearAndArea {
    const char* name;
    IRectangle rectangle;
    int index;
    IAreaDrawing area;
    bool limits; // viewing limits through the middle of the image
    bool overpaintBackground = false;
};

// The reference for the combined call, made of ordinary calls: the clear comes first so that the
// area mixes with the cleared pels. It leaves colour, mix and pattern set, which the test compares
// in part.
void drawSeparately(IImageSpace& space, const ClearAndArea& c)
{
    space.fillRect(c.rectangle, c.index);
    space.setColour(c.area.colour);
    space.setMix(c.area.mix);
    space.setPattern(c.area.pattern);
    space.beginArea(c.area.flags);
    // An empty vector has no front(), so without points the area is begun and ended with nothing
    // in between.
    if (!c.area.points.empty()) {
        space.move(c.area.points.front());
        for (std::size_t i = 1; i < c.area.points.size(); ++i)
            space.line(c.area.points[i]);
    }
    space.endArea();
}

TEST(ImageSpaceAreas, AClearWrittenWithTheAreaGivesThePelsOfTheClearAndThenTheArea)
{
    const std::vector<IPoint> ground = fan(0);
    const std::vector<IPoint> higher = fan(6);
    const std::vector<IPoint> outside = {{100, 100}, {120, 100}, {110, 130}};
    const IRectangle whole(0, 0, 48, 30);
    // The order matters: the first four cases share one figure, so anything kept from the previous
    // area meets new colours, limits or flags. "higher ground" then has as many points at other
    // heights, so reuse judged by the count alone would show.
    const ClearAndArea cases[] = {
        {"ground", whole, CLR_BLACK, {CLR_CYAN, FM_OVERPAINT, PATSYM_DENSE6, BA_BOUNDARY, ground}, false},
        // The same figure again in other colours: the spans kept from the last area serve it.
        {"same ground, other colours",
         whole,
         CLR_DARKBLUE,
         {CLR_YELLOW, FM_OR, PATSYM_SOLID, BA_BOUNDARY, ground},
         false},
        {"same ground, clipped",
         whole,
         CLR_BLACK,
         {CLR_CYAN, FM_OVERPAINT, PATSYM_DENSE6, BA_BOUNDARY, ground},
         true},
        {"same ground, no boundary", whole, CLR_BLACK, {CLR_CYAN, FM_XOR, PATSYM_DENSE6, 0, ground}, false},
        {"higher ground",
         whole,
         CLR_BLACK,
         {CLR_CYAN, FM_OVERPAINT, PATSYM_DENSE6, BA_BOUNDARY, higher},
         false},
        {"clear of part of the rows and columns",
         IRectangle(5, 3, 40, 20),
         CLR_RED,
         {CLR_CYAN, FM_XOR, PATSYM_DENSE6, BA_BOUNDARY, higher},
         false},
        {"area beyond the image",
         whole,
         CLR_BLACK,
         {CLR_CYAN, FM_OVERPAINT, PATSYM_DENSE6, BA_BOUNDARY, outside},
         false},
        {"no points", whole, CLR_PINK, {CLR_CYAN, FM_OVERPAINT, PATSYM_DENSE6, BA_BOUNDARY, {}}, false},
        {"no colour to clear with", whole, -1, {CLR_CYAN, FM_OR, PATSYM_DENSE6, BA_BOUNDARY, ground}, false},
        {"pattern's background overpainted",
         IRectangle(5, 3, 40, 20),
         CLR_BLACK,
         {CLR_CYAN, FM_XOR, PATSYM_DENSE6, BA_BOUNDARY, ground},
         true,
         true},
    };
    for (const ClearAndArea& c : cases) {
        SCOPED_TRACE(c.name);
        auto together = makeImageSpace(48, 30);
        auto separately = makeImageSpace(48, 30);
        // Both images get the same background and limits, and the stripes come before the limits
        // so that they cover everything. Pels that the clear or area should leave alone then show
        // any stray write.
        for (IImageSpace* space : {together.get(), separately.get()}) {
            stripes(*space);
            if (c.limits)
                space->setViewingLimits({7, 4}, {40, 22});
            if (c.overpaintBackground) {
                space->setBackgroundColour(CLR_DARKRED);
                space->setBackgroundMix(BM_OVERPAINT);
            }
        }
        together->fillRectThenArea(c.rectangle, c.index, c.area);
        drawSeparately(*separately, c);
        EXPECT_EQ(snapshot(*together), snapshot(*separately));
        // The combined call must also leave the same drawing state behind, or later drawing in
        // that space would differ.
        EXPECT_EQ(together->colour(), separately->colour());
        EXPECT_EQ(together->pattern(), separately->pattern());
    }
}

TEST(ImageSpacePels, PelsSetTogetherAreThePelsSetOneByOne)
{
    std::vector<IPoint> points;
    // x runs from -10 to 59 and y from -10 to 39, so points miss the image on every side. The
    // pairs repeat after 350 steps, so the last 50 points equal the first 50. Under XOR these
    // cancel, and skipping duplicates would show.
    for (int i = 0; i < 400; ++i)
        points.push_back({(i * 37) % 70 - 10, (i * 53) % 50 - 10});
    // Far outside, but each coordinate still fits an int. A row offset such as y * 48 computed in
    // int would overflow, so the point has to be rejected before that.
    points.push_back({1 << 30, -(1 << 30)});
    struct Case {
        const char* name;
        int mix;
        bool limits;
        IPoint translation;
    };
    const Case cases[] = {
        {"or", FM_OR, false, {0, 0}},
        {"xor, pels set twice", FM_XOR, false, {0, 0}},
        {"overpaint within limits and moved", FM_OVERPAINT, true, {3, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto together = makeImageSpace(48, 30);
        auto oneByOne = makeImageSpace(48, 30);
        // Translation and limits are set after the stripes, so both backgrounds are whole and only
        // the pels are moved and cut.
        for (IImageSpace* space : {together.get(), oneByOne.get()}) {
            stripes(*space);
            space->setColour(CLR_GREEN);
            space->setMix(c.mix);
            space->setDefaultViewTranslation(c.translation);
            if (c.limits)
                space->setViewingLimits({5, 4}, {40, 22});
        }
        together->setPels(points);
        for (const IPoint point : points)
            oneByOne->setPel(point);
        EXPECT_EQ(snapshot(*together), snapshot(*oneByOne));
    }
}
