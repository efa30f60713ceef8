// The chart's print job against the real spooler: the printed page of 5 March 2024, 21:07, looked at as an
// image and read back as text; cancelling; a queue that cannot be opened; the print thread switched off;
// shutdown while a job runs; the painter's priority while a job runs.
#include "chart/print_request.hpp"
#include "chart_test_support.hpp"
#include "platform/ialarm.hpp"
#include "spooler_test_support.hpp"

#include <QFile>
#include <unistd.h>

namespace {

using namespace spoolertest;
using charttest::ChartFixture;
using charttest::PaintThread;
using charttest::ProgressWindow;
using charttest::pumpUntil;

constexpr long march5th2024 = 2460375;

// Where the printed square lies in an image of the page, and whether it is drawn there.
struct Square {
    int left, top, side;
};

// The square of 90 per cent of the shorter side: at the top of a portrait page with equal margins left,
// right and at the top, centred on a landscape page. A landscape page may come out turned onto portrait
// paper; the centred square is the same either way.
Square expectedSquare(const QImage& image, bool centred)
{
    const int shorter = std::min(image.width(), image.height());
    const int side = shorter * 9 / 10;
    const int left = (image.width() - side) / 2;
    const int top = centred ? (image.height() - side) / 2 : left;
    return {left, top, side};
}

bool isWhite(QRgb pixel)
{
    return qGray(pixel) > 245;
}

// Pels darker than `limit` in a rectangle.
int darkPixels(const QImage& image, const QRect& area, int limit = 128)
{
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += qGray(image.pixel(x, y)) < limit;
    return count;
}

int nonWhitePixels(const QImage& image, const QRect& area)
{
    int count = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += !isWhite(image.pixel(x, y));
    return count;
}

// A white page outside the square, the thick border along its four edges, black marks inside.
void checkPage(const QImage& image, bool centred)
{
    ASSERT_FALSE(image.isNull());
    const Square s = expectedSquare(image, centred);
    const int margin = 4; // the border's width, antialiasing and rounding
    const int right = s.left + s.side;
    const int bottom = s.top + s.side;
    EXPECT_EQ(nonWhitePixels(image, QRect(0, 0, image.width(), s.top - margin)), 0) << "above the square";
    EXPECT_EQ(nonWhitePixels(image, QRect(0, bottom + margin, image.width(), image.height())), 0)
        << "below the square";
    EXPECT_EQ(nonWhitePixels(image, QRect(0, 0, s.left - margin, image.height())), 0) << "left of the square";
    EXPECT_EQ(nonWhitePixels(image, QRect(right + margin, 0, image.width(), image.height())), 0)
        << "right of the square";

    // The border: along the middle half of each edge nearly every pel of a thin strip is dark.
    const int quarter = s.side / 4;
    const int strip = 2 * margin + 1;
    const int expected = 2 * quarter * 9 / 10;
    EXPECT_GE(darkPixels(image, QRect(s.left + quarter, s.top - margin, 2 * quarter, strip)), expected)
        << "top";
    EXPECT_GE(darkPixels(image, QRect(s.left + quarter, bottom - margin, 2 * quarter, strip)), expected)
        << "bottom";
    EXPECT_GE(darkPixels(image, QRect(s.left - margin, s.top + quarter, strip, 2 * quarter)), expected)
        << "left";
    EXPECT_GE(darkPixels(image, QRect(right - margin, s.top + quarter, strip, 2 * quarter)), expected)
        << "right";

    // Black stars and lines in the square (its inside, away from the border).
    EXPECT_GT(darkPixels(image,
                         QRect(s.left + 2 * margin, s.top + s.side / 5, s.side - 4 * margin, s.side / 4), 64),
              200);
}

class ChartPrinting : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ORLM_REQUIRE_SPOOLER();
        IAlarm::setTestHook([this](int style) {
            if (style == WA_ERROR)
                ++beeps;
        });
        queue = testQueue();
        ASSERT_EQ(queue.name, queueName);
        openData.logicalAddress = queue.name;
        openData.driverName = queue.driverName;
        openData.driverData = &queue.driverData;
        openData.dataType = "PM_Q_STD";
        openData.comment = "Orlamber";
        request.deviceOpenData = &openData;
        request.continueFlag = &progress.continuePrinting;
        request.progressWindow = progress.frame.handle();
    }

    void TearDown() override { IAlarm::setTestHook({}); }

    // The chart at the default site (an empty profile's), looking south at the horizon, at 21:07 on
    // 5 March 2024, held there.
    ChartWindow& buildChart(PaintThread paintThread = PaintThread::on, ChartWindow::FrameHook hook = {})
    {
        f = std::make_unique<ChartFixture>(paintThread, ORLM_RUN_DIR "/ORLM.DB");
        f->settings.load();
        f->settings.setView(0, 180, 1.0);
        ChartWindow& chart = f->build(ISize(400, 300), std::move(hook));
        chart.setDateTime(IDate(march5th2024), ITime(21, 7), f->settings.timeZone(), f->settings.longitude(),
                          0);
        chart.freeze();
        return chart;
    }

    // Starts the job and waits for its end (command 163).
    bool print(ChartWindow& chart)
    {
        const int before = progress.ended;
        chart.startPrint(&request);
        return pumpUntil([&] { return progress.ended.load() > before; }, 120000);
    }

    // Keeps a printed page in the build folder for a person to look at.
    static void keep(const fs::path& png, const char* name)
    {
        const fs::path target = fs::path(ORLM_RUN_DIR).parent_path() / name;
        std::error_code error;
        fs::copy_file(png, target, fs::copy_options::overwrite_existing, error);
    }

    std::atomic<int> beeps{0};
    IPrinterQueue queue;
    IDeviceOpenData openData;
    ProgressWindow progress;
    PrintRequest request;
    std::unique_ptr<ChartFixture> f;
};

