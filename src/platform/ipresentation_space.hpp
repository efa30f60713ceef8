#pragma once
// A presentation space: the graphics state and the drawing primitives of the old platform, as one object.
//
// Coordinates are world coordinates in whole device units: pels on screen and in images, 0.001 inch on
// paper. The origin is at the bottom left and y grows upwards. World coordinates become device coordinates by
// the default view translation (0, 0 unless set). The corners of boxes, viewing limits and blits are
// inclusive: a box from (0, 0) to (2, 2) covers 3 x 3 pels.
//
// Attribute setters take plain ints (the chart keeps mixes and colours in int fields); a value that is not
// one of the constants below is ignored and the attribute keeps its value.
//
// Pels on a device whose unit is not a pel (paper, in 0.001 inch): wherever this file speaks of pels (the
// steps of a line type, the cells of a fill pattern, the pel of setPel, the pels of a bitmap) it means the
// screen's pel scaled to the device, a square 1/96 inch wide, about 10.4 units of 0.001 inch. So a dotted
// line on paper has a dot every 1/48 inch, a fill pattern repeats every 1/12 inch anchored at device (0, 0),
// and a symbol bitmap is as large as on a 96-pel-per-inch screen: a layer's paper form looks like its screen
// form. A pel of setPel or of a bitmap covers the square whose lower-left corner is at the point. Line widths
// stay multiples of the device's normal line width (see LineWidth).
//
// A presentation space is used by one thread at a time. Kinds: the image space (image_space.hpp), the
// recording space of the tests (tests/support/recording_presentation_space.hpp) and the printer space.
#include "platform/ibitmap.hpp"
#include "platform/ifont.hpp"
#include "platform/igeometry.hpp"
#include "platform/istring.hpp"

#include <cstdint>
#include <span>

// Indices into the logical colour table.
enum ColourIndex : int {
    CLR_WHITE = 0,      // (255, 255, 255)
    CLR_BLUE = 1,       // (0, 0, 255)
    CLR_RED = 2,        // (255, 0, 0)
    CLR_PINK = 3,       // (255, 0, 255)
    CLR_GREEN = 4,      // (0, 255, 0)
    CLR_CYAN = 5,       // (0, 255, 255)
    CLR_YELLOW = 6,     // (255, 255, 0)
    CLR_BLACK = 7,      // (0, 0, 0)
    CLR_DARKGRAY = 8,   // (128, 128, 128)
    CLR_DARKBLUE = 9,   // (0, 0, 128)
    CLR_DARKRED = 10,   // (128, 0, 0)
    CLR_DARKPINK = 11,  // (128, 0, 128)
    CLR_DARKGREEN = 12, // (0, 128, 0)
    CLR_DARKCYAN = 13,  // (0, 128, 128)
    CLR_BROWN = 14,     // (128, 128, 0)
    CLR_PALEGRAY = 15,  // (204, 204, 204)
};

namespace platform {
// 0xRRGGBB of a logical colour index; 0 (black) for an index outside 0-15.
std::uint32_t colourRgb(int index);
} // namespace platform

// Foreground mix: how a drawn pel combines with the pel already there.
enum MixMode : int {
    FM_OR = 1,        // bitwise OR of the RGB values
    FM_OVERPAINT = 2, // the colour replaces the pel
    FM_XOR = 4,       // bitwise XOR of the RGB values: drawing the same thing twice restores the pels
};

// Background mix: what happens to the pels of a fill pattern's zero bits (and to the cells behind text).
enum BackgroundMix : int {
    BM_OVERPAINT = 2,  // they take the background colour
    BM_LEAVEALONE = 5, // they are left as they are (the default)
};

// Fill patterns of boxes, filled arcs and areas: 8 x 8 pels (on paper: pels of 1/96 inch, see above),
// anchored at device (0, 0) and repeated. One bits take the current colour with the foreground mix, zero bits
// the background colour with the background mix.
enum PatternSymbol : int {
    // A sparse dot pattern (a quarter of the pels). Row bytes for y mod 8 = 0 .. 7, counted from the bottom;
    // bit 7 is x mod 8 = 0: 0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22.
    PATSYM_DENSE6 = 6,
    PATSYM_SOLID = 16, // every bit one (the default)
    PATSYM_BLANK = 64, // every bit zero
};

// Line types: fixed pel patterns of 8 steps, one step per pel along the line's longer axis (on paper: per
// 1/96 inch, see above), starting with the first bit at the first pel. The pattern runs on along connected
// lines and starts again after a move.
enum LineType : int {
    LINETYPE_SOLID = 0,     // 11111111 (the default)
    LINETYPE_DOT = 1,       // 10101010
    LINETYPE_DOUBLEDOT = 2, // 10100000
};

