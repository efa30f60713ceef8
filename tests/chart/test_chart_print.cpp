// The printed page as drawing calls, on a recording space: where the square goes on the page, the field it
// shows, its layers, the print colours, the four corner labels and the border; and the job's end when no
// queue can be opened (no spooler is needed here: the queue's name names none).
#include "chart/print_request.hpp"
#include "chart_test_support.hpp"
#include "layer_order.hpp"
#include "platform/ialarm.hpp"
#include "recording_presentation_space.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using charttest::ChartFixture;
using charttest::ProgressWindow;
using charttest::pumpUntil;
using Op = RecordingPresentationSpace::Op;

constexpr long march5th2024 = 2460375;

// What the page was set up with.
struct PageSetUp {
    double scaleX = 0, scaleY = 0;
    int width = 0, height = 0, mix = 0, printing = 0, labelGap = 0;
    bool seen = false;
};

class PrintedPage : public ::testing::Test {
  protected:
    void SetUp() override
    {
        IAlarm::setTestHook([this](int) { ++beeps; });
        openData.logicalAddress = "No such queue";
        request.deviceOpenData = &openData;
        request.continueFlag = &progress.continuePrinting;
        request.progressWindow = progress.frame.handle();
        f.settings.disablePrintThread();
    }
    void TearDown() override { IAlarm::setTestHook({}); }

    // The chart at 21:07 on 5 March 2024, held there, after a job whose queue could not be opened: the chart
    // keeps that job's continue flag for the page drawn next.
    ChartWindow& build(ISize size = ISize(400, 300))
    {
        ChartWindow& chart = f.build(size);
        chart.setDateTime(IDate(march5th2024), ITime(21, 7), f.settings.timeZone(), f.settings.longitude(),
                          0);
        chart.freeze();
        chart.startPrint(&request);
        EXPECT_TRUE(pumpUntil([&] { return progress.ended.load() == 1; }));
        chart.setPrintHook([this](ChartWindow::PrintStage stage, const RenderContext* context) {
            if (stage != ChartWindow::PrintStage::pageSetUp || !context)
                return;
            setUp = {context->scaleX, context->scaleY,   context->width,    context->height,
                     context->mix,    context->printing, context->labelGap, true};
        });
        return chart;
    }

    std::unique_ptr<RecordingPresentationSpace> drawPage(ChartWindow& chart, ISize page)
    {
        auto space = std::make_unique<RecordingPresentationSpace>(page);
        chart.drawPrintPage(space.get());
        return space;
    }

    ChartFixture f;
    std::atomic<int> beeps{0};
    IDeviceOpenData openData;
    ProgressWindow progress;
    PrintRequest request;
    PageSetUp setUp;
};

TEST_F(PrintedPage, AQueueThatCannotBeOpenedBeepsOnceAndEndsTheJob)
{
    ChartWindow& chart = f.build();
    chart.startPrint(&request);
    // With the print thread off the job has run; its end is posted, not sent.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(progress.ended, 0);
    EXPECT_TRUE(pumpUntil([&] { return progress.ended.load() == 1; }));

    f.settings = Settings(); // the print thread on again
    charttest::setBoulder(f.settings);
    chart.startPrint(&request);
    EXPECT_TRUE(pumpUntil([&] { return progress.ended.load() == 2; }));
    EXPECT_EQ(beeps, 2);
}

struct PlacementCase {
    const char* name;
    ISize page;
    int side;
    IPoint translation;
};

const PlacementCase placementCases[] = {
    // Portrait: at the top, with the side margin also at the top.
    {"Portrait", {8000, 11000}, 7200, {400, 3400}},
    // Landscape and square pages: centred both ways.
    {"Landscape", {11000, 8000}, 7200, {1900, 400}},
    {"Square", {8000, 8000}, 7200, {400, 400}},
    // Odd sizes: every step truncates.
    {"OddPortrait", {8269, 11693}, 7442, {413, 3838}},
};

