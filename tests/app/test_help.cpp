/*
 * Exercises the help system at three levels: parsing of help files into numbered panels, the
 * panel-marker and Markdown-cost checks, and the help window driven from a running main window.
 * The file-level tests need only an IHelpWindow without an owner, which loads either the shipped
 * help file or small files written to a scratch directory. The fixture tests build a main window
 * with a help window attached, send commands, keys or link clicks, and then read back currentPanel
 * and isShowing. Requests that arrive through posted events need a pump before the result is
 * checked. Panel 0 stands for the help on using help, so a current panel of 0 does not mean that
 * nothing is shown.
 */
#include "app/dialogs/star_parameters_dialog.hpp"
#include "app/main_window.hpp"
#include "app_test_support.hpp"
#include "astronomy/city_list.hpp"
#include "dialog_test_support.hpp"
#include "platform/icanvas.hpp"
#include "platform/iexception.hpp"
#include "platform/ihelp_window.hpp"
#include "platform/qt/frame_controls.hpp"
#include "platform/qt/help_file.hpp"
#include "platform/qt/menu_model.hpp"
#include "platform/qt/window_core.hpp"
#include "resources/help_table.hpp"
#include "settings/settings.hpp"
#include "test_support.hpp"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace {

using apptest::pump;

const IString helpFile = IString(ORLM_SOURCE_DIR) + "/data/ORLM.HLP";

TEST(HelpFile, HasAPanelForEveryPanelTheProgramNamesAndForEveryLink)
{
    IHelpWindow help(100, nullptr);
    help.addLibraries(helpFile);

    // The set starts with 125, the panel that SC_HELPKEYS shows, because the loops below gather
    // only the panels of windows and of their items. Panels shared by several items collapse into
    // one entry.
    std::set<unsigned long> named{125};
    for (const auto& window : resources::helpTable(100)) {
        named.insert(window.extendedHelpPanel);
        for (const auto& item : resources::helpSubtable(window.subtableId))
            named.insert(item.panel);
    }
    // An empty string means either a missing panel or one without text, so this check catches
    // both.
    for (unsigned long panel : named)
        EXPECT_FALSE(help.panelText(panel).empty()) << "panel " << panel;

    // Every link leads somewhere.
    for (unsigned long panel : named) {
        // The regex iterators point into this string, so it has to be a named local that outlives
        // the loop. Capture group 1 holds only the digits: "(panel:125)" yields "125".
        const IString text = help.panelText(panel);
        static const std::regex link(R"(\(panel:(\d+)\))");
        for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it)
            EXPECT_FALSE(help.panelText(std::stoul((*it)[1].str())).empty())
                << "panel " << panel << " links to " << (*it)[1].str();
    }
}

TEST(HelpFile, ThatCannotBeReadOrHoldsNoPanelIsAnError)
{
    testsupport::ScratchDirectory scratch;
    IHelpWindow help(100, nullptr);
    // Bare file names refer to the scratch directory, which holds no ORLM.HLP yet. The same help
    // object is reused after each failed load, so a failure must leave it able to load a good
    // file.
    EXPECT_THROW(help.addLibraries("ORLM.HLP"), IAccessError);
    scratch.write("EMPTY.HLP", "just text\n<!-- not a panel -->\n");
    EXPECT_THROW(help.addLibraries("EMPTY.HLP"), IAccessError);
    // A panel number too large for any panel is no marker.
    scratch.write("HUGE.HLP", "<!-- panel 123456789012345678901234 -->\ntext\n");
    EXPECT_THROW(help.addLibraries("HUGE.HLP"), IAccessError);
    // One file covers several parsing rules. "intro" stands before the first marker and belongs to
    // no panel, CRLF becomes LF, and the marker lines are left out of the text. Panel 8 exists but
    // has no text, while panel 9 does not exist; both read as "".
    scratch.write("ONE.HLP", "intro\r\n<!-- panel 7 -->\r\n# Seven\r\ntext\r\n<!--panel 8-->\r\n");
    EXPECT_NO_THROW(help.addLibraries("ONE.HLP"));
    EXPECT_EQ(help.panelText(7), "# Seven\ntext\n");
    EXPECT_EQ(help.panelText(8), "");
    EXPECT_EQ(help.panelText(9), "");
}

