// Pixel-exact drawing of the image presentation space.
#include "platform/image_space.hpp"
#include "platform/qt/image_presentation_space.hpp"
#include "test_support.hpp"

#include <QImage>
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// Draws small figures into images and compares the pels with pictures written as text, or with a
// snapshot taken before. A test makes a space, sets colour, mix, pattern or limits, and draws;
// art() then turns the pels into letters, top row first, while the space itself counts y upward
// from the bottom. A new space is black, so changedPels() against black shows where a figure in
// another colour went. Attributes and the current position stay in the space between calls, so the
// order of move(), line() and the setters matters.
constexpr std::uint32_t black = 0x000000, white = 0xFFFFFF, red = 0xFF0000, pale = 0xCCCCCC;

char code(std::uint32_t rgb)
{
    // Colours without a letter come out as a question mark, as does the 0xFF8080 that the blit
    // test expects.
    switch (rgb) {
    case 0x000000:
        return '.';
    case 0xFFFFFF:
        return 'W';
    case 0xFF0000:
        return 'R';
    case 0x0000FF:
        return 'B';
    case 0x00FF00:
        return 'G';
    case 0x808080:
        return 'g';
    case 0xCCCCCC:
        return 'p';
    default:
        return '?';
    }
}

// The pels of a rectangle as text, top row first, one letter per colour (see code()).
std::string art(const IImageSpace& space, int x0, int y0, int width, int height)
{
    std::string text;
    // y grows upward in the space, so the rows are walked from the highest down to match a picture
    // read from the top.
    for (int y = y0 + height - 1; y >= y0; --y) {
        for (int x = x0; x < x0 + width; ++x)
            text += code(space.pixel({x, y}));
        text += '\n';
    }
    return text;
}

std::string art(const IImageSpace& space)
{
    return art(space, 0, 0, space.size().width, space.size().height);
}

// Pels that differ between the space and a uniform colour.
std::set<std::pair<int, int>> changedPels(const IImageSpace& space, std::uint32_t background)
{
    std::set<std::pair<int, int>> pels;
    for (int y = 0; y < space.size().height; ++y)
        for (int x = 0; x < space.size().width; ++x)
            if (space.pixel({x, y}) != background)
                pels.insert({x, y});
    return pels;
}

// A background that is not uniform, so that a wrong mix shows.
void stripes(IImageSpace& space)
{
    // The colours change with the row, in cycles of five. None is white, so OR with white changes
    // every pel it touches.
    const int colours[] = {CLR_RED, CLR_PALEGRAY, CLR_DARKCYAN, CLR_YELLOW, CLR_BLACK};
    for (int y = 0; y < space.size().height; ++y)
        space.fillRect(IRectangle(0, y, space.size().width, y + 1), colours[y % 5]);
}

// Row by row from the bottom: pel (x, y) is at y * width + x, which the text test relies on.
std::vector<std::uint32_t> snapshot(const IImageSpace& space)
{
    std::vector<std::uint32_t> pels;
    for (int y = 0; y < space.size().height; ++y)
        for (int x = 0; x < space.size().width; ++x)
            pels.push_back(space.pixel({x, y}));
    return pels;
}

// Symbol 137 of the chart: a white 3 by 3 block in a black 5 by 5 bitmap, with one gray pel in the top left
// corner so that the bitmap's orientation shows.
IBitmap markedBlock()
{
    // The rows are listed from the top, so D is the upper left pel and lands at the highest y of
    // the target.
    const std::uint8_t K = CLR_BLACK, W = CLR_WHITE, D = CLR_DARKGRAY;
    return IBitmap(5, 5, {D, K, K, K, K, //
                          K, W, W, W, K, //
                          K, W, W, W, K, //
                          K, W, W, W, K, //
                          K, K, K, K, K});
}

} // namespace