class PrintedPagePlacement : public PrintedPage, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PrintedPagePlacement, PutsTheSquareOf90PerCentOfTheShorterSide)
{
    const PlacementCase& c = GetParam();
    ChartWindow& chart = build();
    const auto drawn = drawPage(chart, c.page);
    const auto& space = *drawn;
    const auto translations = space.callsOf(Op::setDefaultViewTranslation);
    ASSERT_EQ(translations.size(), 1u);
    EXPECT_EQ(translations[0].point, c.translation);
    ASSERT_TRUE(setUp.seen);
    EXPECT_EQ(setUp.width, c.side);
    EXPECT_EQ(setUp.height, c.side);
    EXPECT_EQ(setUp.mix, FM_OVERPAINT);
    EXPECT_EQ(setUp.printing, 1);

    // The border, last, is a thick outline around the square with limits wide enough for its width.
    const auto& calls = space.calls();
    ASSERT_GE(calls.size(), 3u);
    const auto& border = calls.back();
    EXPECT_EQ(border.op, Op::box);
    EXPECT_EQ(border.value, DRO_OUTLINE);
    EXPECT_EQ(border.from, IPoint(0, 0));
    EXPECT_EQ(border.point, IPoint(c.side, c.side));
    EXPECT_EQ(border.lineWidth, LINEWIDTH_THICK);
    const auto limits = space.callsOf(Op::setViewingLimits);
    ASSERT_EQ(limits.size(), 2u);
    EXPECT_EQ(limits[0].point, IPoint(0, 0));
    EXPECT_EQ(limits[0].point2, IPoint(c.side, c.side));
    EXPECT_EQ(limits[1].point, IPoint(-c.side, -c.side));
    EXPECT_EQ(limits[1].point2, IPoint(2 * c.side, 2 * c.side));
}

