/*
 * Turns drawing calls into Call entries that a test can read back singly or as text. The setting
 * and drawing overrides start with record(), which appends an entry and copies the current
 * position and attributes from the base class, and then fill in their own arguments. Only after
 * that do they pass a change to the base class or move the current position, so an entry shows the
 * state before its call. The inArea_ flag, switched by beginArea() and endArea(), marks the moves,
 * lines and arcs made between them.
 */
#include "recording_presentation_space.hpp"

#include <sstream>

namespace {

// These names open the lines of describe(), so changing one changes the transcripts that tests
// compare. They match the enumerators except for setPel, which reads "pel".
const char* opName(RecordingPresentationSpace::Op op)
{
    using Op = RecordingPresentationSpace::Op;
    switch (op) {
    case Op::setColour:
        return "setColour";
    case Op::setMix:
        return "setMix";
    case Op::setBackgroundColour:
        return "setBackgroundColour";
    case Op::setBackgroundMix:
        return "setBackgroundMix";
    case Op::setPattern:
        return "setPattern";
    case Op::setLineType:
        return "setLineType";
    case Op::setLineWidth:
        return "setLineWidth";
    case Op::setFont:
        return "setFont";
    case Op::setCharBox:
        return "setCharBox";
    case Op::move:
        return "move";
    case Op::setDefaultViewTranslation:
        return "setDefaultViewTranslation";
    case Op::setViewingLimits:
        return "setViewingLimits";
    case Op::line:
        return "line";
    case Op::setPel:
        return "pel";
    case Op::box:
        return "box";
    case Op::fullArc:
        return "fullArc";
    case Op::beginArea:
        return "beginArea";
    case Op::endArea:
        return "endArea";
    case Op::bitBlt:
        return "bitBlt";
    case Op::charStringAt:
        return "charStringAt";
    case Op::erase:
        return "erase";
    case Op::fillRect:
        return "fillRect";
    }
    // Reached only by a value outside the enumerators, since each of them returns above. A new
    // enumerator needs a case here and in describe().
    return "?";
}

std::ostream& operator<<(std::ostream& out, IPoint p)
{
    return out << '(' << p.x << ',' << p.y << ')';
}

} // namespace

// Prints only the fields that matter for the kind of call; the rest of the snapshot can still be
// read from the Call. Attribute calls show the value asked for, not the one in force.
std::string RecordingPresentationSpace::Call::describe() const
{
    std::ostringstream out;
    out << opName(op);
    if (inArea)
        out << " in area";
    auto colourAndMix = [&] { out << " colour " << colour << " mix " << mix; };
    switch (op) {
    case Op::setColour:
    case Op::setMix:
    case Op::setBackgroundColour:
    case Op::setBackgroundMix:
    case Op::setPattern:
    case Op::setLineType:
    case Op::setLineWidth:
    case Op::beginArea:
        out << ' ' << value;
        break;
    case Op::setFont:
        out << " \"" << text << "\" " << font.pointSize() << (font.isBold() ? " bold" : "")
            << (font.isItalic() ? " italic" : "");
        break;
    case Op::setCharBox:
        out << ' ' << size.width << 'x' << size.height;
        break;
    case Op::move:
    case Op::setDefaultViewTranslation:
        out << ' ' << point;
        break;
    case Op::setViewingLimits:
        out << ' ' << point << '-' << point2;
        break;
    case Op::line:
        out << ' ' << from << '-' << point;
        // Inside an area the attributes are left out, because endArea prints those in force when
        // the area closes. A line from (1,2) to (5,6) then reads "line in area (1,2)-(5,6)".
        if (!inArea) {
            colourAndMix();
            out << " linetype " << lineType << " width " << lineWidth;
        }
        break;
    case Op::setPel:
        out << ' ' << point;
        colourAndMix();
        break;
    case Op::box:
        out << ' ' << value << ' ' << from << '-' << point;
        colourAndMix();
        out << " pattern " << pattern << " linetype " << lineType << " width " << lineWidth;
        break;
    case Op::fullArc:
        out << ' ' << value << " at " << from << " multiplier " << multiplier;
        if (!inArea) {
            colourAndMix();
            out << " pattern " << pattern;
        }
        break;
    case Op::endArea:
        colourAndMix();
        out << " pattern " << pattern << " linetype " << lineType << " width " << lineWidth;
        break;
    case Op::bitBlt:
        out << ' ' << size.width << 'x' << size.height << " at " << point << " rop " << value;
        break;
    case Op::charStringAt:
        out << ' ' << point << " \"" << text << '"';
        colourAndMix();
        break;
    case Op::erase:
        // The call has no argument, so the colour comes from the snapshot that record() took.
        out << " colour " << backgroundColour;
        break;
    case Op::fillRect:
        // This colour is the call's own argument; the colour attribute plays no part in it.
        out << ' ' << point << '-' << point2 << " colour " << value;
        break;
    }
    return out.str();
}

