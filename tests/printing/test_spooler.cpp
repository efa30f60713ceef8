// The spooler layer against the real spooler: its queues, the default queue, the job-properties dialog and
// documents that end in the queue or are aborted before they reach it.
#include "platform/ialarm.hpp"
#include "platform/iprinter_device.hpp"
#include "spooler_test_support.hpp"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

using namespace spoolertest;

TEST(SpoolerQueues, ListsEveryQueueInTheSpoolersOrderWithItsDriverAndPageSetUp)
{
    ORLM_REQUIRE_SPOOLER();
    const std::vector<IPrinterQueue> queues = ISpooler::queues();
    ASSERT_EQ(queues.size(), 3u);
    EXPECT_EQ(queues[0].name, "Draft");
    EXPECT_EQ(queues[1].name, "Letter");
    EXPECT_EQ(queues[2].name, "PDF");
    EXPECT_EQ(queues[2].comment, "Test PDF printer");
    EXPECT_EQ(queues[2].printers, "cups-pdf:/");
    EXPECT_NE(queues[2].driverName.find("CUPS-PDF"), IString::npos) << queues[2].driverName;
    // The queue's own paper: A4 in the cups-pdf driver, which prints to the edges.
    const IPrinterDriverData& data = queues[2].driverData;
    EXPECT_EQ(data.paper, "A4");
    EXPECT_EQ(data.paperSize, ISize(8268, 11693));
    EXPECT_EQ(data.orientation, IPrinterDriverData::portrait);
    EXPECT_EQ(data.leftMargin + data.bottomMargin + data.rightMargin + data.topMargin, 0);
    // Each queue's own default, not the driver's or Qt's.
    EXPECT_EQ(queues[1].driverData.paper, "Letter");
    EXPECT_EQ(queues[1].driverData.paperSize, ISize(8500, 11000));
    EXPECT_EQ(queues[1].driverData.orientation, IPrinterDriverData::portrait);
    EXPECT_EQ(queues[0].driverData.paperSize, ISize(8268, 11693));
    EXPECT_EQ(queues[0].driverData.orientation, IPrinterDriverData::landscape);
    EXPECT_EQ(ISpooler::defaultQueue(), "PDF");
}

// The page set-up dialog, answered by a test once it is on the screen.
class JobProperties : public ::testing::Test {
  protected:
    void SetUp() override { ORLM_REQUIRE_SPOOLER(); }

    // Runs `answer` on the dialog once it is shown.
    static void answerDialog(std::function<void(QDialog&)> answer)
    {
        auto attempt = std::make_shared<std::function<void()>>();
        *attempt = [answer, attempt] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                answer(*dialog);
                return;
            }
            QTimer::singleShot(20, *attempt);
        };
        QTimer::singleShot(20, *attempt);
    }
};

TEST_F(JobProperties, EditTheQueuesDriverDataInPlace)
{
    IPrinterQueue queue = testQueue();
    ASSERT_EQ(queue.name, "PDF");
    answerDialog([](QDialog& dialog) {
        auto* landscape = dialog.findChild<QRadioButton*>("landscape");
        ASSERT_NE(landscape, nullptr);
        landscape->click();
        dialog.accept();
    });
    EXPECT_EQ(ISpooler::showJobProperties(nullptr, queue), ISpooler::DEV_OK);
    EXPECT_EQ(queue.driverData.orientation, IPrinterDriverData::landscape);
    EXPECT_EQ(queue.driverData.paperSize, ISize(8268, 11693));
}

TEST_F(JobProperties, CancelLeavesTheDriverDataAsItWas)
{
    IPrinterQueue queue = testQueue();
    const IPrinterDriverData before = queue.driverData;
    answerDialog([](QDialog& dialog) {
        if (auto* landscape = dialog.findChild<QRadioButton*>("landscape"))
            landscape->click();
        dialog.reject();
    });
    EXPECT_EQ(ISpooler::showJobProperties(nullptr, queue), ISpooler::DPDM_CANCELLED);
    EXPECT_EQ(queue.driverData, before);
}

TEST_F(JobProperties, AQueueTheSpoolerDoesNotKnowIsAnError)
{
    IPrinterQueue queue = testQueue();
    queue.name = "Gone";
    EXPECT_EQ(ISpooler::showJobProperties(nullptr, queue), ISpooler::DPDM_ERROR);
}

class PrinterDocuments : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ORLM_REQUIRE_SPOOLER();
        queue = testQueue();
        openData.logicalAddress = queue.name;
        openData.driverData = &queue.driverData;
        openData.comment = "Orlamber";
    }

    // A page with a box and a text on it.
    static void drawSomething(IPresentationSpace& space)
    {
        space.setColour(CLR_BLACK);
        space.move(IPoint(1000, 1000));
        space.box(DRO_FILL, IPoint(2000, 2000));
        space.setFont(IFont("Helvetica Bold"));
        space.setCharBox(ISize(166, 166));
        space.charStringAt(IPoint(1000, 3000), "Spooled text");
    }

    IPrinterQueue queue;
    IDeviceOpenData openData;
};