INSTANTIATE_TEST_SUITE_P(Pages, PrintedPagePlacement, ::testing::ValuesIn(placementCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FieldCase {
    const char* name;
    ISize window;
    double zoomBy;
    // The field across the side, in radians; 0: the window's own across field at that zoom.
    double field;
};

const FieldCase fieldCases[] = {
    {"WiderThan180PrintsHalfACircle", {400, 300}, 0.1, 3.1415926536},
    {"NarrowerThan9DegreesPrints9", {100, 80}, 10.0, 3.1415926536 / 20},
    {"TheLargerOfTheWindowsFields", {400, 300}, 1.0, 0.0},
};

class PrintedPageField : public PrintedPage, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(PrintedPageField, SpansTheSquaresSide)
{
    const FieldCase& c = GetParam();
    f.settings.setView(30, 180, c.zoomBy);
    ChartWindow& chart = build(c.window);
    drawPage(chart, ISize(8000, 11000));
    ASSERT_TRUE(setUp.seen);
    const double field =
        c.field > 0 ? c.field : c.window.width / (f.settings.zoom() * chart.horizontalPixelsPerRadian());
    EXPECT_DOUBLE_EQ(setUp.scaleX, 7200 / field);
    EXPECT_DOUBLE_EQ(setUp.scaleY, 7200 / field);
}

INSTANTIATE_TEST_SUITE_P(Fields, PrintedPageField, ::testing::ValuesIn(fieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The last four strings of the page are the corner labels; the recording space's characters are 8 wide and
// 16 high, so a label of n characters has a box of 8n + 8 by 20.
struct Label {
    IString text;
    IPoint start;
};

std::vector<Label> cornerLabels(const RecordingPresentationSpace& space)
{
    const auto strings = space.callsOf(Op::charStringAt);
    std::vector<Label> labels;
    for (std::size_t i = strings.size() >= 4 ? strings.size() - 4 : 0; i < strings.size(); ++i)
        labels.push_back({strings[i].text, strings[i].point});
    return labels;
}

TEST_F(PrintedPage, CornerLabelsSitInTheSquaresCornersInTheirBoxes)
{
    ChartWindow& chart = build();
    const auto drawn = drawPage(chart, ISize(8000, 8000));
    const auto& space = *drawn;
    const auto labels = cornerLabels(space);
    ASSERT_EQ(labels.size(), 4u);
    const int side = 7200;
    const auto boxWidth = [](const IString& text) { return static_cast<int>(text.size()) * 8 + 8; };
    EXPECT_EQ(labels[0].text, "Orlamber");
    EXPECT_EQ(labels[0].start, IPoint(3, side - 15));
    EXPECT_EQ(labels[1].text, "2024/03/05 09:07 PM");
    EXPECT_EQ(labels[1].start, IPoint(side - boxWidth(labels[1].text) + 3, side - 15));
    EXPECT_EQ(labels[2].text, "Long = -105:16, Lat = 40:01");
    EXPECT_EQ(labels[2].start, IPoint(3, 5));
    EXPECT_EQ(labels[3].text, "Alt = 90, Az = 180");
    EXPECT_EQ(labels[3].start, IPoint(side - boxWidth(labels[3].text) + 3, 5));

    // Each label: a white box blanks the chart, a thick black frame with a blank fill goes round it, and
    // the text overpaints its own background.
    const auto strings = space.callsOf(Op::charStringAt);
    const auto& text = strings.back();
    EXPECT_EQ(text.colour, CLR_BLACK);
    EXPECT_EQ(text.backgroundColour, CLR_WHITE);
    EXPECT_EQ(text.mix, FM_OVERPAINT);
    EXPECT_EQ(text.backgroundMix, BM_OVERPAINT);
    const auto boxes = space.callsOf(Op::box);
    ASSERT_GE(boxes.size(), 9u);
    const auto& blank = boxes[boxes.size() - 3];
    const auto& frame = boxes[boxes.size() - 2];
    EXPECT_EQ(blank.value, DRO_FILL);
    EXPECT_EQ(blank.colour, CLR_WHITE);
    EXPECT_EQ(blank.pattern, PATSYM_SOLID);
    EXPECT_EQ(frame.value, DRO_OUTLINEFILL);
    EXPECT_EQ(frame.colour, CLR_BLACK);
    EXPECT_EQ(frame.pattern, PATSYM_BLANK);
    EXPECT_EQ(frame.lineWidth, LINEWIDTH_THICK);
    const IPoint outer(side, 20);
    EXPECT_EQ(frame.from, outer);
    EXPECT_EQ(frame.point, IPoint(side - boxWidth(labels[3].text), 0));

    // The labels' font: "Helvetica Bold" at 12 points, a character box of 166 thousandths of an inch.
    const auto fonts = space.callsOf(Op::setFont);
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts.back().font.name(), "Helvetica Bold");
    EXPECT_EQ(fonts.back().font.pointSize(), 0);
    EXPECT_FALSE(fonts.back().font.isBold());
    EXPECT_EQ(space.callsOf(Op::setCharBox).back().size, ISize(166, 166));
}

TEST_F(PrintedPage, TwentyFourHourTimeAndAPaddedCityName)
{
    f.settings.setTwentyFourHour(true);
    f.settings.setCityName("Pelko, Colorado          ");
    ChartWindow& chart = build();
    const auto drawn = drawPage(chart, ISize(8000, 8000));
    const auto labels = cornerLabels(*drawn);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[1].text, "2024/03/05 21:07");
    // The box fits the stripped name.
    EXPECT_EQ(labels[2].text, "Pelko, Colorado");
    EXPECT_EQ(labels[2].start, IPoint(3, 5));
}

TEST_F(PrintedPage, ChartFontOnPaperGivesAQuarterOfItsCharacterBoxAsTheLabelGap)
{
    ChartWindow& chart = build();
    chart.setFont(IFont("DejaVu Sans", 10).setItalic());
    const auto drawn = drawPage(chart, ISize(8000, 8000));
    const auto& space = *drawn;
    const auto fonts = space.callsOf(Op::setFont);
    ASSERT_GE(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].font.name(), "DejaVu Sans");
    EXPECT_EQ(fonts[0].font.pointSize(), 0);
    EXPECT_TRUE(fonts[0].font.isItalic());
    EXPECT_EQ(space.callsOf(Op::setCharBox).front().size, ISize(138, 138));
    EXPECT_EQ(setUp.labelGap, 34);
}

TEST_F(PrintedPage, PrintColoursOnAWhitePage)
{
    f.settings.setView(0, 180, 1.0);
    ChartWindow& chart = build();
    const auto drawn = drawPage(chart, ISize(8000, 8000));
    const auto& space = *drawn;
    const auto erases = space.callsOf(Op::erase);
    ASSERT_EQ(erases.size(), 1u);
    EXPECT_EQ(erases[0].backgroundColour, CLR_WHITE);
    // Stars and the figure line in black, the ground in pale gray.
    const auto arcs = space.callsOf(Op::fullArc);
    ASSERT_FALSE(arcs.empty());
    EXPECT_TRUE(std::any_of(arcs.begin(), arcs.end(), [](const auto& c) { return c.colour == CLR_BLACK; }));
    const auto areas = space.callsOf(Op::endArea);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].colour, CLR_PALEGRAY);
    EXPECT_EQ(areas[0].pattern, PATSYM_DENSE6);
}

