// The area filler on its own: figures in, rows of boundary and inside spans out, without an image.
#include "platform/detail/area_fill.hpp"

#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace {

using platform::raster::AreaFill;
using platform::raster::AreaRows;
using platform::raster::Clip;
using platform::raster::Span;
using Figures = std::vector<std::vector<IPoint>>;

constexpr int artWidth = 12, artHeight = 9;
constexpr Clip wholeArt{0, 0, artWidth - 1, artHeight - 1};
constexpr int normalWidth = 1 << 16;
const char* const noRows = "(no rows)";

// The rows over the art's 12 x 9 pels as text, top row first: B boundary, I inside, . neither, ? a pel given
// twice. Spans of a row out of order or touching, or outside the region, fail the test.
std::string art(const AreaRows* rows)
{
    if (!rows)
        return noRows;
    std::vector<std::string> lines(artHeight, std::string(artWidth, '.'));
    const Clip& region = rows->region;
    for (int y = region.y0; y <= region.y1; ++y) {
        auto put = [&](std::span<const Span> spans, char kind) {
            int after = region.x0 - 1;
            for (const Span& s : spans) {
                EXPECT_GT(s.a, after) << "row " << y << ": spans out of order or touching";
                EXPECT_LE(s.a, s.b) << "row " << y;
                EXPECT_GE(s.a, region.x0) << "row " << y;
                EXPECT_LE(s.b, region.x1) << "row " << y;
                after = s.b + 1;
                for (int x = s.a; x <= s.b; ++x) {
                    if (x < 0 || x >= artWidth || y < 0 || y >= artHeight)
                        continue;
                    char& pel =
                        lines[static_cast<std::size_t>(artHeight - 1 - y)][static_cast<std::size_t>(x)];
                    pel = pel == '.' ? kind : '?';
                }
            }
        };
        put(rows->boundaryOf(y), 'B');
        put(rows->insideOf(y), 'I');
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

const Figures rectangle{{{2, 2}, {9, 2}, {9, 6}, {2, 6}}};

struct Case {
    const char* name;
    Figures figures;
    Clip clip;
    int flags;
    int lineType;
    int lineWidth;
    const char* rows;
};

// Some cases differ in only one thing that the rows depend on: the flags, the line type, the line width, the
// clip; and with the same region, the line width or the figures.
const Case cases[] = {
    {"a rectangle owns its edges", rectangle, wholeArt, BA_NOBOUNDARY, LINETYPE_SOLID, normalWidth,
     "............\n"
     "............\n"
     "..IIIIIIII..\n"
     "..IIIIIIII..\n"
     "..IIIIIIII..\n"
     "..IIIIIIII..\n"
     "..IIIIIIII..\n"
     "............\n"
     "............\n"},
    {"its boundary is taken out of the inside", rectangle, wholeArt, BA_BOUNDARY, LINETYPE_SOLID, normalWidth,
     "............\n"
     "............\n"
     "..BBBBBBBB..\n"
     "..BIIIIIIB..\n"
     "..BIIIIIIB..\n"
     "..BIIIIIIB..\n"
     "..BBBBBBBB..\n"
     "............\n"
     "............\n"},
    // The pattern runs on round the corners; the closing line leaves out the first point.
    {"a dotted boundary leaves its gaps inside", rectangle, wholeArt, BA_BOUNDARY, LINETYPE_DOT, normalWidth,
     "............\n"
     "............\n"
     "..BIBIBIBI..\n"
     "..IIIIIIIB..\n"
     "..BIIIIIII..\n"
     "..IIIIIIIB..\n"
     "..BIBIBIBI..\n"
     "............\n"
     "............\n"},
    // Three pels wide, reaching a pel beyond the figure all round; the joints are those of the polyline.
    {"a thick boundary", rectangle, wholeArt, BA_BOUNDARY, LINETYPE_SOLID, 3 * normalWidth,
     "............\n"
     "..BBBBBBB...\n"
     "..BBBBBBBBB.\n"
     ".BBBBBBBBBB.\n"
     ".BBBIIIIBBB.\n"
     ".BBBBBBBBBB.\n"
     "..BBBBBBBB..\n"
     "..BBBBBBBB..\n"
     "............\n"},
    {"the line attributes count only for a boundary", rectangle, wholeArt, BA_NOBOUNDARY, LINETYPE_DOT,
     3 * normalWidth,
     "............\n"
     "............\n"
     "..IIIIIIII..\n"
     "..IIIIIIII..\n"
     "..IIIIIIII..\n"
     "..IIIIIIII..\n"
     "..IIIIIIII..\n"
     "............\n"
     "............\n"},
    {"only what lies within the clip", rectangle, Clip{5, 0, 11, 4}, BA_BOUNDARY, LINETYPE_SOLID, normalWidth,
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     ".....IIIIB..\n"
     ".....IIIIB..\n"
     ".....BBBBB..\n"
     "............\n"
     "............\n"},
    // The figure's edges lie outside the clip, all but a thick boundary's pels; the rows' region is the clip.
    {"a clip inside the figure", rectangle, Clip{3, 3, 8, 5}, BA_BOUNDARY, LINETYPE_SOLID, normalWidth,
     "............\n"
     "............\n"
     "............\n"
     "...IIIIII...\n"
     "...IIIIII...\n"
     "...IIIIII...\n"
     "............\n"
     "............\n"
     "............\n"},
    {"a thick boundary reaches into it", rectangle, Clip{3, 3, 8, 5}, BA_BOUNDARY, LINETYPE_SOLID,
     3 * normalWidth,
     "............\n"
     "............\n"
     "............\n"
     "...BBBBBB...\n"
     "...BIIIIB...\n"
     "...BBBBBB...\n"
     "............\n"
     "............\n"
     "............\n"},
    {"other figures with the same region",
     Figures{{{1, 1}, {5, 1}, {5, 5}, {1, 5}}, {{3, 3}, {7, 3}, {7, 6}, {3, 6}}}, Clip{3, 3, 8, 5},
     BA_BOUNDARY, LINETYPE_SOLID, normalWidth,
     "............\n"
     "............\n"
     "............\n"
     "...BBBIB....\n"
     "...B.BIB....\n"
     "...BBBBB....\n"
     "............\n"
     "............\n"
     "............\n"},
    {"a triangle", Figures{{{0, 0}, {5, 0}, {0, 5}}}, wholeArt, BA_NOBOUNDARY, LINETYPE_SOLID, normalWidth,
     "............\n"
     "............\n"
     "............\n"
     "I...........\n"
     "II..........\n"
     "III.........\n"
     "IIII........\n"
     "IIIII.......\n"
     "IIIIII......\n"},
    // Where the two overlap they are a hole, apart from the edges.
    {"two overlapping figures fill by the even-odd rule",
     Figures{{{1, 1}, {5, 1}, {5, 5}, {1, 5}}, {{3, 3}, {7, 3}, {7, 6}, {3, 6}}}, wholeArt, BA_NOBOUNDARY,
     LINETYPE_SOLID, normalWidth,
     "............\n"
     "............\n"
     "...IIIII....\n"
     ".IIIIIII....\n"
     ".III.III....\n"
     ".IIIIIII....\n"
     ".IIIII......\n"
     ".IIIII......\n"
     "............\n"},
    {"a figure of two points is its line", Figures{{{1, 2}, {5, 2}}}, wholeArt, BA_NOBOUNDARY, LINETYPE_SOLID,
     normalWidth,
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     "............\n"
     ".IIIII......\n"
     "............\n"
     "............\n"},
    {"a figure of one point is none", Figures{{{11, 8}}, rectangle[0]}, wholeArt, BA_NOBOUNDARY,
     LINETYPE_SOLID, normalWidth,
     "............\n"
     "............\n"
     "..IIIIIIII..\n"
     "..IIIIIIII..\n"
     "..IIIIIIII..\n"
     "..IIIIIIII..\n"
     "..IIIIIIII..\n"
     "............\n"
     "............\n"},
    {"no figures", Figures{}, wholeArt, BA_BOUNDARY, LINETYPE_SOLID, normalWidth, noRows},
    {"only figures of one point", Figures{{{3, 3}}, {{4, 4}}}, wholeArt, BA_BOUNDARY, LINETYPE_SOLID,
     normalWidth, noRows},
    {"wholly outside the clip", rectangle, Clip{20, 0, 30, 8}, BA_BOUNDARY, LINETYPE_SOLID, normalWidth,
     noRows},
    {"an empty clip", rectangle, Clip{}, BA_BOUNDARY, LINETYPE_SOLID, normalWidth, noRows},
};

std::string rowsOf(AreaFill& filler, const Case& c)
{
    return art(filler.rows(c.figures, c.clip, c.flags, c.lineType, c.lineWidth));
}

TEST(AreaFill, RowsOfTheBoundaryAndOfTheInsideApart)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AreaFill filler;
        EXPECT_EQ(rowsOf(filler, c), c.rows);
    }
}

TEST(AreaFill, TheLastAreaIsAnsweredAgainOnlyWhenNothingItDependsOnChanged)
{
    // One filler through every pair of cases, each case after itself too.
    AreaFill filler;
    for (const Case& first : cases) {
        for (const Case& second : cases) {
            SCOPED_TRACE(std::string(first.name) + ", then " + second.name);
            EXPECT_EQ(rowsOf(filler, first), first.rows);
            EXPECT_EQ(rowsOf(filler, second), second.rows);
        }
    }
}

} // namespace
