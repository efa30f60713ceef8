// The print job: the chart as one page of a printer queue, in print colours, with four corner labels and a
// border, on a thread of its own unless the print thread is switched off.
#include "chart/chart_window.hpp"
#include "chart/print_request.hpp"
#include "chart/time_text.hpp"
#include "platform/ialarm.hpp"
#include "platform/iprinter_device.hpp"
#include "platform/iresource.hpp"
#include "resources/resource_ids.hpp"

#include <algorithm>

namespace {

constexpr int backgroundSlot = Settings::slotBackground;

// Colour slot and paper colour.
constexpr int printColours[][2] = {
    {0, CLR_BLACK},    {1, CLR_BLACK},    {2, CLR_BLACK},    {3, CLR_DARKGRAY},
    {4, CLR_BLACK},    {5, CLR_PALEGRAY}, {6, CLR_PALEGRAY}, {7, CLR_BLACK},
    {8, CLR_PALEGRAY}, {9, CLR_BLACK},    {10, CLR_WHITE},
};

constexpr unsigned labelPointSize = 12;

class PrintThreadFn : public IThreadFn {
  public:
    explicit PrintThreadFn(ChartWindow& chart) : chart_(chart) {}
    void run() override { chart_.printJob(); }

  private:
    ChartWindow& chart_;
};

} // namespace

void ChartWindow::startPrint(PrintRequest* request)
{
    if (!request)
        return;
    printRequest = request;
    if (!liveSettings->printThreadEnabled()) {
        printJob();
        return;
    }
    // The progress dialog is modal until the last job has posted its end; only its last steps may remain.
    if (printThread)
        printThread->waitForCompletion();
    auto thread = std::make_unique<IThread>();
    if (!thread->start(std::make_unique<PrintThreadFn>(*this))) {
        // Without a thread the job runs here, so that the progress dialog still hears its end.
        printJob();
        return;
    }
    printThread = std::move(thread);
}

void ChartWindow::printJob()
{
    const IString documentName = IResourceLibrary().loadString(resources::string_id::productName);
    const IDeviceOpenData* openData = printRequest->deviceOpenData;
    {
        std::lock_guard lock(printJobMutex);
        printContinueFlag = printRequest->continueFlag;
        printProgressWindow = printRequest->progressWindow;
        printJobRunning = true;
    }

    // While the job runs the painter gets the processor like any thread; an ordinary user may not lift a
    // thread out of the idle class, and the job prints all the same.
    const bool idle = liveSettings->idlePaint() != 0;
    if (idle)
        IThread::setPriority(paintThreadId, IThread::regular);

    std::unique_ptr<IPrinterDevice> device = openData ? IPrinterDevice::open(*openData) : nullptr;
    if (!device || !printContinueFlag) {
        IAlarm::sound(WA_ERROR);
    } else {
        IPresentationSpace* space = device->createPresentationSpace();
        device->startDocument(documentName);
        drawPrintPage(space);
        if (printHook)
            printHook(PrintStage::pageDrawn, nullptr);
        if (printContinueFlag->load() != 0) {
            // Making the document takes a while: a cancel until the moment it goes to the queue still holds
            // it back. The queue sees the document only then: one that refuses it is reported like one that
            // cannot be opened.
            bool cancelled = false;
            const int job = device->endDocument([&] {
                if (printHook)
                    printHook(PrintStage::handOver, nullptr);
                cancelled = printContinueFlag->load() == 0;
                return !cancelled;
            });
            if (job == 0 && !cancelled)
                IAlarm::sound(WA_ERROR);
        } else {
            device->abortDocument();
        }
        device.reset();
    }

    IWindowHandle progressWindow;
    {
        std::lock_guard lock(printJobMutex);
        printJobRunning = false;
        progressWindow = printProgressWindow;
    }
    progressWindow.postEvent(WM_COMMAND, resources::command::printJobEnded, 0);

    if (idle)
        IThread::setPriority(paintThreadId, IThread::idleTime);
}