TEST(ImageSpace, OriginIsAtTheBottomLeftOfTheImage)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    // Draws straight into the QImage, where row 0 is the top: y = 0 is row 2 of 3 and y = 2 is row
    // 0.
    ImagePresentationSpace space(image);
    space.setColour(CLR_WHITE);
    space.setPel({0, 0});
    space.setColour(CLR_RED);
    space.setPel({3, 2});
    EXPECT_EQ(image.pixel(0, 2) & 0xFFFFFFu, white); // bottom row of the QImage
    EXPECT_EQ(image.pixel(3, 0) & 0xFFFFFFu, red);   // top row
    EXPECT_EQ(art(space), "...R\n"
                          "....\n"
                          "W...\n");
    space.move({0, 0});
    space.setColour(CLR_PALEGRAY);
    space.line({3, 0});
    EXPECT_EQ(art(space, 0, 0, 4, 1), "pppp\n");
}

TEST(ImageSpace, EveryPrimitiveCombinesItsPelsByTheMix)
{
    struct MixCase {
        int background;
        int colour;
        int mix;
        std::uint32_t expected;
    };
    // The mix works on the bits of each channel: 0xCC OR 0x80 stays 0xCC, as that bit is already
    // set, and 0xCC XOR 0x80 is 0x4C. Red XOR red is black; a pel toggled twice would be red
    // again, so the XOR cases also catch double drawing.
    const MixCase mixes[] = {
        {CLR_RED, CLR_BLUE, FM_OR, 0xFF00FF},           {CLR_PALEGRAY, CLR_DARKGRAY, FM_OR, 0xCCCCCC},
        {CLR_RED, CLR_RED, FM_XOR, 0x000000},           {CLR_PALEGRAY, CLR_DARKGRAY, FM_XOR, 0x4C4C4C},
        {CLR_YELLOW, CLR_BLUE, FM_OVERPAINT, 0x0000FF},
    };
    // Each draws over the pel (2, 2) of a 5 x 5 image.
    const std::pair<const char*, std::function<void(IImageSpace&)>> primitives[] = {
        {"pel",
         [](IImageSpace& s) {
             s.setPel({2, 2});
         }},
        {"line",
         [](IImageSpace& s) {
             s.move({0, 2});
             s.line({4, 2});
         }},
        {"box outline",
         [](IImageSpace& s) {
             s.move({2, 2});
             s.box(DRO_OUTLINE, {4, 4});
         }},
        {"box fill",
         [](IImageSpace& s) {
             s.move({1, 1});
             s.box(DRO_FILL, {3, 3});
         }},
        {"arc",
         [](IImageSpace& s) {
             s.move({2, 2});
             // The radius has 16 fraction bits, so 1 << 16 is 1 pel; (2, 2) is the centre and is
             // reached by the fill.
             s.fullArc(DRO_OUTLINEFILL, 1 << 16);
         }},
        {"area",
         [](IImageSpace& s) {
             s.beginArea(BA_BOUNDARY | BA_ALTERNATE);
             s.move({0, 0});
             s.line({4, 0});
             s.line({4, 4});
             s.line({0, 4});
             // The figure is left open at (0, 4); endArea() closes it back to (0, 0).
             s.endArea();
         }},
    };
    for (const auto& [name, draw] : primitives) {
        for (const MixCase& m : mixes) {
            SCOPED_TRACE(std::string(name) + " mix " + std::to_string(m.mix));
            auto space = makeImageSpace(5, 5);
            space->fillRect(IRectangle(0, 0, 5, 5), m.background);
            space->setColour(m.colour);
            space->setMix(m.mix);
            draw(*space);
            EXPECT_EQ(space->pixel({2, 2}), m.expected);
        }
    }
}

