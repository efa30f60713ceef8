#pragma once
// The program's top-level window: menu bar, accelerators, scroll bars, a status line above the chart,
// and the chart as its client. It handles its own commands, scroll notifications, help questions and
// menu ends.
#include "chart/chart_window.hpp"
#include "platform/iframe_scroll_bar.hpp"
#include "platform/iframe_window.hpp"
#include "platform/ihandler.hpp"
#include "platform/ihelp_window.hpp"
#include "platform/imenu_bar.hpp"
#include "platform/imenu_handler.hpp"
#include "platform/iscroll_handler.hpp"
#include "platform/istatic_text.hpp"

class CityList;
class Settings;
class StarDatabase;

// The frame's position and size just before full-screen mode was entered; empty until then.
extern IRectangle savedFrameRect;

// `saved` shrunk to the desktop's size where it is larger, then moved onto the desktop.
IRectangle fitToDesktop(const IRectangle& saved, const ISize& desktop);

class MainWindow : public IFrameWindow,
                   public IScrollHandler,
                   public ICommandHandler,
                   public IHelpHandler,
                   public IMenuHandler {
  public:
    static constexpr unsigned long frameStyle =
        IFrameWindow::defaultStyle | IFrameWindow::icon | IFrameWindow::accelerator | IFrameWindow::menuBar |
        IFrameWindow::verticalScrollBar | IFrameWindow::horizontalScrollBar | IFrameWindow::noByteAlign;

    // Built invisible and placed; `resourceId` names the menu, the accelerator table and the icon.
    MainWindow(const IString& title, unsigned long resourceId, const CityList* cities,
               const StarDatabase* database, Settings* liveSettings);
    ~MainWindow() override;

    void restorePlacement();
    void toggleFullScreen();
    // `point` in main-window coordinates.
    bool showPopupMenu(const IPoint& point);
    void enableDisableItems(unsigned long enableId, unsigned long disableId);
    void updateStatusLine();

    ChartWindow& chartWindow() { return chart; }
    IMenuBar& menu() { return menuBar; }
    IStaticText& status() { return statusLine; }
    IFrameScrollBar& horizontalBar() { return horizontalScrollBar; }
    IFrameScrollBar& verticalBar() { return verticalScrollBar; }

  protected:
    bool lineUp(IScrollEvent& event) override;
    bool lineDown(IScrollEvent& event) override;
    bool pageUp(IScrollEvent& event) override;
    bool pageDown(IScrollEvent& event) override;
    bool lineLeft(IScrollEvent& event) override;
    bool lineRight(IScrollEvent& event) override;
    bool pageLeft(IScrollEvent& event) override;
    bool pageRight(IScrollEvent& event) override;
    bool scrollBoxPosition(IScrollEvent& event) override;
    bool scrollEnded(IScrollEvent& event) override;
    bool command(ICommandEvent& event) override;
    bool systemCommand(ICommandEvent& event) override;
    unsigned long keysHelpId(IEvent& event) override;
    bool helpError(IEvent& event) override;
    bool menuEnded(IMenuEvent& event) override;

  private:
    // Runs a profile save, then confirms it with `messageId`, or reports that the profile could not be
    // written.
    template <class Save> void saveWithConfirmation(Save save, unsigned long messageId);
    // Builds a `Dialog` over the chart from `arguments`, runs it modally and, when it has changed
    // something, lets `passOn` hand the change to the chart (given the dialog) and repaints the chart.
    template <class Dialog, class PassOn, class... Arguments>
    void runDialog(PassOn passOn, Arguments... arguments);
    bool sendCommand(unsigned long commandId);

    IMenuBar menuBar;
    IFrameScrollBar horizontalScrollBar;
    IFrameScrollBar verticalScrollBar;
    IStaticText statusLine;
    ChartWindow chart;
    const StarDatabase* starDatabase;
    const CityList* cityList;
    Settings* settings;
};