// The page size and device capabilities are only handed back to callers that ask; recorded calls
// are not clipped to them.
RecordingPresentationSpace::RecordingPresentationSpace(ISize pageSize, IDeviceCaps caps, TextModel model)
    : pageSize_(pageSize), caps_(caps), model_(model)
{
}

std::vector<RecordingPresentationSpace::Call> RecordingPresentationSpace::callsOf(Op op) const
{
    // The entries are copied, so the result stays valid after clear() or further drawing, unlike
    // references into calls().
    std::vector<Call> result;
    for (const auto& call : calls_) {
        if (call.op == op)
            result.push_back(call);
    }
    return result;
}

std::string RecordingPresentationSpace::transcript() const
{
    std::string text;
    for (const auto& call : calls_) {
        text += call.describe();
        // The last line ends with a newline too, so expected text must have one; with no calls the
        // transcript is empty.
        text += '\n';
    }
    return text;
}

RecordingPresentationSpace::Call& RecordingPresentationSpace::record(Op op)
{
    // The returned reference points into the vector and may dangle once another call is recorded,
    // so callers must fill in their fields before anything else can record.
    Call& call = calls_.emplace_back();
    call.op = op;
    call.from = currentPosition();
    call.colour = colour();
    call.mix = mix();
    call.backgroundColour = backgroundColour();
    call.backgroundMix = backgroundMix();
    call.pattern = pattern();
    call.lineType = lineType();
    call.lineWidth = lineWidth();
    return call;
}

// Attribute calls are recorded as made, with the value asked for; an invalid value leaves the attribute as it
// was, which the following drawing calls show.
void RecordingPresentationSpace::setColour(int index)
{
    // Recording comes before the base call. With colour 1 in force, setColour(7) gives an entry
    // with value 7 and colour 1; the next entry is the first that can show 7.
    record(Op::setColour).value = index;
    IPresentationSpace::setColour(index);
}

void RecordingPresentationSpace::setMix(int mix)
{
    record(Op::setMix).value = mix;
    IPresentationSpace::setMix(mix);
}

void RecordingPresentationSpace::setBackgroundColour(int index)
{
    record(Op::setBackgroundColour).value = index;
    IPresentationSpace::setBackgroundColour(index);
}

void RecordingPresentationSpace::setBackgroundMix(int mix)
{
    record(Op::setBackgroundMix).value = mix;
    IPresentationSpace::setBackgroundMix(mix);
}

void RecordingPresentationSpace::setPattern(int pattern)
{
    record(Op::setPattern).value = pattern;
    IPresentationSpace::setPattern(pattern);
}

void RecordingPresentationSpace::setLineType(int type)
{
    record(Op::setLineType).value = type;
    IPresentationSpace::setLineType(type);
}

void RecordingPresentationSpace::setLineWidth(int width)
{
    record(Op::setLineWidth).value = width;
    IPresentationSpace::setLineWidth(width);
}

void RecordingPresentationSpace::setFont(const IFont& font)
{
    Call& call = record(Op::setFont);
    call.font = font;
    // describe() prints the face name from text, not from font.
    call.text = font.name();
    IPresentationSpace::setFont(font);
}

void RecordingPresentationSpace::setCharBox(ISize box)
{
    record(Op::setCharBox).size = box;
    IPresentationSpace::setCharBox(box);
}