TEST(HelpFile, TheChartPanelTiesZoom1ToTheScreenNotToTheWindow)
{
    // The chart's scale at zoom 1 is pi radians across the screen less a scroll bar (DisplayScales in the
    // chart tests), whatever the window's width.
    IHelpWindow help(100, nullptr);
    help.addLibraries(helpFile);
    IString text = help.panelText(100);
    // Line breaks become spaces and runs of spaces shrink to one, so the phrases are found however
    // the help file wraps them. For example, "screen\n  (less" becomes "screen (less".
    std::replace(text.begin(), text.end(), '\n', ' ');
    text.erase(std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
               text.end());
    EXPECT_NE(text.find("at zoom 1, 180 degrees take the width of the screen (less a scroll bar)"),
              IString::npos);
    EXPECT_NE(text.find("a smaller window shows the middle part of that view"), IString::npos);
}

TEST(HelpFile, AFifoInItsPlaceIsRefusedWithoutWaitingForAWriter)
{
    testsupport::ScratchDirectory scratch;
    // Opening a FIFO for reading normally blocks until something opens it for writing. The
    // exception alone would not prove a prompt refusal, so the test also asks whether a reader had
    // to be released.
    testsupport::Fifo fifo("ORLM.HLP");
    IHelpWindow help(100, nullptr);
    EXPECT_THROW(help.addLibraries("ORLM.HLP"), IAccessError);
    EXPECT_FALSE(fifo.releasedReader()) << "the open waited for a writer";
}

TEST(HelpFile, VeryLongLinesAreReadAsText)
{
    // A regular expression once recursed once per character of such a line.
    const std::string blanks(27000, ' ');
    testsupport::ScratchDirectory scratch;
    // The first run of blanks precedes any marker and is dropped; the second is the whole text of
    // panel 7. The marker line for panel 8 is 108,014 characters long, four runs of 27,000 plus 14
    // others, and must still count as a marker rather than as text of panel 7.
    scratch.write("LONG.HLP", blanks + "\n<!-- panel 7 -->\n" + blanks + "\n" + blanks + "<!--" + blanks +
                                  "panel 8" + blanks + "-->" + blanks + "\r\ntext\n");
    IHelpWindow help(100, nullptr);
    ASSERT_NO_THROW(help.addLibraries("LONG.HLP"));
    EXPECT_EQ(help.panelText(7), blanks + "\n");
    EXPECT_EQ(help.panelText(8), "text\n");
}

TEST(HelpFile, MarkersAreWholeLines)
{
    struct Case {
        const char* line;
        bool marker;
        unsigned long panel;
    };
    // The limit is on the number of digits: 999999999 passes with nine, while 1234567890 is
    // refused with ten although it fits in 32 bits. Leading zeros do not make a number octal, so
    // 0012 is 12. Blanks may surround the marker, but any other text on the line disqualifies it,
    // and "panel" is case-sensitive.
    for (const Case& c :
         {Case{"<!-- panel 12 -->", true, 12}, Case{" \t<!--panel\t999999999-->  ", true, 999999999},
          Case{"<!-- panel 0012 -->", true, 12}, Case{"<!-- panel 1234567890 -->", false, 0},
          Case{"<!-- panel12 -->", false, 0}, Case{"<!-- panel -->", false, 0},
          Case{"<!-- panel 12 --> x", false, 0}, Case{"x <!-- panel 12 -->", false, 0},
          Case{"<!-- Panel 12 -->", false, 0}, Case{"<!-- panel 12 ->", false, 0},
          Case{"<!-- panel 1a -->", false, 0}, Case{"", false, 0}}) {
        // Reset for each case, so that the second check also shows that a refused line leaves the
        // output argument untouched.
        unsigned long panel = 0;
        EXPECT_EQ(platform::isPanelMarker(c.line, panel), c.marker) << c.line;
        EXPECT_EQ(panel, c.panel) << c.line;
    }
}

TEST(HelpFile, EveryPanelOfTheHelpFileIsShownAsMarkdown)
{
    IHelpWindow help(100, nullptr);
    help.addLibraries(helpFile);
    // Panels are found by probing the numbers 1 to 999; numbers without text are skipped.
    for (unsigned long panel = 1; panel < 1000; ++panel) {
        if (!help.panelText(panel).empty()) {
            // A panel that fails this check would appear as raw Markdown source, as the last test
            // of this file shows.
            EXPECT_TRUE(platform::isMarkdownCheap(help.panelText(panel))) << "panel " << panel;
        }
    }
}

