#pragma once
// A presentation space that draws nothing and records every call with its arguments, for tests of the
// drawing code: "a box from (1, 2) to (5, 6) in colour 7 with FM_XOR". Text queries answer from a fixed
// text model, so that what a test computes from them is predictable.
#include "platform/ipresentation_space.hpp"

#include <string>
#include <vector>

// The recording space's text: every character is `charWidth` wide and stands `ascender` above and
// `descender` below the baseline, whatever the font.
struct RecordingTextModel {
    int charWidth = 8;
    int ascender = 12;
    int descender = 4;
};

class RecordingPresentationSpace : public IPresentationSpace {
  public:
    enum class Op {
        setColour,
        setMix,
        setBackgroundColour,
        setBackgroundMix,
        setPattern,
        setLineType,
        setLineWidth,
        setFont,
        setCharBox,
        move,
        setDefaultViewTranslation,
        setViewingLimits,
        line,
        setPel,
        box,
        fullArc,
        beginArea,
        endArea,
        bitBlt,
        charStringAt,
        erase,
        fillRect,
    };

    struct Call {
        Op op = Op::erase;
        // The call's point: the end of a line, the pel, the far corner of a box, the lower left of a blit,
        // the start of a string, a move's target, the translation, the lower left of the limits or of
        // fillRect.
        IPoint point;
        // The current position before the call: the start of a line, the first corner of a box, the centre of
        // an arc.
        IPoint from;
        // The upper right of the viewing limits; the right and top (exclusive) of fillRect.
        IPoint point2;
        // The call's int argument: the colour index, mix, pattern, line type or width, box or arc control,
        // area flags, raster operation, or the colour of fillRect.
        int value = 0;
        long multiplier = 0; // fullArc
        IString text;        // charStringAt; the face name of setFont
        ISize size;          // setCharBox; the bitmap's size of bitBlt
        IFont font;          // setFont
        // The attributes in force when the call was made.
        int colour = CLR_BLACK;
        int mix = FM_OVERPAINT;
        int backgroundColour = CLR_WHITE;
        int backgroundMix = BM_LEAVEALONE;
        int pattern = PATSYM_SOLID;
        int lineType = LINETYPE_SOLID;
        int lineWidth = LINEWIDTH_NORMAL;
        bool inArea = false; // a move, line or arc collected into an area

        // One readable line, e.g. "box 3 (1,2)-(5,6) colour 7 mix 4 pattern 16 linetype 0 width 65536".
        std::string describe() const;
    };

    using TextModel = RecordingTextModel;

    explicit RecordingPresentationSpace(ISize pageSize = {640, 480},
                                        IDeviceCaps caps = {1024, 768, 3780, 3780}, TextModel model = {});

    const std::vector<Call>& calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<Call> callsOf(Op op) const;
    // describe() of every call, one line each.
    std::string transcript() const;
    void clear() { calls_.clear(); }

    void setColour(int index) override;
    void setMix(int mix) override;
    void setBackgroundColour(int index) override;
    void setBackgroundMix(int mix) override;
    void setPattern(int pattern) override;
    void setLineType(int type) override;
    void setLineWidth(int width) override;
    void setFont(const IFont& font) override;
    void setCharBox(ISize box) override;
    void move(IPoint point) override;
    void setDefaultViewTranslation(IPoint translation) override;
    void setViewingLimits(IPoint lowerLeft, IPoint upperRight) override;
    void line(IPoint end) override;
    void setPel(IPoint point) override;
    void box(int control, IPoint corner) override;
    void fullArc(int control, long multiplier) override;
    void beginArea(int flags) override;
    void endArea() override;
    void bitBlt(const IBitmap& bitmap, IPoint lowerLeft, int rop = ROP_SRCPAINT) override;
    void charStringAt(IPoint start, const IString& text) override;
    ITextBox queryTextBox(const IString& text) const override;
    IFontMetrics fontMetrics() const override;
    void erase() override;
    void fillRect(const IRectangle& rectangle, int index) override;
    IDeviceCaps deviceCaps() const override { return caps_; }
    ISize pageSize() const override { return pageSize_; }

  private:
    Call& record(Op op);

    ISize pageSize_;
    IDeviceCaps caps_;
    TextModel model_;
    bool inArea_ = false;
    std::vector<Call> calls_;
};