TEST_F(ChartPrinting, PortraitPageOnThePrintThreadShowsTheChartWithItsFourLabels)
{
    ChartWindow& chart = buildChart();
    const std::thread::id testThread = std::this_thread::get_id();
    std::atomic<bool> onOtherThread{false};
    chart.setPrintHook([&](ChartWindow::PrintStage, const RenderContext*) {
        onOtherThread = std::this_thread::get_id() != testThread;
    });

    const auto before = pdfFiles();
    ASSERT_TRUE(print(chart));
    EXPECT_TRUE(onOtherThread) << "the job ran on the user-interface thread";
    EXPECT_EQ(beeps, 0);
    const fs::path pdf = waitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF came out of the queue";

    const QString text = pageText(pdf);
    EXPECT_TRUE(text.contains("Orlamber")) << text.toStdString();
    EXPECT_TRUE(text.contains("2024/03/05 09:07 PM")) << text.toStdString();
    EXPECT_TRUE(text.contains("Pelko, Colorado")) << text.toStdString();
    EXPECT_TRUE(text.contains("Alt = 0, Az = 180")) << text.toStdString();

    const fs::path png = outputFolder() / "portrait.png";
    const QImage image = pageImage(pdf, 150, png);
    checkPage(image, false);
    keep(png, "printed-page-portrait.png");
}

TEST_F(ChartPrinting, LandscapePageWithThePrintThreadOffRunsInTheCommandAndCentresTheSquare)
{
    ChartWindow& chart = buildChart();
    f->settings.disablePrintThread();
    f->settings.setTwentyFourHour(true);
    f->settings.setCityName("");
    f->settings.setLongitude("-105:16");
    f->settings.setLatitude("40:01");
    queue.driverData.orientation = IPrinterDriverData::landscape;
    const std::thread::id testThread = std::this_thread::get_id();
    std::atomic<bool> onThisThread{false};
    chart.setPrintHook([&](ChartWindow::PrintStage, const RenderContext*) {
        onThisThread = std::this_thread::get_id() == testThread;
    });

    const auto before = pdfFiles();
    chart.startPrint(&request);
    EXPECT_TRUE(onThisThread);
    EXPECT_EQ(progress.ended, 0) << "command 163 is posted, not sent";
    ASSERT_TRUE(pumpUntil([&] { return progress.ended.load() > 0; }));
    const fs::path pdf = waitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF came out of the queue";

    const QString text = pageText(pdf);
    EXPECT_TRUE(text.contains("2024/03/05 21:07")) << text.toStdString();
    EXPECT_TRUE(text.contains("Long = -105:16, Lat = 40:01")) << text.toStdString();

    const fs::path png = outputFolder() / "landscape.png";
    const QImage image = pageImage(pdf, 150, png);
    checkPage(image, true);
    keep(png, "printed-page-landscape.png");
}

struct CancelCase {
    const char* name;
    ChartWindow::PrintStage stage;
};

