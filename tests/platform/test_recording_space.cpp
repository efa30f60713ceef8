// The recording presentation space: what drawing code did, in order, with the attributes in force.
#include "recording_presentation_space.hpp"

#include <gtest/gtest.h>

using Op = RecordingPresentationSpace::Op;

// Each record holds the position before the call and the attributes at that moment, so the later
// switch to white and FM_OR must not show in the box recorded earlier.
TEST(RecordingSpace, RecordsDrawingCallsWithTheirPositionsAndTheAttributesInForce)
{
    RecordingPresentationSpace space;
    space.setColour(CLR_DARKGRAY);
    space.setMix(FM_XOR);
    space.move({10, 20});
    space.box(DRO_OUTLINE, {30, 5});
    space.setColour(CLR_WHITE);
    space.setMix(FM_OR);
    space.line({40, 50});
    space.line({41, 52});
    // The multiplier is 3 * 65536 and is recorded unscaled.
    space.fullArc(DRO_OUTLINEFILL, 196608);
    const IBitmap star(5, 5, std::vector<std::uint8_t>(25, CLR_BLACK));
    // No size is passed; the 5x5 expected below comes from the bitmap itself.
    space.bitBlt(star, {3, 4});

    const auto boxes = space.callsOf(Op::box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].from, IPoint(10, 20));
    EXPECT_EQ(boxes[0].point, IPoint(30, 5));
    EXPECT_EQ(boxes[0].value, DRO_OUTLINE);
    EXPECT_EQ(boxes[0].colour, CLR_DARKGRAY);
    EXPECT_EQ(boxes[0].mix, FM_XOR);

    const auto lines = space.callsOf(Op::line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].from, IPoint(40, 50));
    EXPECT_EQ(lines[1].point, IPoint(41, 52));
    EXPECT_EQ(lines[1].colour, CLR_WHITE);

    const auto arcs = space.callsOf(Op::fullArc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].from, IPoint(41, 52)); // the centre: where the last line ended
    EXPECT_EQ(arcs[0].multiplier, 196608);

    EXPECT_EQ(space.callsOf(Op::bitBlt).at(0).size, ISize(5, 5));
    // Attribute calls and moves count too: two attributes, move, box, two attributes, two lines,
    // arc and bitBlt make 10. So the box is call 3 and the bitBlt call 9.
    EXPECT_EQ(space.calls().size(), 10u);
    // Colour 8 and mix 4 are the CLR_DARKGRAY and FM_XOR set above. Pattern, line type and width
    // were not set here, so the text also pins their initial values.
    EXPECT_EQ(space.calls()[3].describe(),
              "box 1 (10,20)-(30,5) colour 8 mix 4 pattern 16 linetype 0 width 65536");
    EXPECT_EQ(space.calls()[9].describe(), "bitBlt 5x5 at (3,4) rop 238");
    EXPECT_NE(space.transcript().find("fullArc 3 at (41,52) multiplier 196608 colour 0 mix 1"),
              std::string::npos);
}

// The values 16, 3 and 5 are the invalid ones. The pel drawn at the end serves as a probe, since
// its record carries the attributes in force.
TEST(RecordingSpace, AnInvalidAttributeIsRecordedButLeavesTheStateAlone)
{
    RecordingPresentationSpace space;
    space.setColour(CLR_RED);
    space.setColour(16);
    space.setMix(3);
    space.setPattern(PATSYM_DENSE6);
    space.setPattern(5);
    space.setPel({1, 1});
    const auto set = space.callsOf(Op::setColour);
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[1].value, 16);
    const auto pel = space.callsOf(Op::setPel).at(0);
    EXPECT_EQ(pel.colour, CLR_RED);
    // No valid mix was set before the rejected 3, so this is the initial mix.
    EXPECT_EQ(pel.mix, FM_OVERPAINT);
    EXPECT_EQ(pel.pattern, PATSYM_DENSE6);
}

TEST(RecordingSpace, TextQueriesAgreeWithEachOtherAndMoveTheCurrentPosition)
{
    // The last argument fixes the text measures: 6 across for each character, 10 above the
    // baseline and 3 below. "Vega" is thus 4 * 6 = 24 wide and runs from -3 to 10, a height of 13.
    RecordingPresentationSpace space({640, 480}, {1024, 768, 3780, 3780}, {6, 10, 3});
    const ITextBox box = space.queryTextBox("Vega");
    EXPECT_EQ(box, (ITextBox{{0, 10}, {0, -3}, {24, 10}, {24, -3}, {24, 0}}));
    const IFontMetrics metrics = space.fontMetrics();
    EXPECT_EQ(metrics.maxDescender, -box.bottomLeft.y);
    EXPECT_EQ(metrics.characterHeight, box.topLeft.y - box.bottomLeft.y);

    space.charStringAt({100, 50}, "Vega");
    // The text starts at x 100 and advances by its width of 24. The record keeps the starting
    // point.
    EXPECT_EQ(space.currentPosition(), IPoint(124, 50));
    const auto text = space.callsOf(Op::charStringAt).at(0);
    EXPECT_EQ(text.point, IPoint(100, 50));
    EXPECT_EQ(text.text, "Vega");
}

// The calls are numbered from 0: setPattern, beginArea, move, line, endArea, and the line after
// the area. Only figures between beginArea and endArea are marked, and the pattern is checked on
// the endArea record.
TEST(RecordingSpace, MarksTheFiguresOfAnArea)
{
    RecordingPresentationSpace space;
    space.setPattern(PATSYM_DENSE6);
    space.beginArea(BA_BOUNDARY);
    space.move({0, 0});
    space.line({5, 0});
    space.endArea();
    space.line({5, 5});
    const auto& calls = space.calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_TRUE(calls[2].inArea);
    EXPECT_TRUE(calls[3].inArea);
    EXPECT_EQ(calls[4].op, Op::endArea);
    EXPECT_EQ(calls[4].pattern, PATSYM_DENSE6);
    EXPECT_FALSE(calls[5].inArea);
    EXPECT_EQ(calls[3].describe(), "line in area (0,0)-(5,0)");
}

// Comparing whole transcripts makes the order count as well as the calls. Three points give one
// move and two lines; no closing line back to the first point is recorded.
TEST(RecordingSpace, AClearWithAnAreaIsRecordedAsTheClearAndThenTheAreaCalls)
{
    const IPoint points[] = {{1, 2}, {30, 4}, {12, 25}};
    RecordingPresentationSpace together;
    together.fillRectThenArea(IRectangle(0, 0, 40, 30), CLR_BLACK,
                              {CLR_CYAN, FM_OVERPAINT, PATSYM_DENSE6, BA_BOUNDARY, points});

    RecordingPresentationSpace separately;
    separately.fillRect(IRectangle(0, 0, 40, 30), CLR_BLACK);
    separately.setColour(CLR_CYAN);
    separately.setMix(FM_OVERPAINT);
    separately.setPattern(PATSYM_DENSE6);
    separately.beginArea(BA_BOUNDARY);
    separately.move(points[0]);
    separately.line(points[1]);
    separately.line(points[2]);
    separately.endArea();
    EXPECT_EQ(together.transcript(), separately.transcript());
}
