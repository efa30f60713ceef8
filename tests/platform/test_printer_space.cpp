// The printer presentation space on a PDF page, looked at through poppler: 0.001 inch units with the origin
// at the bottom left, the default view translation, viewing limits, patterns and text; the faces on paper;
// a queue's page set-up as Qt's page layout and back.
#include "platform/qt/printer_presentation_space.hpp"
#include "platform/qt/spooler_layout.hpp"
#include "test_support.hpp"

#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using platform::PrinterPresentationSpace;

// A Letter page at 100 dots per inch: a world unit of 0.001 inch is a tenth of a pel.
class PaperPage : public ::testing::Test {
  protected:
    PaperPage() : writer(QString::fromStdString((scratch.path() / "page.pdf").string()))
    {
        writer.setResolution(static_cast<int>(PrinterPresentationSpace::dotsPerInch));
        IPrinterDriverData letter;
        letter.paperSize = ISize(8500, 11000);
        writer.setPageLayout(platform::pageLayoutOf(letter));
        space = std::make_unique<PrinterPresentationSpace>(&writer);
    }

    // Ends the document and renders it.
    QImage render()
    {
        space->end();
        const QString stem = QString::fromStdString((scratch.path() / "page").string());
        QProcess process;
        process.start("pdftoppm", {"-r", "100", "-png", "-singlefile", stem + ".pdf", stem});
        EXPECT_TRUE(process.waitForFinished(60000));
        return QImage(stem + ".png");
    }

    static int gray(const QImage& image, int x, int yFromBottom)
    {
        return qGray(image.pixel(x, image.height() - 1 - yFromBottom));
    }

    testsupport::ScratchDirectory scratch;
    QPdfWriter writer;
    std::unique_ptr<PrinterPresentationSpace> space;
};

TEST_F(PaperPage, DrawsInThousandthsOfAnInchFromTheBottomLeft)
{
    EXPECT_EQ(space->pageSize(), ISize(8500, 11000));
    ASSERT_TRUE(space->begin());
    space->setColour(CLR_BLACK);
    // A filled box one inch from the left and two from the bottom, one inch square.
    space->move(IPoint(1000, 2000));
    space->box(DRO_FILL, IPoint(2000, 3000));
    // The same box moved by the default view translation, and clipped by viewing limits to its left half.
    space->setDefaultViewTranslation(IPoint(4000, 0));
    space->setViewingLimits(IPoint(1000, 2000), IPoint(1500, 3000));
    space->move(IPoint(1000, 2000));
    space->box(DRO_FILL, IPoint(2000, 3000));

    const QImage image = render();
    ASSERT_EQ(image.size(), QSize(850, 1100));
    EXPECT_LT(gray(image, 150, 250), 32);
    EXPECT_GT(gray(image, 150, 350), 224) << "y grows upwards";
    EXPECT_GT(gray(image, 50, 250), 224);
    EXPECT_LT(gray(image, 520, 250), 32) << "translated";
    EXPECT_GT(gray(image, 580, 250), 224) << "clipped by the viewing limits";
}

TEST_F(PaperPage, PatternsHaveScreenSizedPelsAndBlankLeavesThePageAlone)
{
    ASSERT_TRUE(space->begin());
    space->setColour(CLR_BLACK);
    space->setPattern(PATSYM_DENSE6);
    space->move(IPoint(1000, 1000));
    space->box(DRO_FILL, IPoint(4000, 4000));
    space->setPattern(PATSYM_BLANK);
    space->move(IPoint(5000, 1000));
    space->box(DRO_FILL, IPoint(8000, 4000));
    // With the background overpainted, blank fills take the background colour.
    space->setBackgroundColour(CLR_BLACK);
    space->setBackgroundMix(BM_OVERPAINT);
    space->move(IPoint(5000, 5000));
    space->box(DRO_FILL, IPoint(8000, 8000));

    const QImage image = render();
    // A quarter of the pels: the dotted area averages to a mid gray, with pels of both kinds in it.
    long sum = 0;
    int dark = 0, light = 0;
    for (int y = 150; y < 350; ++y)
        for (int x = 150; x < 350; ++x) {
            const int g = gray(image, x, y);
            sum += g;
            dark += g < 96;
            light += g > 224;
        }
    const double mean = sum / 40000.0;
    EXPECT_GT(mean, 150);
    EXPECT_LT(mean, 230);
    EXPECT_GT(dark, 2000);
    EXPECT_GT(light, 10000);
    EXPECT_GT(gray(image, 650, 250), 245);
    EXPECT_LT(gray(image, 650, 650), 32);
}