// Gives each test a shown and active main window with the shipped help file attached. The help
// window starts hidden, and its owner is the main window, through which requests from the chart or
// a dialog find it.
class HelpTest : public ::testing::Test {
  protected:
    HelpTest()
    {
        // The settings are loaded and the paint thread is switched off before the main window
        // receives the settings pointer.
        settings.load();
        settings.disablePaintThread();
        window = std::make_unique<MainWindow>("Orlamber", 100, &cities, &apptest::starDatabase(), &settings);
        help = std::make_unique<IHelpWindow>(100, window.get());
        help->addLibraries(helpFile);
        help->setTitle("Orlamber Help");
        window->show();
        window->setFocus();
        QApplication::setActiveWindow(platform::widgetOf(window.get()));
        pump();
    }

    ~HelpTest() override
    {
        // A test that stops early can leave a menu open, and a submenu lies on top of its parent,
        // so popups are closed one at a time until none is active. The help window then goes
        // before the main window that owns it.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        help.reset();
        window.reset();
    }

    // Opens the pull-down `menuId` of the menu bar (a submenu: `submenuId` inside it too), highlights
    // item `itemId` and presses F1 there.
    void pressF1OnMenuItem(unsigned long menuId, unsigned long submenuId, unsigned long itemId)
    {
        // A failing ASSERT in this helper returns only from the helper; the calling test carries
        // on with its own checks.
        auto* bar =
            qobject_cast<QMenuBar*>(platform::frameControl(window.get(), platform::FrameControl::menuBar));
        ASSERT_NE(bar, nullptr);
        QMenu* menu = nullptr;
        for (QAction* a : bar->actions())
            if (platform::MenuModel::itemIdOf(a) == menuId)
                menu = a->menu();
        ASSERT_NE(menu, nullptr);
        menu->popup(QPoint(10, 10));
        // Zero means that the item sits directly in the pull-down. Otherwise the submenu is opened
        // too and takes the place of menu, so the search below looks there: North is item 154 in
        // submenu 153 of menu 112.
        if (submenuId != 0) {
            QMenu* submenu = nullptr;
            for (QAction* a : menu->actions())
                if (platform::MenuModel::itemIdOf(a) == submenuId)
                    submenu = a->menu();
            ASSERT_NE(submenu, nullptr);
            submenu->popup(QPoint(30, 30));
            menu = submenu;
        }
        QAction* target = nullptr;
        for (QAction* a : menu->actions())
            if (platform::MenuModel::itemIdOf(a) == itemId)
                target = a;
        ASSERT_NE(target, nullptr);
        menu->setActiveAction(target);
        // The key event below goes straight to this menu, bypassing Qt's own routing, so the test
        // first confirms that it is the popup a real key press would reach.
        ASSERT_EQ(QApplication::activePopupWidget(), menu);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(menu, &f1);
        pump();
    }

    // Members are built in this order and destroyed in reverse. The scratch directory is therefore
    // in place before the settings are loaded, and the settings and cities outlive the window that
    // was given pointers to them.
    testsupport::ScratchDirectory scratch;
    // Records message boxes; an empty list at the end of a test means that no error was reported
    // to the user.
    apptest::BoxRecorder boxes;
    Settings settings;
    CityList cities{IString(ORLM_RUN_DIR) + "/ORLM.CTY"};
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<IHelpWindow> help;
};