TEST(ImageSpace, XorFiguresDrawnTwiceLeaveTheImageUnchangedAndTouchEveryPelOnce)
{
    auto space = makeImageSpace(12, 10);
    stripes(*space);
    const auto before = snapshot(*space);
    space->setColour(CLR_DARKGRAY);
    space->setMix(FM_XOR);
    // A XOR C XOR C gives A, so the second run restores the stripes. The corners are given in both
    // orders, and the last line goes on from the end of the one before.
    auto drawAll = [&] {
        space->move({1, 1});
        space->box(DRO_OUTLINE, {9, 7});
        space->move({6, 5});
        space->box(DRO_OUTLINEFILL, {2, 2});
        space->move({0, 9});
        space->line({11, 0});
        space->line({11, 9});
    };
    drawAll();
    EXPECT_NE(snapshot(*space), before);
    drawAll();
    EXPECT_EQ(snapshot(*space), before);

    // A rubber-band box toggles its corners once: none of them vanish.
    auto band = makeImageSpace(6, 5);
    band->setColour(CLR_DARKGRAY);
    band->setMix(FM_XOR);
    // Goes from the upper right corner to the lower left. Restoring alone would not show a corner
    // toggled twice, which vanishes in each run; the picture does.
    band->move({4, 3});
    band->box(DRO_OUTLINE, {1, 0});
    EXPECT_EQ(art(*band), "......\n"
                          ".gggg.\n"
                          ".g..g.\n"
                          ".g..g.\n"
                          ".gggg.\n");
    // The joint of two connected lines is toggled once as well.
    auto joint = makeImageSpace(4, 4);
    joint->setColour(CLR_WHITE);
    joint->setMix(FM_XOR);
    joint->move({0, 0});
    // (3, 0) ends this line and starts the next. Drawn by both, it would be white XOR white and
    // leave a black corner.
    joint->line({3, 0});
    joint->line({3, 3});
    EXPECT_EQ(art(*joint), "...W\n"
                           "...W\n"
                           "...W\n"
                           "WWWW\n");
}

TEST(ImageSpace, DensePatternIsAnchoredAtTheDeviceOriginAndLeavesItsGapsAlone)
{
    auto space = makeImageSpace(10, 6);
    space->fillRect(IRectangle(0, 0, 10, 6), CLR_RED);
    space->setColour(CLR_WHITE);
    space->setPattern(PATSYM_DENSE6);
    space->move({1, 1});
    // Bits are read from the left: 0x22 is 00100010, so x = 2 and 6; 0x88 is 10001000, so x = 0
    // and 4, and 8 after a full turn. The box begins at x = 1, yet the dots are not shifted by it.
    space->box(DRO_FILL, {9, 4});
    // Rows y = 1 and 3 take 0x22 (x mod 8 = 2, 6), rows 2 and 4 take 0x88 (x mod 8 = 0, 4).
    EXPECT_EQ(art(*space), "RRRRRRRRRR\n"
                           "RRRRWRRRWR\n"
                           "RRWRRRWRRR\n"
                           "RRRRWRRRWR\n"
                           "RRWRRRWRRR\n"
                           "RRRRRRRRRR\n");

    // With the background mix overpaint the zero bits take the background colour.
    space->setBackgroundColour(CLR_BLACK);
    space->setBackgroundMix(BM_OVERPAINT);
    space->move({0, 0});
    // Covers x 0 to 7 in rows 0 and 1: gaps there turn black, while x = 8 and 9 stay red.
    space->box(DRO_FILL, {7, 1});
    EXPECT_EQ(art(*space, 0, 0, 10, 2), "..W...W.RR\n"
                                        "W...W...RR\n");
}