struct LineWidthCase {
    const char* name;
    bool thickLines;
    int chartLineWidth;
};

class PrintedPageLines : public PrintedPage, public ::testing::WithParamInterface<LineWidthCase> {};

TEST_P(PrintedPageLines, ThickLinesWidenTheChartLabelsAndBorderAreAlwaysThick)
{
    if (GetParam().thickLines)
        f.settings.setThickLines();
    f.settings.setView(0, 150, 1.0); // Orion's figure line in view
    ChartWindow& chart = build();
    const auto drawn = drawPage(chart, ISize(8000, 8000));
    const auto& space = *drawn;
    const auto lines = space.callsOf(Op::line);
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines)
        ASSERT_EQ(line.lineWidth, GetParam().chartLineWidth) << line.describe();
    EXPECT_EQ(space.calls().back().lineWidth, LINEWIDTH_THICK);
}

INSTANTIATE_TEST_SUITE_P(Widths, PrintedPageLines,
                         ::testing::Values(LineWidthCase{"Normal", false, LINEWIDTH_NORMAL},
                                           LineWidthCase{"Thick", true, LINEWIDTH_THICK}),
                         [](const auto& info) { return std::string(info.param.name); });

// The page draws every enabled layer once, whole and in the frame's order, between its set-up and its labels;
// a disabled layer draws nothing.
class PrintedPageLayers : public PrintedPage {
  protected:
    void SetUp() override
    {
        PrintedPage::SetUp();
        layerorder::showEveryLayer(f.settings);
    }

    struct Drawn {
        std::vector<std::string> page;
        // Where the layers begin.
        std::size_t layers = 0;
        // Each layer alone, from the page's context and with the space as the page's layers find it.
        layerorder::Drawings alone;
    };

    Drawn draw(ChartWindow& chart)
    {
        Drawn drawn;
        chart.setPrintHook([&](ChartWindow::PrintStage stage, const RenderContext* context) {
            if (stage != ChartWindow::PrintStage::pageSetUp || !context)
                return;
            const IPresentationSpace& page = *context->hps;
            drawn.layers = static_cast<const RecordingPresentationSpace&>(page).calls().size();
            for (int i = 0; i < layerorder::layerCount; ++i) {
                RecordingPresentationSpace alone(page.pageSize());
                alone.setDefaultViewTranslation(page.defaultViewTranslation());
                alone.setViewingLimits(page.viewingLimitsLowerLeft(), page.viewingLimitsUpperRight());
                alone.setColour(page.colour());
                alone.setMix(page.mix());
                alone.setBackgroundColour(page.backgroundColour());
                alone.setBackgroundMix(page.backgroundMix());
                alone.setPattern(page.pattern());
                alone.setLineType(page.lineType());
                alone.setLineWidth(page.lineWidth());
                alone.setFont(page.font());
                alone.setCharBox(page.charBox());
                alone.move(page.currentPosition());
                alone.clear();
                RenderContext copy = *context;
                copy.hps = &alone;
                (chart.*layerorder::layers[i].draw)(copy);
                drawn.alone[i] = layerorder::lines(alone);
            }
        });
        drawn.page = layerorder::lines(*drawPage(chart, pageSize));
        chart.setPrintHook({});
        return drawn;
    }