class ChartPrintCancel : public ChartPrinting, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ChartPrintCancel, AbortsTheDocumentAndNothingComesOut)
{
    ChartWindow& chart = buildChart();
    chart.setPrintHook([&](ChartWindow::PrintStage stage, const RenderContext*) {
        if (stage == GetParam().stage)
            progress.continuePrinting = 0;
    });
    const auto before = pdfFiles();
    const int jobsBefore = jobCount();
    ASSERT_TRUE(print(chart));
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(jobCount(), jobsBefore) << "the aborted document reached the spooler";
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(pdfFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Stages, ChartPrintCancel,
                         ::testing::Values(CancelCase{"DuringDrawing", ChartWindow::PrintStage::pageSetUp},
                                           CancelCase{"AfterThePage", ChartWindow::PrintStage::pageDrawn},
                                           CancelCase{"BeforeTheHandOver",
                                                      ChartWindow::PrintStage::handOver}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChartPrinting, AQueueThatCannotBeOpenedBeepsOnceAndStillEndsTheProgressDialog)
{
    ChartWindow& chart = buildChart();
    bool drawn = false;
    chart.setPrintHook([&](ChartWindow::PrintStage, const RenderContext*) { drawn = true; });
    openData.logicalAddress = "Gone";
    const int jobsBefore = jobCount();
    ASSERT_TRUE(print(chart));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(progress.ended, 1);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(jobCount(), jobsBefore);
}

// Sets whether the test queue takes jobs.
void acceptJobs(bool accept)
{
    QProcess process;
    process.start(accept ? "cupsaccept" : "cupsreject", {queueName});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0);
}

TEST_F(ChartPrinting, AQueueThatRefusesJobsBeepsOnceWhetherAtTheStartOrAtTheEnd)
{
    ChartWindow& chart = buildChart();
    bool drawn = false;
    chart.setPrintHook([&](ChartWindow::PrintStage stage, const RenderContext*) {
        drawn = true;
        if (stage == ChartWindow::PrintStage::pageDrawn)
            acceptJobs(false);
    });
    const int jobsBefore = jobCount();

    // Taking no jobs when the job starts: no document.
    acceptJobs(false);
    ASSERT_TRUE(print(chart));
    acceptJobs(true);
    EXPECT_EQ(beeps, 1);
    EXPECT_FALSE(drawn);

    // Refusing the finished document.
    ASSERT_TRUE(print(chart));
    acceptJobs(true);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(jobCount(), jobsBefore);
}

TEST_F(ChartPrinting, ShutdownDuringAJobCancelsItAndWaitsForItsEnd)
{
    ChartWindow& chart = buildChart();
    std::atomic<bool> inJob{false};
    std::atomic<bool> sawCancel{false};
    std::atomic<bool> jobDone{false};
    chart.setPrintHook([&](ChartWindow::PrintStage stage, const RenderContext*) {
        if (stage == ChartWindow::PrintStage::pageDrawn) {
            jobDone = true;
            return;
        }
        inJob = true;
        // Holds the job until shutdown has cleared the flag.
        for (int i = 0; i < 2000 && progress.continuePrinting != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sawCancel = progress.continuePrinting == 0;
    });
    const int jobsBefore = jobCount();
    chart.startPrint(&request);
    ASSERT_TRUE(pumpUntil([&] { return inJob.load(); }));
    chart.shutdown();
    EXPECT_TRUE(sawCancel);
    EXPECT_TRUE(jobDone) << "shutdown returned while the job was still drawing";
    EXPECT_TRUE(pumpUntil([&] { return progress.ended.load() > 0; }));
    EXPECT_EQ(jobCount(), jobsBefore);
}

TEST_F(ChartPrinting, TheIdlePainterRunsInTheRegularClassWhileAJobRuns)
{
    std::atomic<long> painter{0};
    auto hook = [&](const RenderContext&) { painter = IThread::currentId().value; };
    f = nullptr;
    {
        // The painter lowers its priority at its start when idle painting is on.
        auto fixture = std::make_unique<ChartFixture>(PaintThread::on, ORLM_RUN_DIR "/ORLM.DB");
        fixture->settings.load();
        fixture->settings.setIdlePaint(1);
        f = std::move(fixture);
    }
    ChartWindow& chart = f->build(ISize(300, 200), hook);
    ASSERT_TRUE(pumpUntil([&] { return painter.load() != 0; }));
    const IThreadId painterId{painter.load()};
    ASSERT_EQ(IThread::priority(painterId), IThread::idleTime);

    std::atomic<int> duringJob{-1};
    chart.setPrintHook([&](ChartWindow::PrintStage stage, const RenderContext*) {
        if (stage == ChartWindow::PrintStage::pageSetUp)
            duringJob = IThread::priority(painterId);
    });
    const int jobsBefore = jobCount();
    const auto before = pdfFiles();
    ASSERT_TRUE(print(chart));
    // Leaving the idle class needs the right to raise a priority; without it the job prints all the same.
    if (geteuid() == 0) {
        EXPECT_EQ(duringJob, IThread::regular);
    }
    EXPECT_EQ(IThread::priority(painterId), IThread::idleTime);
    EXPECT_EQ(jobCount(), jobsBefore + 1);
    EXPECT_FALSE(waitForNewPdf(before).empty());
}

} // namespace