TEST_F(HelpTest, TheHelpMenuItemsShowGeneralKeysAndUsingHelp)
{
    window->sendEvent(WM_SYSCOMMAND, IEventData(SC_HELPEXTENDED));
    EXPECT_TRUE(help->isShowing());
    EXPECT_EQ(help->currentPanel(), 100u);

    window->sendEvent(WM_SYSCOMMAND, IEventData(SC_HELPKEYS));
    EXPECT_EQ(help->currentPanel(), 125u);

    window->sendEvent(WM_COMMAND, IEventData(141UL));
    EXPECT_TRUE(help->isShowing());
    // The window is showing although the panel number is 0, which is the number for the help on
    // using help.
    EXPECT_EQ(help->currentPanel(), 0u);
    EXPECT_EQ(IHelpWindow::helpWindow(window.get()), help.get());
    // The lookup also works from the chart window, which has no help window of its own and reaches
    // the one attached to the main window.
    EXPECT_EQ(IHelpWindow::helpWindow(&window->chartWindow()), help.get());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(HelpTest, TheMenuItemsPostTheHelpSystemCommands)
{
    auto* bar =
        qobject_cast<QMenuBar*>(platform::frameControl(window.get(), platform::FrameControl::menuBar));
    ASSERT_NE(bar, nullptr);
    QAction* keysHelp = nullptr;
    // findChildren searches recursively, so items in submenus are covered as well.
    for (QMenu* menu : bar->findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            if (platform::MenuModel::itemIdOf(a) == 32786)
                keysHelp = a;
    ASSERT_NE(keysHelp, nullptr);
    keysHelp->trigger();
    pump();
    EXPECT_EQ(help->currentPanel(), 125u);
}

struct MenuItemCase {
    const char* name;
    unsigned long menu;
    unsigned long submenu;
    unsigned long item;
    unsigned long panel;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MenuItemCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const MenuItemCase& c, std::ostream* os)
{
    *os << c.name;
}

// HelpTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MenuItemHelp : public HelpTest, public ::testing::WithParamInterface<MenuItemCase> {};

TEST_P(MenuItemHelp, F1OnAHighlightedItemShowsItsPanel)
{
    const MenuItemCase& c = GetParam();
    pressF1OnMenuItem(c.menu, c.submenu, c.item);
    EXPECT_TRUE(help->isShowing());
    EXPECT_EQ(help->currentPanel(), c.panel);
    // The menu gives way to the help window.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// North and Nadir expect 153, the number of their submenu, so items can share one panel. The
// generator's names become part of the test names and must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, MenuItemHelp,
                         ::testing::Values(MenuItemCase{"Close", 101, 0, 32772, 106},
                                           MenuItemCase{"SavePreferences", 101, 0, 103, 103},
                                           MenuItemCase{"North", 112, 153, 154, 153},
                                           MenuItemCase{"Nadir", 112, 153, 160, 153},
                                           MenuItemCase{"FindStar", 112, 128, 130, 130},
                                           // No panel of its own: the window's help.
                                           MenuItemCase{"ProductInformation", 123, 0, 124, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpTest, F1OutsideMenusAndHelpButtonsShowTheWindowsPanel)
{
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(platform::widgetOf(&window->chartWindow()), &f1);
    EXPECT_EQ(help->currentPanel(), 100u);

    // A window the help table names (a dialog's), owned through the chart by the main window.
    ICanvas dialogLike(200, &window->chartWindow(), &window->chartWindow());
    EXPECT_TRUE(IHelpWindow::helpRequested(&dialogLike));
    EXPECT_EQ(help->currentPanel(), 200u);
}

TEST_F(HelpTest, ErrorsOfTheHelpManagerReachNobody)
{
    help->show(999UL);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(help->isShowing());

    // Without a help file there is nothing to show, and nothing is said.
    IHelpWindow empty(100, window.get());
    empty.show(IHelpWindow::general);
    EXPECT_FALSE(empty.isShowing());
    EXPECT_TRUE(boxes.boxes.empty());
}

// The viewer's widgets: its text and its Back button.
QTextBrowser* helpBrowser()
{
    // Yields null while no visible top-level window holds a text browser, so callers assert on the
    // result before using it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            if (auto* browser = w->findChild<QTextBrowser*>())
                return browser;
    return nullptr;
}

// Looks in the window of the visible browser, and so is null whenever the viewer is hidden.
QPushButton* backButton()
{
    QTextBrowser* browser = helpBrowser();
    return browser ? browser->window()->findChild<QPushButton*>() : nullptr;
}

TEST_F(HelpTest, BackReturnsThroughTheTopicsShownBefore)
{
    // The test visits 100, 125, 0 and 106 in turn, then steps back through 0 and 125 to 100.
    // Backspace, Alt+Left and the button each take one step.
    help->show(100UL);
    ASSERT_NE(backButton(), nullptr);
    EXPECT_EQ(backButton()->text(), "Back");
    EXPECT_FALSE(backButton()->isEnabled());
    EXPECT_FALSE(help->canGoBack());

    // A link, as a click on it follows it.
    QTextBrowser* browser = helpBrowser();
    emit browser->anchorClicked(QUrl("panel:125"));
    EXPECT_EQ(help->currentPanel(), 125u);
    help->show(IHelpWindow::usingHelp);
    help->show(106UL);
    EXPECT_TRUE(backButton()->isEnabled());

    QWidget* viewer = browser->window();
    QApplication::setActiveWindow(viewer);
    apptest::pressKey(viewer, Qt::Key_Backspace);
    EXPECT_EQ(help->currentPanel(), 0u);
    EXPECT_TRUE(help->isShowing());
    apptest::pressKey(viewer, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(help->currentPanel(), 125u);
    backButton()->click();
    EXPECT_EQ(help->currentPanel(), 100u);
    EXPECT_FALSE(backButton()->isEnabled());
    // Nothing before the first topic.
    apptest::pressKey(viewer, Qt::Key_Backspace);
    EXPECT_EQ(help->currentPanel(), 100u);
    EXPECT_TRUE(browser->toPlainText().startsWith("Orlamber"));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(HelpTest, HelpFromAModalDialogTakesLinksBackAndEscWhileTheMainWindowStaysDisabled)
{
    // Open before the dialog, as at the first start.
    help->show(100UL);
    ASSERT_NE(helpBrowser(), nullptr);
    QWidget* viewer = helpBrowser()->window();
    QWidget* frame = platform::widgetOf(window.get());
    StarParametersDialog dialog(&window->chartWindow(), &settings);
    // The lambda runs while the dialog is modal, so its checks see the main window disabled. The
    // viewer must stay enabled then, although the main window owns it.
    dialogtest::runModally(dialog, [&] {
        dialogtest::key(Qt::Key_F1);
        pump();
        EXPECT_EQ(help->currentPanel(), 380u);
        EXPECT_FALSE(frame->isEnabled()) << "the main window takes input beside the dialog";
        EXPECT_TRUE(viewer->isEnabled());

        QApplication::setActiveWindow(viewer);
        pump();
        // Tab to the panel's link, Enter follows it.
        dialogtest::key(Qt::Key_Tab);
        dialogtest::key(Qt::Key_Return);
        EXPECT_EQ(help->currentPanel(), 103u);
        apptest::pressKey(viewer, Qt::Key_Backspace);
        EXPECT_EQ(help->currentPanel(), 380u);
        // The link is followed a second time to give the Back button something to return from,
        // since Backspace has already used up the first step.
        emit helpBrowser()->anchorClicked(QUrl("panel:103"));
        dialogtest::click(backButton());
        EXPECT_EQ(help->currentPanel(), 380u);
        apptest::pressKey(viewer, Qt::Key_Escape);
        EXPECT_FALSE(help->isShowing());

        // The dialog is still running and takes its own keys.
        EXPECT_TRUE(dialog.isModal());
        EXPECT_FALSE(frame->isEnabled());
        // The viewer was the active window until now. With the dialog active again, Escape
        // dismisses it, which result() later reports as false.
        QApplication::setActiveWindow(platform::widgetOf(&dialog));
        dialogtest::key(Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.result());
    EXPECT_TRUE(frame->isEnabled());

    // From the main window as before.
    QApplication::setActiveWindow(frame);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(platform::widgetOf(&window->chartWindow()), &f1);
    EXPECT_EQ(help->currentPanel(), 100u);
    EXPECT_TRUE(viewer->isEnabled());
    QApplication::setActiveWindow(viewer);
    apptest::pressKey(viewer, Qt::Key_Escape);
    EXPECT_FALSE(help->isShowing());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(HelpTest, LinksAreUnderlinedAsUsingHelpSays)
{
    help->show(IHelpWindow::usingHelp);
    ASSERT_NE(helpBrowser(), nullptr);
    EXPECT_TRUE(helpBrowser()->toPlainText().contains("underlined link"));
    help->show(100UL);
    int links = 0;
    // Qt keeps character formats per fragment, so the walk goes through each block and then each
    // fragment in it. The count afterwards keeps the test from passing on a panel without links.
    for (QTextBlock block = helpBrowser()->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor()) {
                ++links;
                EXPECT_TRUE(it.fragment().charFormat().fontUnderline()) << it.fragment().text().toStdString();
            }
    EXPECT_GT(links, 0);
}

TEST_F(HelpTest, APanelTooCostlyForMarkdownIsShownAsPlainText)
{
    // Qt's Markdown import took ten seconds over this one.
    std::string pairs;
    // Builds 40,000 characters of alternating emphasis marks.
    for (int i = 0; i < 20000; ++i)
        pairs += "*_";
    scratch.write("COSTLY.HLP", "<!-- panel 7 -->\n" + pairs + "\n<!-- panel 8 -->\n*a* and [b](panel:7)\n");
    help->addLibraries("COSTLY.HLP");
    EXPECT_FALSE(platform::isMarkdownCheap(help->panelText(7)));
    help->show(7UL);
    ASSERT_NE(helpBrowser(), nullptr);
    // The plain text route keeps the source as it is, including the final newline. Panel 8 from
    // the same file goes through Markdown: "*a* and [b](panel:7)" loses its markup and newline and
    // reads "a and b", so the choice is made for each panel, not for the whole file.
    EXPECT_EQ(helpBrowser()->toPlainText().toStdString(), pairs + "\n");
    help->show(8UL);
    EXPECT_EQ(helpBrowser()->toPlainText().toStdString(), "a and b");
}

} // namespace