void RecordingPresentationSpace::move(IPoint point)
{
    Call& call = record(Op::move);
    call.point = point;
    // Set by hand here, in line() and in fullArc(), as record() does not copy the flag. Other
    // entries, a box within an area included, keep false.
    call.inArea = inArea_;
    IPresentationSpace::move(point);
}

void RecordingPresentationSpace::setDefaultViewTranslation(IPoint translation)
{
    record(Op::setDefaultViewTranslation).point = translation;
    IPresentationSpace::setDefaultViewTranslation(translation);
}

void RecordingPresentationSpace::setViewingLimits(IPoint lowerLeft, IPoint upperRight)
{
    Call& call = record(Op::setViewingLimits);
    call.point = lowerLeft;
    call.point2 = upperRight;
    IPresentationSpace::setViewingLimits(lowerLeft, upperRight);
}

void RecordingPresentationSpace::line(IPoint end)
{
    Call& call = record(Op::line);
    call.point = end;
    call.inArea = inArea_;
    // Must follow record(), which took the old position as the line's start. Two lines in a row
    // therefore join: the second entry's from is the first one's point.
    setCurrentPosition(end);
}

void RecordingPresentationSpace::setPel(IPoint point)
{
    record(Op::setPel).point = point;
}

void RecordingPresentationSpace::box(int control, IPoint corner)
{
    Call& call = record(Op::box);
    call.value = control;
    call.point = corner;
}

void RecordingPresentationSpace::fullArc(int control, long multiplier)
{
    Call& call = record(Op::fullArc);
    call.value = control;
    call.multiplier = multiplier;
    call.inArea = inArea_;
}

void RecordingPresentationSpace::beginArea(int flags)
{
    record(Op::beginArea).value = flags;
    // Set after recording, so the beginArea entry itself is not marked as in an area. Since
    // clear() leaves this flag alone, clearing between beginArea() and endArea() still marks later
    // lines.
    inArea_ = true;
}

void RecordingPresentationSpace::endArea()
{
    record(Op::endArea);
    inArea_ = false;
}

void RecordingPresentationSpace::bitBlt(const IBitmap& bitmap, IPoint lowerLeft, int rop)
{
    Call& call = record(Op::bitBlt);
    call.point = lowerLeft;
    // Only the bitmap's dimensions are kept, so a test can check the place and size of a blit but
    // not its pixels.
    call.size = {bitmap.width(), bitmap.height()};
    call.value = rop;
}

void RecordingPresentationSpace::charStringAt(IPoint start, const IString& text)
{
    Call& call = record(Op::charStringAt);
    call.point = start;
    call.text = text;
    // The position advances by the text's width and takes the start's height. With the default
    // model, three characters at (10, 20) leave it at (34, 20).
    setCurrentPosition({start.x + queryTextBox(text).concatenation.x, start.y});
}

ITextBox RecordingPresentationSpace::queryTextBox(const IString& text) const
{
    // Width depends on the length alone, and empty text gives width 0. By default a length of 2
    // gives 16, so the corners are (0, 12), (0, -4), (16, 12) and (16, -4), and the next text
    // starts at (16, 0).
    const int width = static_cast<int>(text.size()) * model_.charWidth;
    return {{0, model_.ascender},
            {0, -model_.descender},
            {width, model_.ascender},
            {width, -model_.descender},
            {width, 0}};
}

IFontMetrics RecordingPresentationSpace::fontMetrics() const
{
    // The third value is the full height, 12 + 4 = 16 by default. It agrees with the height of
    // queryTextBox(), so line spacing and text boxes computed by a test fit together.
    return {model_.ascender, model_.descender, model_.ascender + model_.descender, model_.charWidth};
}

void RecordingPresentationSpace::erase()
{
    record(Op::erase);
}

void RecordingPresentationSpace::fillRect(const IRectangle& rectangle, int index)
{
    Call& call = record(Op::fillRect);
    // The rectangle is stored as two corners, so describe() prints it in the same form as the
    // viewing limits.
    call.point = rectangle.bottomLeft();
    call.point2 = rectangle.topRight();
    call.value = index;
}
