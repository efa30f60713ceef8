#include "app/main_window.hpp"
#include "app_test_support.hpp"
#include "astronomy/city_list.hpp"
#include "platform/icanvas.hpp"
#include "platform/iexception.hpp"
#include "platform/ihelp_window.hpp"
#include "platform/qt/frame_controls.hpp"
#include "platform/qt/menu_model.hpp"
#include "platform/qt/window_core.hpp"
#include "resources/help_table.hpp"
#include "settings/settings.hpp"
#include "test_support.hpp"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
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

    std::set<unsigned long> named{125};
    for (const auto& window : resources::helpTable(100)) {
        named.insert(window.extendedHelpPanel);
        for (const auto& item : resources::helpSubtable(window.subtableId))
            named.insert(item.panel);
    }
    for (unsigned long panel : named)
        EXPECT_FALSE(help.panelText(panel).empty()) << "panel " << panel;

    // Every link leads somewhere.
    for (unsigned long panel : named) {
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
    EXPECT_THROW(help.addLibraries("ORLM.HLP"), IAccessError);
    scratch.write("EMPTY.HLP", "just text\n<!-- not a panel -->\n");
    EXPECT_THROW(help.addLibraries("EMPTY.HLP"), IAccessError);
    // A panel number too large for any panel is no marker.
    scratch.write("HUGE.HLP", "<!-- panel 123456789012345678901234 -->\ntext\n");
    EXPECT_THROW(help.addLibraries("HUGE.HLP"), IAccessError);
    scratch.write("ONE.HLP", "intro\r\n<!-- panel 7 -->\r\n# Seven\r\ntext\r\n<!--panel 8-->\r\n");
    EXPECT_NO_THROW(help.addLibraries("ONE.HLP"));
    EXPECT_EQ(help.panelText(7), "# Seven\ntext\n");
    EXPECT_EQ(help.panelText(8), "");
    EXPECT_EQ(help.panelText(9), "");
}

class HelpTest : public ::testing::Test {
  protected:
    HelpTest()
    {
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
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        help.reset();
        window.reset();
    }

    // Opens the pull-down `menuId` of the menu bar (a submenu: `submenuId` inside it too), highlights
    // item `itemId` and presses F1 there.
    void pressF1OnMenuItem(unsigned long menuId, unsigned long submenuId, unsigned long itemId)
    {
        auto* bar =
            qobject_cast<QMenuBar*>(platform::frameControl(window.get(), platform::FrameControl::menuBar));
        ASSERT_NE(bar, nullptr);
        QMenu* menu = nullptr;
        for (QAction* a : bar->actions())
            if (platform::MenuModel::itemIdOf(a) == menuId)
                menu = a->menu();
        ASSERT_NE(menu, nullptr);
        menu->popup(QPoint(10, 10));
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
        ASSERT_EQ(QApplication::activePopupWidget(), menu);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(menu, &f1);
        pump();
    }

    testsupport::ScratchDirectory scratch;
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
    EXPECT_EQ(help->currentPanel(), 0u);
    EXPECT_EQ(IHelpWindow::helpWindow(window.get()), help.get());
    EXPECT_EQ(IHelpWindow::helpWindow(&window->chartWindow()), help.get());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(HelpTest, TheMenuItemsPostTheHelpSystemCommands)
{
    auto* bar =
        qobject_cast<QMenuBar*>(platform::frameControl(window.get(), platform::FrameControl::menuBar));
    ASSERT_NE(bar, nullptr);
    QAction* keysHelp = nullptr;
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

void PrintTo(const MenuItemCase& c, std::ostream* os)
{
    *os << c.name;
}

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

} // namespace