// Line widths: multiples, in 16.16 fixed point, of the device's normal line width (one pel on screen and in
// images, the printer's own thinnest line on paper).
enum LineWidth : int {
    LINEWIDTH_NORMAL = 0x10000, // the normal width (the default)
    LINEWIDTH_THICK = 0x20000,  // twice the normal width
};

// What a box or a full arc draws.
enum DrawOutline : int {
    DRO_OUTLINE = 1,     // the outline: solid, in the colour, mix and line width
    DRO_FILL = 2,        // the inside and the edge, with the pattern
    DRO_OUTLINEFILL = 3, // the inside with the pattern, then the outline
};

// Flags of beginArea. Areas are always filled by the alternate (even-odd) rule.
enum AreaFlags : int {
    BA_NOBOUNDARY = 0,
    BA_BOUNDARY = 1, // the area's edges are drawn as lines after the fill
    BA_ALTERNATE = 0,
};

// Raster operations of bit blits.
enum RasterOp : int {
    ROP_SRCPAINT = 0xEE, // source OR target
};

// Corners of the box that a string would take, relative to its start point on the baseline, as the old
// platform gives them: top left (0, ascender), bottom left (0, -descender), top right (width, ascender),
// bottom right (width, -descender), and the concatenation point (width, 0) where a following string starts.
struct ITextBox {
    IPoint topLeft;
    IPoint bottomLeft;
    IPoint topRight;
    IPoint bottomRight;
    IPoint concatenation;
    bool operator==(const ITextBox&) const = default;
};

// Metrics of the current font, in world units.
struct IFontMetrics {
    int maxAscender = 0;
    int maxDescender = 0;
    int characterHeight = 0; // maxAscender + maxDescender: the distance between two baselines without gap
    int averageCharWidth = 0;
    bool operator==(const IFontMetrics&) const = default;
};

// Device capabilities. The resolutions are in pels per metre (3780 is 96 pels per inch). On screen width and
// height are the display's, not the window's.
struct IDeviceCaps {
    int width = 0;
    int height = 0;
    int horizontalResolution = 0;
    int verticalResolution = 0;
    bool operator==(const IDeviceCaps&) const = default;
};

// An area as setColour, setMix and setPattern, then beginArea(flags), a move to the first point, lines to the
// others and endArea draw it.
struct IAreaDrawing {
    int colour = CLR_BLACK;
    int mix = FM_OVERPAINT;
    int pattern = PATSYM_SOLID;
    int flags = 0;
    std::span<const IPoint> points;
};

class IPresentationSpace {
  public:
    IPresentationSpace() = default;
    IPresentationSpace(const IPresentationSpace&) = delete;
    IPresentationSpace& operator=(const IPresentationSpace&) = delete;
    virtual ~IPresentationSpace();

    // --- attributes (defaults in brackets) ---

    // Foreground colour, an index 0-15 [CLR_BLACK].
    virtual void setColour(int index);
    int colour() const { return colour_; }
    // [FM_OVERPAINT]
    virtual void setMix(int mix);
    int mix() const { return mix_; }
    // [CLR_WHITE]
    virtual void setBackgroundColour(int index);
    int backgroundColour() const { return backgroundColour_; }
    // [BM_LEAVEALONE]
    virtual void setBackgroundMix(int mix);
    int backgroundMix() const { return backgroundMix_; }
    // [PATSYM_SOLID]
    virtual void setPattern(int pattern);
    int pattern() const { return pattern_; }
    // [LINETYPE_SOLID]
    virtual void setLineType(int type);
    int lineType() const { return lineType_; }
    // 16.16 fixed point; 0 or less is ignored [LINEWIDTH_NORMAL]
    virtual void setLineWidth(int width);
    int lineWidth() const { return lineWidth_; }

    // The font of the strings: its face name, and its point size when it has one. A font without a point size
    // of its own (pointSize() 0) is scaled to the character box; with no character box either it is drawn at
    // 10 points. Bold and italic are used; the other attributes are not. [IFont()]
    virtual void setFont(const IFont& font);
    const IFont& font() const { return font_; }
    // The size of a scalable font's characters in world units: the height is the em height, the width scales
    // the characters horizontally (equal to the height for their natural shape). Negative sizes are ignored.
    // [0 x 0: none]
    virtual void setCharBox(ISize box);
    ISize charBox() const { return charBox_; }

    // --- position and transformation ---

    IPoint currentPosition() const { return position_; }
    // Sets the current position; inside an area it also begins a new figure.
    virtual void move(IPoint point);