TEST(ImageSpace, LineTypesFollowTheirPelPatternsAlongAPolyline)
{
    struct Case {
        int type;
        const char* row;
    };
    // 8 pels along the bottom, then on up the right edge: the pattern runs on round the corner.
    const Case cases[] = {
        {LINETYPE_SOLID, "WWWWWWWWWWW"},
        {LINETYPE_DOT, "W.W.W.W.W.W"},
        {LINETYPE_DOUBLEDOT, "W.W.....W.W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto space = makeImageSpace(8, 4);
        space->setColour(CLR_WHITE);
        space->setLineType(c.type);
        space->move({0, 0});
        // Eight pels, then three more for the second line, whose start at the corner is neither
        // drawn nor counted again. DOT has pel 7, the corner, off and pel 8 above it on.
        space->line({7, 0});
        space->line({7, 3});
        std::string along;
        for (int x = 0; x < 8; ++x)
            along += code(space->pixel({x, 0}));
        for (int y = 1; y < 4; ++y)
            along += code(space->pixel({7, y}));
        EXPECT_EQ(along, c.row);
    }

    // A move starts the pattern again.
    auto space = makeImageSpace(6, 2);
    space->setColour(CLR_WHITE);
    space->setLineType(LINETYPE_DOT);
    space->move({0, 0});
    space->line({2, 0});
    // Pel 3 of a running pattern would be off; the move resets the count, so x = 3 is on.
    space->move({3, 1});
    space->line({5, 1});
    EXPECT_EQ(art(*space), "...W.W\n"
                           "W.W...\n");
}

TEST(ImageSpace, LinesAreExactAndCostNothingFarOutside)
{
    auto space = makeImageSpace(7, 4);
    space->setColour(CLR_WHITE);
    space->move({0, 0});
    // The slope is one half, so odd x falls midway between two rows and goes to the upper one: x =
    // 1 at 0.5 is drawn at y = 1, x = 3 at 1.5 at y = 2.
    space->line({6, 3});
    EXPECT_EQ(art(*space), ".....WW\n"
                           "...WW..\n"
                           ".WW....\n"
                           "W......\n");

    // Ends a billion pels away: only the visible part is drawn, at once.
    auto far = makeImageSpace(5, 3);
    far->setColour(CLR_WHITE);
    far->move({-1000000000, 1});
    // The ends are 2,000,000,000 pels apart, which still fits a 32-bit int, but doubled it does
    // not. Walking the pels outside one by one would take far too long, so the line has to be cut
    // to the image by arithmetic that is wide enough.
    far->line({1000000000, 1});
    EXPECT_EQ(art(*far), ".....\nWWWWW\n.....\n");

    auto thick = makeImageSpace(5, 4);
    thick->setColour(CLR_WHITE);
    thick->setLineWidth(LINEWIDTH_THICK);
    thick->move({0, 1});
    thick->line({4, 1});
    EXPECT_EQ(art(*thick), ".....\nWWWWW\nWWWWW\n.....\n");
}

TEST(ImageSpace, FullArcsOfRadiusThreeAndFiveHaveTheMidpointPels)
{
    struct Case {
        long multiplier;
        int control;
        const char* picture;
    };
    const Case cases[] = {
        {3 << 16, DRO_OUTLINE,
         "..WWW..\n"
         ".W...W.\n"
         "W.....W\n"
         "W.....W\n"
         "W.....W\n"
         ".W...W.\n"
         "..WWW..\n"},
        {3 << 16, DRO_OUTLINEFILL,
         "..WWW..\n"
         ".WWWWW.\n"
         "WWWWWWW\n"
         "WWWWWWW\n"
         "WWWWWWW\n"
         ".WWWWW.\n"
         "..WWW..\n"},
        {5 << 16, DRO_OUTLINE,
         "...WWWWW...\n"
         "..W.....W..\n"
         ".W.......W.\n"
         "W.........W\n"
         "W.........W\n"
         "W.........W\n"
         "W.........W\n"
         "W.........W\n"
         ".W.......W.\n"
         "..W.....W..\n"
         "...WWWWW...\n"},
        {5 << 16, DRO_FILL,
         "...WWWWW...\n"
         "..WWWWWWW..\n"
         ".WWWWWWWWW.\n"
         "WWWWWWWWWWW\n"
         "WWWWWWWWWWW\n"
         "WWWWWWWWWWW\n"
         "WWWWWWWWWWW\n"
         "WWWWWWWWWWW\n"
         ".WWWWWWWWW.\n"
         "..WWWWWWW..\n"
         "...WWWWW...\n"},
    };
    for (const Case& c : cases) {
        // The multiplier is a fixed-point number with 16 fraction bits, so the shift gives the
        // radius in whole pels.
        const int r = static_cast<int>(c.multiplier >> 16);
        SCOPED_TRACE("radius " + std::to_string(r) + " control " + std::to_string(c.control));
        // Leaves a margin of 2 pels around the circle: radius 3 has a square of 7 and an image of
        // 11.
        auto space = makeImageSpace(2 * r + 5, 2 * r + 5);
        space->setColour(CLR_WHITE);
        space->move({r + 2, r + 2});
        space->fullArc(c.control, c.multiplier);
        // Radius 3 outlined has 16 W in its picture. The count over the whole image must be 16 as
        // well, which rules out stray pels in the margin.
        EXPECT_EQ(art(*space, 2, 2, 2 * r + 1, 2 * r + 1), c.picture);
        // Nothing outside the circle's square.
        EXPECT_EQ(changedPels(*space, black).size(),
                  static_cast<std::size_t>(std::count(c.picture, c.picture + std::strlen(c.picture), 'W')));
        EXPECT_EQ(space->currentPosition(), IPoint(r + 2, r + 2));
    }

    // Outline and fill: the outline in the line attributes, the inside by the pattern (blank: left alone).
    auto ring = makeImageSpace(7, 7);
    ring->fillRect(IRectangle(0, 0, 7, 7), CLR_RED);
    ring->setColour(CLR_WHITE);
    ring->setPattern(PATSYM_BLANK);
    ring->move({3, 3});
    ring->fullArc(DRO_OUTLINEFILL, 3 << 16);
    EXPECT_EQ(art(*ring), "RRWWWRR\n"
                          "RWRRRWR\n"
                          "WRRRRRW\n"
                          "WRRRRRW\n"
                          "WRRRRRW\n"
                          "RWRRRWR\n"
                          "RRWWWRR\n");
}

TEST(ImageSpace, AreasFillByTheEvenOddRuleAndOwnTheirEdges)
{
    // A square with a square inside: the inner square's inside is a hole, its edges belong to the area.
    auto space = makeImageSpace(12, 12);
    space->setColour(CLR_WHITE);
    space->beginArea(BA_NOBOUNDARY | BA_ALTERNATE);
    space->move({1, 1});
    space->line({10, 1});
    space->line({10, 10});
    space->line({1, 10});
    // The move ends the first figure and closes it from (1, 10) to (1, 1); the second is closed by
    // endArea(). On row 5 the crossings at 1, 4, 7 and 10 fill 1 to 4 and 7 to 10, so just 5 and 6
    // stay empty.
    space->move({4, 4});
    space->line({7, 4});
    space->line({7, 7});
    space->line({4, 7});
    space->endArea();
    EXPECT_EQ(art(*space), "............\n"
                           ".WWWWWWWWWW.\n"
                           ".WWWWWWWWWW.\n"
                           ".WWWWWWWWWW.\n"
                           ".WWWWWWWWWW.\n"
                           ".WWWW..WWWW.\n"
                           ".WWWW..WWWW.\n"
                           ".WWWWWWWWWW.\n"
                           ".WWWWWWWWWW.\n"
                           ".WWWWWWWWWW.\n"
                           ".WWWWWWWWWW.\n"
                           "............\n");
    // The end of the last line() stands; the closing edge back to (4, 4) does not move the
    // position.
    EXPECT_EQ(space->currentPosition(), IPoint(4, 7));

    // The chart's ground: a dotted fill with its boundary drawn solid.
    auto ground = makeImageSpace(10, 6);
    ground->setColour(CLR_PALEGRAY);
    ground->setPattern(PATSYM_DENSE6);
    // Row 1 has the pattern's dots at x = 2 and 6 and the edges at 0 and 9. The edges ignore the
    // pattern.
    ground->beginArea(BA_BOUNDARY);
    ground->move({0, 0});
    ground->line({9, 0});
    ground->line({9, 5});
    ground->line({0, 5});
    ground->endArea();
    EXPECT_EQ(art(*ground), "pppppppppp\n"
                            "p...p...pp\n"
                            "p.p...p..p\n"
                            "p...p...pp\n"
                            "p.p...p..p\n"
                            "pppppppppp\n");

    // A triangle: the slanted edge's pels are the area's border.
    auto triangle = makeImageSpace(6, 6);
    triangle->setColour(CLR_WHITE);
    triangle->beginArea(BA_NOBOUNDARY);
    triangle->move({0, 0});
    triangle->line({5, 0});
    // The pels with x + y = 5 are the slanted edge and count as inside, so row y has 6 - y pels.
    triangle->line({0, 5});
    triangle->endArea();
    EXPECT_EQ(art(*triangle), "W.....\n"
                              "WW....\n"
                              "WWW...\n"
                              "WWWW..\n"
                              "WWWWW.\n"
                              "WWWWWW\n");
}

TEST(ImageSpace, BlitsOrTheBitmapInUprightAndClipAtTheEdges)
{
    const IBitmap symbol = markedBlock();
    auto space = makeImageSpace(7, 7);
    space->fillRect(IRectangle(0, 0, 7, 7), CLR_RED);
    // The 5 by 5 bitmap covers 1 to 5 both ways with its lower left pel at (1, 1); the gray pel
    // goes to (1, 5).
    space->bitBlt(symbol, {1, 1}, ROP_SRCPAINT);
    // White OR red is white, gray OR red is (255, 128, 128), black leaves red.
    EXPECT_EQ(space->pixel({1, 5}), 0xFF8080u);
    EXPECT_EQ(art(*space), "RRRRRRR\n"
                           "R?RRRRR\n"
                           "RRWWWRR\n"
                           "RRWWWRR\n"
                           "RRWWWRR\n"
                           "RRRRRRR\n"
                           "RRRRRRR\n");

    // Hanging over each corner: only what lies on the image is written.
    struct Edge {
        IPoint at;
        const char* picture;
    };
    // At (1, -3) the bitmap spans y = -3 to 1, so its top row shows at y = 1 with the gray pel at
    // x = 1, and the next row shows two white pels at y = 0. At (-5, 0) its last column is x = -1
    // and nothing is drawn.
    const Edge edges[] = {
        {{-2, -2}, "....\n....\nWW..\nWW..\n"}, {{2, 2}, "...W\n....\n....\n....\n"},
        {{-3, 1}, "W...\nW...\n....\n....\n"},  {{1, -3}, "....\n....\n.g..\n..WW\n"},
        {{-5, 0}, "....\n....\n....\n....\n"},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(std::to_string(e.at.x) + "," + std::to_string(e.at.y));
        auto edge = makeImageSpace(4, 4);
        edge->bitBlt(symbol, e.at);
        EXPECT_EQ(art(*edge), e.picture);
    }

    // The viewing limits clip a blit too.
    auto limited = makeImageSpace(7, 7);
    // Both corners of the limits are inside: x = 2 still gets the block's white, x = 3 does not.
    limited->setViewingLimits({0, 0}, {2, 6});
    limited->bitBlt(symbol, {1, 1});
    EXPECT_EQ(art(*limited, 3, 0, 4, 7), "....\n....\n....\n....\n....\n....\n....\n");
    EXPECT_EQ(limited->pixel({2, 3}), white);
}

TEST(ImageSpace, TranslationMovesTheWorldAndTheViewingLimitsWithIt)
{
    auto space = makeImageSpace(8, 6);
    space->setDefaultViewTranslation({3, 2});
    // The limits are world coordinates: moved by (3, 2) they cover (3, 2) to (5, 3) of the image.
    // art() reads the image itself, without the translation.
    space->setViewingLimits({0, 0}, {2, 1});
    space->setColour(CLR_WHITE);
    space->move({-10, -10});
    space->box(DRO_FILL, {10, 10});
    space->setPel({0, 3}); // outside the limits
    EXPECT_EQ(art(*space), "........\n"
                           "........\n"
                           "...WWW..\n"
                           "...WWW..\n"
                           "........\n"
                           "........\n");

    // erase and fillRect keep to the limits as well; fillRect's right and top are exclusive.
    auto filled = makeImageSpace(6, 4);
    filled->setBackgroundColour(CLR_PALEGRAY);
    filled->erase();
    filled->setViewingLimits({1, 1}, {4, 2});
    filled->fillRect(IRectangle(0, 0, 3, 6), CLR_RED);
    filled->setBackgroundColour(CLR_DARKGRAY);
    // Paints over the red from before as far as the limits reach, so the picture shows gray in x 1
    // to 4, y 1 to 2 and the old pale frame around it.
    filled->erase();
    EXPECT_EQ(art(*filled), "pppppp\n"
                            "pggggp\n"
                            "pggggp\n"
                            "pppppp\n");
    filled->setViewingLimits({0, 0}, {5, 3});
    // Covers x = 1 and 2 in row 1 alone; 3 and 2 are the first column and row left out.
    filled->fillRect(IRectangle(1, 1, 3, 2), CLR_RED);
    EXPECT_EQ(art(*filled, 0, 1, 6, 1), "pRRggp\n");
}

TEST(ImageSpace, EveryPrimitiveKeepsInsideTheViewingLimits)
{
    // Each figure reaches far beyond the limits (2, 3)-(9, 8) on every side.
    const std::pair<const char*, std::function<void(IImageSpace&)>> primitives[] = {
        {"line",
         [](IImageSpace& s) {
             s.move({-50, -40});
             s.line({60, 50});
             s.line({-70, 20});
         }},
        {"thick line",
         [](IImageSpace& s) {
             s.setLineWidth(LINEWIDTH_THICK);
             s.move({-5, 3});
             s.line({20, 8});
         }},
        {"box",
         [](IImageSpace& s) {
             s.move({-100, -100});
             s.box(DRO_OUTLINEFILL, {100, 5});
         }},
        {"arc",
         [](IImageSpace& s) {
             s.move({5, 5});
             s.fullArc(DRO_OUTLINEFILL, 40 << 16);
         }},
        {"area",
         [](IImageSpace& s) {
             s.beginArea(BA_BOUNDARY);
             s.move({-30, -30});
             s.line({40, 0});
             s.line({0, 40});
             s.endArea();
         }},
        {"blit",
         [](IImageSpace& s) {
             s.bitBlt(markedBlock(), {7, 6});
         }},
        {"pels",
         [](IImageSpace& s) {
             for (int y = -2; y < 14; ++y)
                 for (int x = -2; x < 14; ++x)
                     s.setPel({x, y});
         }},
        {"text",
         [](IImageSpace& s) {
             s.setFont(IFont("DejaVu Sans", 14));
             s.setBackgroundMix(BM_OVERPAINT);
             s.charStringAt({-3, 4}, "WWW");
         }},
        {"erase", [](IImageSpace& s) { s.erase(); }},
        {"fillRect", [](IImageSpace& s) { s.fillRect(IRectangle(-5, -5, 50, 50), CLR_GREEN); }},
    };
    for (const auto& [name, draw] : primitives) {
        SCOPED_TRACE(name);
        auto space = makeImageSpace(12, 12);
        // The corners are given in reverse; the space has to sort them.
        space->setViewingLimits({9, 8}, {2, 3});
        space->setColour(CLR_WHITE);
        space->setBackgroundColour(CLR_RED);
        draw(*space);
        const auto changed = changedPels(*space, black);
        // Without this a figure that draws nothing at all would pass the loop below.
        EXPECT_FALSE(changed.empty());
        for (const auto& [x, y] : changed) {
            EXPECT_TRUE(x >= 2 && x <= 9 && y >= 3 && y <= 8) << x << "," << y;
        }
    }
}

TEST(ImageSpace, TextSitsOnItsBaselineInsideItsTextBoxWithAnExactMix)
{
    auto space = makeImageSpace(80, 40);
    stripes(*space);
    const auto before = snapshot(*space);
    space->setFont(IFont("DejaVu Sans", 12));
    space->setColour(CLR_WHITE);
    space->setMix(FM_OR);
    const IPoint start{5, 12};
    // The box is relative to the start point: it rises by the ascender, falls by the descender,
    // and concatenation is where a following string would begin.
    const ITextBox box = space->queryTextBox("HHH");
    const IFontMetrics metrics = space->fontMetrics();
    EXPECT_EQ(box.topLeft, IPoint(0, metrics.maxAscender));
    EXPECT_EQ(box.bottomLeft, IPoint(0, -metrics.maxDescender));
    EXPECT_EQ(box.topRight.y, box.topLeft.y);
    EXPECT_EQ(box.bottomRight, IPoint(box.topRight.x, box.bottomLeft.y));
    EXPECT_EQ(box.concatenation, IPoint(box.topRight.x, 0));
    EXPECT_EQ(metrics.characterHeight, metrics.maxAscender + metrics.maxDescender);
    EXPECT_GT(box.topRight.x, 0);

    space->charStringAt(start, "HHH");
    EXPECT_EQ(space->currentPosition(), IPoint(start.x + box.concatenation.x, start.y));
    // Start values no pel can have: if the text drew nothing, lowest stays 1000 and the baseline
    // check fails.
    int lowest = 1000, highest = -1, leftmost = 1000, rightmost = -1;
    const auto after = snapshot(*space);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 80; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 80 + x;
            if (after[i] == before[i])
                continue;
            // OR with white: a changed pel is white, nothing in between.
            EXPECT_EQ(after[i], white);
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
            leftmost = std::min(leftmost, x);
            rightmost = std::max(rightmost, x);
        }
    }
    // Capital H stands on the baseline: its lowest row is the start point's row.
    EXPECT_EQ(lowest, start.y);
    EXPECT_LT(highest, start.y + metrics.maxAscender);
    EXPECT_GE(leftmost, start.x);
    EXPECT_LT(rightmost, start.x + box.topRight.x);

    // XOR text twice leaves the image as it was.
    space->setMix(FM_XOR);
    const auto withText = snapshot(*space);
    space->charStringAt({20, 20}, "Sirius \x81"); // code page 850: u with diaeresis
    EXPECT_NE(snapshot(*space), withText);
    space->charStringAt({20, 20}, "Sirius \x81");
    EXPECT_EQ(snapshot(*space), withText);
}