// A pattern is made only where it can show: a document whose patterned fill lies mostly beyond the viewing
// limits is no larger than one that fills just what shows, and looks the same.
struct ClippedPatternCase {
    const char* name;
    IPoint lowerLeft, upperRight; // the viewing limits
    void (*fill)(IPresentationSpace&);
    // What shows of it, drawn on its own.
    void (*shows)(IPresentationSpace&);
};

const ClippedPatternCase clippedPatternCases[] = {
    {"ABoxOverThePageWithSmallLimits",
     {1000, 1000},
     {2000, 2000},
     [](IPresentationSpace& space) {
         space.move(IPoint(0, 0));
         space.box(DRO_FILL, IPoint(8500, 11000));
     },
     [](IPresentationSpace& space) {
         space.move(IPoint(1000, 1000));
         space.box(DRO_FILL, IPoint(2000, 2000));
     }},
    // The page with a round hole that holds the limits.
    {"AnAreaWhoseHoleHoldsTheLimits",
     {2500, 3500},
     {5500, 6500},
     [](IPresentationSpace& space) {
         space.beginArea(BA_NOBOUNDARY);
         space.move(IPoint(0, 0));
         space.line(IPoint(8500, 0));
         space.line(IPoint(8500, 11000));
         space.line(IPoint(0, 11000));
         space.move(IPoint(4000, 5000));
         space.fullArc(DRO_OUTLINE, 2500L * 65536);
         space.endArea();
     },
     [](IPresentationSpace&) {}},
    // Round a circle and back again, as the ground is when the chart looks straight up.
    {"AnAreaWithNothingInsideRoundTheLimits",
     {2500, 3500},
     {5500, 6500},
     [](IPresentationSpace& space) {
         const auto at = [](int degrees) {
             const double a = degrees * 3.14159265358979 / 180;
             return IPoint(4000 + static_cast<int>(std::lround(2500 * std::cos(a))),
                           5000 + static_cast<int>(std::lround(2500 * std::sin(a))));
         };
         space.beginArea(BA_NOBOUNDARY);
         space.move(at(0));
         for (int degrees = 2; degrees <= 360; degrees += 2)
             space.line(at(degrees));
         for (int degrees = 358; degrees >= 0; degrees -= 2)
             space.line(at(degrees));
         space.endArea();
     },
     [](IPresentationSpace&) {}},
};

void PrintTo(const ClippedPatternCase& c, std::ostream* out)
{
    *out << c.name;
}

class PaperClippedPattern : public ::testing::TestWithParam<ClippedPatternCase> {
  protected:
    struct Document {
        qint64 bytes = 0;
        QImage page;
    };

    // A Letter page with the case's limits and `draw` filling in the dense pattern.
    Document document(const char* name, void (*draw)(IPresentationSpace&))
    {
        const QString stem = QString::fromStdString((scratch.path() / name).string());
        {
            QPdfWriter writer(stem + ".pdf");
            writer.setResolution(static_cast<int>(PrinterPresentationSpace::dotsPerInch));
            IPrinterDriverData letter;
            letter.paperSize = ISize(8500, 11000);
            writer.setPageLayout(platform::pageLayoutOf(letter));
            PrinterPresentationSpace space(&writer);
            EXPECT_TRUE(space.begin());
            space.setViewingLimits(GetParam().lowerLeft, GetParam().upperRight);
            space.setColour(CLR_BLACK);
            space.setPattern(PATSYM_DENSE6);
            draw(space);
        }
        QProcess process;
        process.start("pdftoppm", {"-r", "100", "-png", "-singlefile", stem + ".pdf", stem});
        EXPECT_TRUE(process.waitForFinished(60000));
        return {QFile(stem + ".pdf").size(), QImage(stem + ".png")};
    }