    // Added to every world coordinate on its way to the device: where the world origin lies on the page.
    // [(0, 0)]
    virtual void setDefaultViewTranslation(IPoint translation);
    IPoint defaultViewTranslation() const { return translation_; }

    // Nothing is drawn outside these world coordinates (both corners inclusive, given in either order).
    // [none: the whole device]
    virtual void setViewingLimits(IPoint lowerLeft, IPoint upperRight);
    bool hasViewingLimits() const { return hasLimits_; }
    IPoint viewingLimitsLowerLeft() const { return limitsLowerLeft_; }
    IPoint viewingLimitsUpperRight() const { return limitsUpperRight_; }

    // --- primitives ---

    // A line from the current position to `end` (both ends included; a line that continues a line drawn just
    // before does not draw their common pel again); the current position becomes `end`. Colour, mix, line
    // type and line width apply. Inside an area it adds an edge instead.
    virtual void line(IPoint end) = 0;
    // One pel in the current colour and mix. The current position stays.
    virtual void setPel(IPoint point) = 0;
    // setPel for each point in order; a space may set them in one go.
    virtual void setPels(std::span<const IPoint> points);
    // A box with the corners current position and `corner` (inclusive), DRO_OUTLINE, DRO_FILL or
    // DRO_OUTLINEFILL. The current position stays.
    virtual void box(int control, IPoint corner) = 0;
    // A full circle around the current position with radius multiplier / 65536 world units (16.16 fixed
    // point; the arc parameters are the default 1:1, so the multiplier is the radius). DRO_OUTLINE, DRO_FILL
    // or DRO_OUTLINEFILL; inside an area it adds the circle as a closed figure instead. The current position
    // stays.
    virtual void fullArc(int control, long multiplier) = 0;

    // Between beginArea and endArea, move, line and fullArc collect closed figures instead of drawing (a move
    // or the end closes the figure with a line back to its start); other primitives draw as usual. endArea
    // fills the figures by the even-odd rule with the pattern (the pels of the edges belong to the area),
    // then, with BA_BOUNDARY, draws the edges with the line attributes. The current position stays where the
    // last move or line left it. A beginArea during an area restarts it; endArea without beginArea does
    // nothing.
    virtual void beginArea(int flags) = 0;
    virtual void endArea() = 0;

    // Copies `bitmap` unscaled with its lower-left pel at `lowerLeft`, combining each pel of the bitmap with
    // the target by `rop` (ROP_SRCPAINT: OR). Pels outside the device or the viewing limits are left out.
    virtual void bitBlt(const IBitmap& bitmap, IPoint lowerLeft, int rop = ROP_SRCPAINT) = 0;

    // A string (code page 850) with the left end of its baseline at `start`, in the current colour and mix
    // with the current font; with BM_OVERPAINT its text box is first filled with the background colour. The
    // current position becomes the concatenation point.
    virtual void charStringAt(IPoint start, const IString& text) = 0;
    // The text box of `text` in the current font (see ITextBox).
    virtual ITextBox queryTextBox(const IString& text) const = 0;
    virtual IFontMetrics fontMetrics() const = 0;

    // Fills the device within the viewing limits with the background colour.
    virtual void erase() = 0;
    // Fills `rectangle` (left and bottom inclusive, right and top exclusive, in world coordinates) with
    // colour `index`, overpainting; clipped by the viewing limits.
    virtual void fillRect(const IRectangle& rectangle, int index) = 0;
    // fillRect(rectangle, index), then the calls that draw `area`, in that order. The result is theirs; a
    // space may write the pels of both in one pass (the image space writes each row once).
    virtual void fillRectThenArea(const IRectangle& rectangle, int index, const IAreaDrawing& area);

    // --- queries ---

    virtual IDeviceCaps deviceCaps() const = 0;
    // The size of the drawing surface in world units (pels, or 0.001 inch on paper).
    virtual ISize pageSize() const = 0;

  protected:
    // The calls that draw `area`.
    void drawAreaCalls(const IAreaDrawing& area);
    // For the kinds: set the current position without starting a figure.
    void setCurrentPosition(IPoint point) { position_ = point; }

  private:
    int colour_ = CLR_BLACK;
    int mix_ = FM_OVERPAINT;
    int backgroundColour_ = CLR_WHITE;
    int backgroundMix_ = BM_LEAVEALONE;
    int pattern_ = PATSYM_SOLID;
    int lineType_ = LINETYPE_SOLID;
    int lineWidth_ = LINEWIDTH_NORMAL;
    IFont font_;
    ISize charBox_;
    IPoint position_;
    IPoint translation_;
    bool hasLimits_ = false;
    IPoint limitsLowerLeft_;
    IPoint limitsUpperRight_;
};