TEST(ImageSpace, TextBackgroundOverpaintFillsTheTextBox)
{
    auto space = makeImageSpace(60, 30);
    space->setFont(IFont("DejaVu Sans", 10));
    space->setColour(CLR_BLACK);
    space->setBackgroundColour(CLR_WHITE);
    space->setBackgroundMix(BM_OVERPAINT);
    const ITextBox box = space->queryTextBox("Ab");
    space->charStringAt({4, 10}, "Ab");
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 60; ++x) {
            // Left and bottom belong to the box, right and top do not. With an ascender of 9, say,
            // rows up to 18 are inside.
            const bool inBox =
                x >= 4 && x < 4 + box.topRight.x && y >= 10 + box.bottomLeft.y && y < 10 + box.topLeft.y;
            if (!inBox) {
                EXPECT_EQ(space->pixel({x, y}), black) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(space->pixel({4 + box.topRight.x - 1, 10 + box.topLeft.y - 1}), white);
}

TEST(ImageSpace, FontSizesFollowPointsAndTheCharacterBox)
{
    auto space = makeImageSpace(10, 10);
    space->setFont(IFont("DejaVu Sans", 10));
    const int tenPoints = space->queryTextBox("MMMM").topRight.x;
    space->setFont(IFont("DejaVu Sans", 20));
    const int twentyPoints = space->queryTextBox("MMMM").topRight.x;
    EXPECT_NEAR(twentyPoints, 2 * tenPoints, 4);
    // A point size stays the same on a device of twice the resolution: twice the pels.
    space->setDeviceCaps({1920, 1080, 7560, 7560});
    EXPECT_NEAR(space->queryTextBox("MMMM").topRight.x, 2 * twentyPoints, 4);

    // A scalable font takes the character box.
    space->setFont(IFont("DejaVu Sans"));
    // This font has no point size, so the box sets its size: 40 gives a height of 40 to 56, and
    // half the box about half of that.
    space->setCharBox({40, 40});
    const IFontMetrics big = space->fontMetrics();
    space->setCharBox({20, 20});
    const IFontMetrics small = space->fontMetrics();
    EXPECT_NEAR(big.characterHeight, 2 * small.characterHeight, 3);
    EXPECT_GE(big.characterHeight, 40);
    EXPECT_LE(big.characterHeight, 56);
}

TEST(ImageSpace, SavesAPngOfItsPels)
{
    testsupport::ScratchDirectory dir;
    auto space = makeImageSpace(3, 2);
    space->setColour(CLR_PALEGRAY);
    space->setPel({0, 0});
    // The relative name must end up in dir.path(), where it is read back, so dir has to be made
    // first and outlive the saving.
    ASSERT_TRUE(space->savePng("pels.png"));
    QImage read(QString::fromStdString((dir.path() / "pels.png").string()));
    ASSERT_EQ(read.size(), QSize(3, 2));
    // (0, 0) is the lower left, which is row 1 of the two rows in the file.
    EXPECT_EQ(read.pixel(0, 1) & 0xFFFFFFu, pale);
    EXPECT_EQ(read.pixel(0, 0) & 0xFFFFFFu, black);
    // A directory that does not exist is not created; the call reports false.
    EXPECT_FALSE(space->savePng((dir.path() / "missing" / "pels.png").string()));
    EXPECT_EQ(space->deviceCaps(), (IDeviceCaps{3, 2, 3780, 3780}));
    EXPECT_EQ(space->pageSize(), ISize(3, 2));
}