    // The same page for a job cancelled before its layers: they set attributes but draw nothing.
    Drawn cancelled(ChartWindow& chart)
    {
        progress.continuePrinting = 0;
        Drawn drawn = draw(chart);
        progress.continuePrinting = 1;
        return drawn;
    }

    // Expects the page to hold the layers `shown`, each whole as `alone` has it, in order after the page's
    // set-up; after them only the labels and the border, as the cancelled page `bare` has them after its
    // layers.
    static void expectLayers(const Drawn& drawn, const layerorder::Drawings& alone, const Drawn& bare,
                             const std::vector<int>& shown)
    {
        ASSERT_EQ(drawn.layers, bare.layers) << "the page is set up otherwise";
        ASSERT_LE(drawn.layers, drawn.page.size());
        ASSERT_LE(bare.layers, bare.page.size());
        EXPECT_TRUE(std::equal(bare.page.begin(),
                               bare.page.begin() + static_cast<std::ptrdiff_t>(bare.layers),
                               drawn.page.begin()))
            << "the page is set up otherwise";
        const std::size_t end = layerorder::matchLayers(drawn.page, drawn.layers, alone, shown, "page");
        const std::size_t bareEnd = layerorder::matchLayers(bare.page, bare.layers, bare.alone,
                                                            {0, 1, 2, 3, 4, 5, 6}, "cancelled page");
        if (end == std::string::npos || bareEnd == std::string::npos)
            return;
        const auto labels = drawn.page.begin() + static_cast<std::ptrdiff_t>(end);
        const auto bareLabels = bare.page.begin() + static_cast<std::ptrdiff_t>(bareEnd);
        ASSERT_EQ(drawn.page.end() - labels, bare.page.end() - bareLabels)
            << "the page draws more or less than the layers shown";
        const auto differ = std::mismatch(labels, drawn.page.end(), bareLabels);
        EXPECT_TRUE(differ.first == drawn.page.end())
            << "after the layers the page draws \"" << *differ.first << "\", a page without them \""
            << *differ.second << "\"";
    }

    const ISize pageSize{8000, 11000};
};

TEST_F(PrintedPageLayers, DrawsEveryLayerInTheFramesOrder)
{
    ChartWindow& chart = build();
    const Drawn drawn = draw(chart);
    for (int i = 0; i < layerorder::layerCount; ++i)
        ASSERT_FALSE(drawn.alone[i].empty()) << layerorder::layers[i].name << " draws nothing in this view";
    expectLayers(drawn, drawn.alone, cancelled(chart), {0, 1, 2, 3, 4, 5, 6});
}

TEST_F(PrintedPageLayers, ADisabledLayerDrawsNothingAndTheOthersKeepTheirOrder)
{
    ChartWindow& chart = build();
    const Drawn allOn = draw(chart);
    for (int off = 0; off < layerorder::layerCount; ++off) {
        const layerorder::LayerCase& layer = layerorder::layers[off];
        if (!layer.show)
            continue;
        SCOPED_TRACE(layer.name);
        (f.settings.*layer.show)(false);
        std::vector<int> shown;
        for (int i = 0; i < layerorder::layerCount; ++i)
            if (i != off)
                shown.push_back(i);
        expectLayers(draw(chart), allOn.alone, cancelled(chart), shown);
        (f.settings.*layer.show)(true);
    }
}

TEST_F(PrintedPage, ACancelledJobStillGetsItsLabelsAndBorder)
{
    ChartWindow& chart = build();
    progress.continuePrinting = 0;
    const auto drawn = drawPage(chart, ISize(8000, 8000));
    const auto& space = *drawn;
    EXPECT_TRUE(space.callsOf(Op::fullArc).empty()) << "a layer drew after the flag was cleared";
    EXPECT_EQ(space.callsOf(Op::charStringAt).size(), 4u);
    EXPECT_EQ(space.calls().back().value, DRO_OUTLINE);
}

} // namespace