void ChartWindow::drawPrintPage(IPresentationSpace* ps)
{
    Settings paperSettings(*liveSettings);
    SimulationClock paperClock(liveClock);
    paperClock.stop();
    RenderContext context(&paperSettings, &paperClock, printContinueFlag);

    const ISize page = ps->pageSize();
    const ISize window = size();

    const double z = paperSettings.zoom();
    const double fieldAcross = window.width / (z * pixelsPerRadianX);
    const double fieldUp = window.height / (z * pixelsPerRadianY);
    double field = fieldAcross > fieldUp ? fieldAcross : fieldUp;
    if (chart::pi < field)
        field = chart::pi;
    if (!(field >= chart::pi / 20))
        field = chart::pi / 20;

    const int side = std::min(page.width, page.height) * 9 / 10;
    const int dx = (page.width - side) / 2;
    const int dy = page.height > page.width ? page.height - side - dx : (page.height - side) / 2;
    ps->setDefaultViewTranslation(IPoint(dx, dy));
    ps->setBackgroundMix(BM_LEAVEALONE);

    context.scaleX = context.scaleY = side / field;
    context.hps = ps;
    context.width = context.height = side;
    context.mix = FM_OVERPAINT;
    context.printing = 1;

    for (const auto& [slot, colour] : printColours)
        paperSettings.setColour(slot, colour);

    const IFont chartFont = font();
    context.labelGap =
        static_cast<int>(setPrintFont(chartFont.name(), static_cast<unsigned>(chartFont.pointSize()),
                                      chartFont.isBold(), chartFont.isItalic(), ps));

    ps->setViewingLimits(IPoint(0, 0), IPoint(side, side));
    ps->setBackgroundColour(paperSettings.colour(backgroundSlot));
    ps->erase();
    if (paperSettings.thickLines())
        ps->setLineWidth(LINEWIDTH_THICK);

    buildMatrices(context);
    if (printHook)
        printHook(PrintStage::pageSetUp, &context);
    drawHorizon(context);
    drawDeepSky(context);
    drawStars(context);
    drawConstellations(context);
    drawAltAzGrid(context);
    drawEquatorialGrid(context);
    drawSolarSystem(context);

    ps->setColour(CLR_BLACK);
    ps->setBackgroundColour(CLR_WHITE);
    ps->setMix(FM_OVERPAINT);
    ps->setBackgroundMix(BM_OVERPAINT);
    ps->setPattern(PATSYM_BLANK);
    ps->setLineWidth(LINEWIDTH_THICK);
    setPrintFont("Helvetica Bold", labelPointSize, false, false, ps);

    IString productName = IResourceLibrary().loadString(resources::string_id::productName);
    drawCornerLabel(context, productName, "UL");

    IDate date;
    ITime time;
    int daylightSaving = 0;
    paperClock.localDateTime(date, time, daylightSaving);
    IString dateText = chart::timeText(date, time,
                                       paperSettings.twentyFourHour() ? chart::HourStyle::twentyFourHour
                                                                      : chart::HourStyle::twelveHour,
                                       chart::LeadingZero::keep);
    drawCornerLabel(context, dateText, "UR");

    IString site = paperSettings.locationCaption();
    drawCornerLabel(context, site, "LL");

    IString direction = paperSettings.directionText();
    drawCornerLabel(context, direction, "LR");

    // Wide limits: the thick border is not clipped at the square's edge.
    ps->setViewingLimits(IPoint(-side, -side), IPoint(2 * side, 2 * side));
    ps->move(IPoint(0, 0));
    ps->box(DRO_OUTLINE, IPoint(side, side));
}

void ChartWindow::drawCornerLabel(RenderContext& context, IString& text, const IString& corner)
{
    static const char* const blanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == IString::npos)
        text.clear();
    else
        text = text.substr(first, text.find_last_not_of(blanks) - first + 1);

    IPresentationSpace* ps = context.hps;
    const ITextBox box = ps->queryTextBox(text);
    const int h = box.topLeft.y - box.bottomLeft.y;
    const int w = box.topRight.x - box.topLeft.x;
    const int boxWidth = w + h / 2;
    const int boxHeight = h * 5 / 4;

    const bool left = corner == "UL" || corner == "LL";
    const bool lower = corner == "LL" || corner == "LR";
    const int x = left ? boxWidth : context.width;
    const int y = lower ? boxHeight : context.height;
    const IPoint outer(x, y);
    const IPoint inner(x - boxWidth, y - boxHeight);

    // Blank the chart under the label, then frame it.
    ps->move(outer);
    ps->setPattern(PATSYM_SOLID);
    ps->setColour(CLR_WHITE);
    ps->box(DRO_FILL, inner);
    ps->setColour(CLR_BLACK);
    ps->setPattern(PATSYM_BLANK);
    ps->box(DRO_OUTLINEFILL, inner);

    ps->charStringAt(IPoint(x - boxWidth + boxHeight * 3 / 16, y - boxHeight + boxHeight / 4), text);
}

unsigned ChartWindow::setPrintFont(const IString& faceName, unsigned pointSize, bool bold, bool italic,
                                   IPresentationSpace* ps)
{
    // A scalable font without a point size of its own: the character box sizes it.
    IFont font(faceName);
    font.setBold(bold).setItalic(italic).setOutline(false).setStrikeout(false).setUnderscore(false);
    ps->setFont(font);
    const unsigned charSize = pointSize * 1000 / 72;
    ps->setCharBox(ISize(static_cast<int>(charSize), static_cast<int>(charSize)));
    return charSize / 4;
}

bool ChartWindow::cancelPrintJob(long timeoutMs)
{
    {
        std::lock_guard lock(printJobMutex);
        if (printJobRunning && printContinueFlag)
            printContinueFlag->store(0);
    }
    if (!printThread)
        return true;
    return printThread->waitForCompletion(timeoutMs) || !printThread->isRunning();
}
