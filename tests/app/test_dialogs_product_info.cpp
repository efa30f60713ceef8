// The dialog base (centring, the modal loop) and the product-information dialog, through their windows.
#include "app/dialogs/centered_dialog.hpp"
#include "app/dialogs/product_info_dialog.hpp"
#include "dialog_test_support.hpp"

#include <QLabel>

namespace {

using dialogtest::key;
using dialogtest::runModally;

// One row of the table for centredPosition(). Positions and sizes are in desktop pixels with y
// counted upwards from the bottom edge, so ownerPosition and expected name lower left corners.
struct CentringCase {
    const char* name;
    ISize dialog;
    IPoint ownerPosition;
    ISize owner;
    IPoint expected;
};

// googletest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const CentringCase& c, std::ostream* os)
{
    *os << c.name;
}

class Centring : public ::testing::TestWithParam<CentringCase> {};

TEST_P(Centring, PlacesTheDialogOnItsOwnerAndKeepsItOnTheDesktop)
{
    const CentringCase& c = GetParam();
    // The desktop is passed in as a fixed 1024 by 768, so the expected numbers do not depend on
    // the screen the tests run on.
    const IPoint at = centredPosition(c.dialog, c.ownerPosition, c.owner, ISize(1024, 768));
    EXPECT_EQ(at.x, c.expected.x);
    EXPECT_EQ(at.y, c.expected.y);
}

// Each coordinate is the owner's position plus half the difference of the sizes: 100 + (600 - 300)
// / 2 = 250. With a width of 301 the half of 299 is cut to 149, giving 249. A result past an edge
// is pulled back: 900 + 50 = 950 would end at 1250, so x becomes 1024 - 300 = 724. For the wide
// dialog, 1500 - 500 = 1000 becomes 1024 - 1100 = -76.
INSTANTIATE_TEST_SUITE_P(
    Table, Centring,
    ::testing::Values(CentringCase{"OnTheChart", {300, 200}, {100, 80}, {600, 400}, {250, 180}},
                      CentringCase{"HalvesTruncate", {301, 201}, {100, 80}, {600, 400}, {249, 179}},
                      CentringCase{"OffTheLeftEdge", {300, 200}, {-400, 300}, {400, 200}, {0, 300}},
                      CentringCase{"OffTheRightEdge", {300, 200}, {900, 300}, {400, 200}, {724, 300}},
                      CentringCase{"OffTheBottomEdge", {300, 200}, {300, -300}, {400, 200}, {350, 0}},
                      CentringCase{"OffTheTopEdge", {300, 200}, {300, 700}, {400, 200}, {350, 568}},
                      CentringCase{"FullScreen", {300, 200}, {0, 0}, {1024, 768}, {362, 284}},
                      // Wider than the desktop: left at 0 when centring put it below 0, else the right
                      // edge on the desktop's even though the left edge is then below 0.
                      CentringCase{"WiderLeftBelowZero", {1100, 200}, {300, 300}, {100, 200}, {0, 300}},
                      CentringCase{"WiderRightEdgeKept", {1100, 200}, {1500, 300}, {100, 200}, {-76, 300}}),
    [](const auto& info) { return std::string(info.param.name); });

class ProductInfo : public ::testing::Test {
  protected:
    apptest::BoxRecorder boxes;
    dialogtest::OwnerFrame owner;
};

TEST_F(ProductInfo, IsCentredOnTheChartOnTheDesktop)
{
    // The constructor alone has to place and show the dialog, since no modal loop runs in this
    // test.
    ProductInfoDialog dialog(&owner.client);
    // The dialog's position is in desktop coordinates, so the client's origin is mapped there
    // before it goes into the centring formula.
    const IPoint chart =
        IWindow::mapPoint(IPoint(0, 0), owner.client.handle(), IWindow::desktopWindow()->handle());
    // Inside the frame's border.
    EXPECT_GE(chart.x, 100);
    EXPECT_GE(chart.y, 80);
    const IPoint expected =
        centredPosition(dialog.size(), chart, owner.client.size(), IWindow::desktopWindow()->size());
    EXPECT_EQ(dialog.position().x, expected.x);
    EXPECT_EQ(dialog.position().y, expected.y);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ProductInfo, ShowsTheTemplateTitleTextsAndTheProgramIcon)
{
    ProductInfoDialog dialog(&owner.client);
    EXPECT_EQ(dialog.title(), "O r l a m b e r");
    QStringList texts;
    bool icon = false;
    // findChildren() searches the whole widget tree. Labels without text are skipped, so the
    // icon's label does not add an empty entry to the list compared below.
    for (QLabel* label : platform::widgetOf(&dialog)->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            texts << label->text();
        if (!label->pixmap().isNull())
            icon = label->pixmap().width() == 32;
    }
    // QStringList compares element by element, so the order of the labels is checked as well as
    // their wording.
    EXPECT_EQ(texts, QStringList({"O r l a m b e r", "Version 2.2", "OS/2 Astronomy Program"}));
    EXPECT_TRUE(icon);
}

struct CloseCase {
    const char* name;
    std::function<void(ProductInfoDialog&)> act;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

// ProductInfo already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ProductInfoCloses : public ProductInfo, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ProductInfoCloses, AndTheOwnerIsEnabledAgain)
{
    ProductInfoDialog dialog(&owner.client);
    QWidget* ownerFrame = platform::widgetOf(&owner.frame);
    bool ownerDisabled = false;
    runModally(dialog, [&] {
        // Sampled inside the callback because the owner is disabled only while the dialog is
        // modal; once runModally() returns it must be enabled again.
        ownerDisabled = !ownerFrame->isEnabled();
        GetParam().act(dialog);
    });
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(ownerFrame->isEnabled());
    EXPECT_TRUE(boxes.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    ThreeWays, ProductInfoCloses,
    ::testing::Values(CloseCase{"OK",
                                [](ProductInfoDialog& d) { dialogtest::click(dialogtest::widgetOf(d, 1)); }},
                      CloseCase{"Enter", [](ProductInfoDialog&) { key(Qt::Key_Return); }},
                      CloseCase{"Esc", [](ProductInfoDialog&) { key(Qt::Key_Escape); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