TEST_F(PrinterDocuments, AQueueThatIsNotThereCannotBeOpened)
{
    openData.logicalAddress = "Gone";
    EXPECT_EQ(IPrinterDevice::open(openData), nullptr);
    openData.logicalAddress.clear();
    EXPECT_EQ(IPrinterDevice::open(openData), nullptr);
}

TEST_F(PrinterDocuments, AnEndedDocumentReachesTheQueueAndComesOutAsDrawn)
{
    const auto before = pdfFiles();
    auto device = IPrinterDevice::open(openData);
    ASSERT_NE(device, nullptr);
    IPresentationSpace* space = device->createPresentationSpace();
    // A4 to the device's whole dots.
    EXPECT_NEAR(space->pageSize().width, 8268, 10);
    EXPECT_NEAR(space->pageSize().height, 11693, 10);
    ASSERT_TRUE(device->startDocument("Spooler test"));
    drawSomething(*space);
    EXPECT_GT(device->endDocument(), 0);

    const fs::path pdf = waitForNewPdf(before);
    ASSERT_FALSE(pdf.empty()) << "no PDF came out of the queue";
    EXPECT_TRUE(pageText(pdf).contains("Spooled text"));
    // The box: 1 to 2 inches from the bottom left corner of the page.
    const QImage image = pageImage(pdf, 50, outputFolder() / "document.png");
    ASSERT_FALSE(image.isNull());
    const int bottom = image.height();
    EXPECT_LT(qGray(image.pixel(75, bottom - 75)), 64);
    EXPECT_GT(qGray(image.pixel(40, bottom - 75)), 192);
    EXPECT_GT(qGray(image.pixel(75, bottom - 110)), 192);
}

struct PaperCase {
    const char* queue;
    // The page in 0.001 inch and the paper in points.
    ISize page;
    QSizeF points;
};

void PrintTo(const PaperCase& c, std::ostream* out)
{
    *out << c.queue;
}

class QueuePaper : public PrinterDocuments, public ::testing::WithParamInterface<PaperCase> {};

// The document comes out on the queue's own default paper, whether the job takes the page set-up the
// spooler lists for the queue (as the print dialog does) or none.
TEST_P(QueuePaper, ADocumentComesOutOnTheQueuesDefaultPaper)
{
    const PaperCase& c = GetParam();
    queue = testQueue(c.queue);
    ASSERT_EQ(queue.name, c.queue);
    openData.logicalAddress = queue.name;
    const IPrinterDriverData* const setUps[] = {&queue.driverData, nullptr};
    for (const IPrinterDriverData* data : setUps) {
        SCOPED_TRACE(data ? "the listed page set-up" : "no page set-up");
        openData.driverData = data;
        const auto before = pdfFiles();
        auto device = IPrinterDevice::open(openData);
        ASSERT_NE(device, nullptr);
        IPresentationSpace* space = device->createPresentationSpace();
        EXPECT_NEAR(space->pageSize().width, c.page.width, 10);
        EXPECT_NEAR(space->pageSize().height, c.page.height, 10);
        ASSERT_TRUE(device->startDocument("Paper test"));
        drawSomething(*space);
        EXPECT_GT(device->endDocument(), 0);

        const fs::path pdf = waitForNewPdf(before);
        ASSERT_FALSE(pdf.empty()) << "no PDF came out of the queue";
        const QSizeF points = pagePoints(pdf);
        EXPECT_NEAR(points.width(), c.points.width(), 1);
        EXPECT_NEAR(points.height(), c.points.height(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Queues, QueuePaper,
                         ::testing::Values(PaperCase{"PDF", {8268, 11693}, {595, 842}},
                                           PaperCase{"Letter", {8500, 11000}, {612, 792}}),
                         [](const auto& info) { return std::string(info.param.queue); });

TEST_F(PrinterDocuments, AnAbortedDocumentNeverReachesTheSpooler)
{
    const auto before = pdfFiles();
    const int jobsBefore = jobCount();
    {
        auto device = IPrinterDevice::open(openData);
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->startDocument("Aborted"));
        drawSomething(*device->createPresentationSpace());
        device->abortDocument();
        EXPECT_EQ(device->endDocument(), 0) << "an aborted document cannot be ended any more";
    }
    {
        // A document that is no longer wanted when it is complete.
        auto device = IPrinterDevice::open(openData);
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->startDocument("Not wanted"));
        drawSomething(*device->createPresentationSpace());
        int asked = 0;
        EXPECT_EQ(device->endDocument([&] { return ++asked, false; }), 0);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(device->endDocument(), 0) << "a document is ended once";
    }
    {
        // A device dropped with its document still open aborts it too.
        auto device = IPrinterDevice::open(openData);
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->startDocument("Dropped"));
        drawSomething(*device->createPresentationSpace());
    }
    EXPECT_EQ(jobCount(), jobsBefore);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(pdfFiles(), before);
}

} // namespace