    testsupport::ScratchDirectory scratch;
};

TEST_P(PaperClippedPattern, IsMadeOnlyWhereItShows)
{
    const Document filled = document("filled", GetParam().fill);
    const Document shows = document("shows", GetParam().shows);
    ASSERT_FALSE(shows.page.isNull());
    EXPECT_TRUE(filled.page == shows.page) << "the pattern does not look the same";
    EXPECT_LT(filled.bytes, shows.bytes + 4096) << "the document holds pels that cannot show";
}

INSTANTIATE_TEST_SUITE_P(Fills, PaperClippedPattern, ::testing::ValuesIn(clippedPatternCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaperPage, TextSitsOnItsBaselineWithTheBoxItsQuerySays)
{
    ASSERT_TRUE(space->begin());
    space->setFont(IFont("Helvetica Bold"));
    space->setCharBox(ISize(1000, 1000)); // one inch em
    const ITextBox box = space->queryTextBox("HH");
    // Helvetica's capitals are 0.72 em high and its bold H 0.72 em wide.
    EXPECT_NEAR(box.topRight.x, 1444, 60);
    EXPECT_GT(box.topLeft.y, 720);
    EXPECT_GT(-box.bottomLeft.y, 150);
    EXPECT_EQ(box.concatenation, IPoint(box.topRight.x, 0));
    space->setColour(CLR_BLACK);
    space->charStringAt(IPoint(1000, 5000), "HH");
    EXPECT_EQ(space->currentPosition(), IPoint(1000 + box.concatenation.x, 5000));

    const QImage image = render();
    // The H's stems stand on the baseline and reach 0.72 inch up; nothing below the baseline.
    EXPECT_LT(gray(image, 115, 510), 64);
    EXPECT_LT(gray(image, 115, 560), 64);
    EXPECT_GT(gray(image, 115, 495), 200);
    EXPECT_GT(gray(image, 115, 580), 200);
}

struct FaceCase {
    const char* face;
    bool bold;
};

TEST(PaperFaces, HelveticaBecomesAnInstalledFaceWithItsMetrics)
{
    for (const FaceCase& c :
         {FaceCase{"Helvetica Bold", true}, FaceCase{"Helvetica", false}, FaceCase{"Helv", false}}) {
        bool bold = !c.bold;
        const QString family = platform::printerFontFamily(c.face, bold);
        EXPECT_EQ(bold, c.bold) << c.face;
        const QFontInfo info{QFont(family)};
        EXPECT_TRUE(info.family().contains("Nimbus Sans") || info.family().contains("Liberation Sans") ||
                    info.family().contains("Arimo") || info.family().contains("Arial"))
            << c.face << " became " << info.family().toStdString();
    }
    bool bold = true;
    EXPECT_EQ(platform::printerFontFamily("DejaVu Sans", bold), "DejaVu Sans");
    EXPECT_FALSE(bold);
}

TEST(PaperLayout, APageSetUpSurvivesQtsPageLayout)
{
    IPrinterDriverData a4;
    a4.paperSize = ISize(8268, 11693);
    a4.orientation = IPrinterDriverData::landscape;
    a4.leftMargin = 250;
    a4.bottomMargin = 125;
    a4.rightMargin = 250;
    a4.topMargin = 500;
    const IPrinterDriverData back = platform::driverDataOf(platform::pageLayoutOf(a4));
    EXPECT_EQ(back.paper, "A4");
    EXPECT_EQ(back.paperSize, a4.paperSize);
    EXPECT_EQ(back.orientation, a4.orientation);
    EXPECT_NEAR(back.leftMargin, 250, 1);
    EXPECT_NEAR(back.bottomMargin, 125, 1);
    EXPECT_NEAR(back.topMargin, 500, 1);
    EXPECT_EQ(platform::mediaOf(a4), "A4");

    IPrinterDriverData letter;
    letter.paperSize = ISize(8500, 11000);
    EXPECT_EQ(platform::driverDataOf(platform::pageLayoutOf(letter)).paperSize, ISize(8500, 11000));
    EXPECT_EQ(platform::mediaOf(letter), "Letter");
}

} // namespace
