#pragma once
// The sky chart: the main frame's client window. Each paint event becomes a frame request: the
// user-interface thread takes a snapshot of the settings and a stopped copy of the clock and hands the
// frame to the paint thread, which draws it layer by layer (or draws it itself when the paint thread is
// off). A new request cuts the frame in progress short.
#include "astronomy/simulation_clock.hpp"
#include "chart/chart_mouse_handler.hpp"
#include "chart/projection.hpp"
#include "chart/render_context.hpp"
#include "chart/timer_handler.hpp"
#include "platform/ibitmap.hpp"
#include "platform/icanvas.hpp"
#include "platform/idate.hpp"
#include "platform/ievent.hpp"
#include "platform/igeometry.hpp"
#include "platform/ihandler.hpp"
#include "platform/ipresentation_space.hpp"
#include "platform/istring.hpp"
#include "platform/ithread.hpp"
#include "platform/itime.hpp"
#include "platform/iwindow_handle.hpp"
#include "settings/settings.hpp"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class ChartWindow;
class IEventSemaphore;
class IMutexSemaphore;
class IPresentationSpace;
class StarDatabase;
struct PrintRequest;

// Turns paint events into frame requests.
class ChartPaintHandler : public IPaintHandler {
  public:
    ~ChartPaintHandler() override;

  protected:
    bool paintWindow(IPaintEvent& event) override;
};

// The update timer: each tick repaints the chart.
class ChartTimerHandler : public TimerHandler {
  public:
    static constexpr unsigned long timerId = 200;
    static constexpr unsigned long firstInterval = 60000;

    explicit ChartTimerHandler(const ChartWindow& chart);

  protected:
    bool tick(TimerEvent& event) override;
};

class ChartWindow : public ICanvas {
  public:
    // `parent` is also the owner; commands the chart does not handle go on to it.
    ChartWindow(unsigned long windowId, IWindow* parent, const StarDatabase* database, Settings* settings);
    ~ChartWindow() override;

    // Stops drawing, cancels a running print job and waits up to 20 s in all for the paint thread and the
    // print job to end.
    void shutdown();

    // --- frames ---
    bool requestFrame(IPaintEvent& event);
    void paintLoop();
    void drawFrame(IPresentationSpace* hps);

    // --- projection ---
    static void buildMatrices(RenderContext& context) { chart::buildMatrices(context); }
    static int project(const RenderContext& context, double rightAscension, double declination, int& x,
                       int& y)
    {
        return chart::project(context, rightAscension, declination, x, y);
    }
    static int projectHorizontal(const RenderContext& context, double azimuth, double altitude, int& x,
                                 int& y)
    {
        return chart::projectHorizontal(context, azimuth, altitude, x, y);
    }
    // A chart-window point to azimuth and altitude (radians) in the frame last set up on the screen.
    void unproject(const IPoint& point, double& azimuth, double& altitude) const;
    // Turns the live view onto a right ascension and declination (radians); does not repaint.
    void centreOn(double rightAscension, double declination);
    // The size, scales, matrix and view azimuth of the frame last set up on the screen, as one copy.
    chart::FrameGeometry lastFrameGeometry() const;

    // --- layers, in drawing order (chart_screen_frame.cpp) ---
    void drawHorizon(RenderContext& context);
    void drawDeepSky(RenderContext& context);
    void drawStars(RenderContext& context);
    void drawConstellations(RenderContext& context);
    void drawAltAzGrid(RenderContext& context);
    void drawEquatorialGrid(RenderContext& context);
    void drawSolarSystem(RenderContext& context);

    // What the layers read.
    const StarDatabase* starDatabase() const { return starDatabase_; }
    // Symbols 133 to 140: the seven star sizes, then the deep-sky symbol.
    const std::array<IBitmap, 8>& starBitmaps() const { return starBitmaps_; }

    // --- printing (chart_print.cpp) ---
    // Starts the print job of `request` (command 162): on a thread of its own, or at once on this thread
    // when the print thread is switched off. The job posts command 163 to the request's progress window
    // when it has finished, whatever happened.
    void startPrint(PrintRequest* request);
    void printJob();
    void drawPrintPage(IPresentationSpace* ps);
    // A boxed label in a corner ("UL", "UR", "LL" or "LR") of the printed square; strips `text`.
    void drawCornerLabel(RenderContext& context, IString& text, const IString& corner);
    // Selects the face at `pointSize` points on paper; answers the label gap (a quarter of the character
    // box) in page units.
    static unsigned setPrintFont(const IString& faceName, unsigned pointSize, bool bold, bool italic,
                                 IPresentationSpace* ps);

    // --- mouse navigation (chart_mouse.cpp) ---
    bool mouseClicked(IMouseClickEvent& event);
    bool mouseMoved(IMouseEvent& event);
    void cancelRubberBand();
    void previousView();
    void previousZoom();

    // --- clock commands ---
    void getDateTime(IDate& date, ITime& time, int& daylightSaving);
    void setDateTime(IDate date, ITime time, double zone, double siteLongitude, int daylightSaving);
    void freeze();
    void thaw();
    void locationChanged();
    void setTimeSpeed(int rate);
    SimulationClock clock() const { return liveClock; }
    // The date and time of the frame last requested, as the status line shows it.
    void timeText(IString& text);
    void chooseFont();
    void setMenuEnded(int value) { menuJustEnded = value; }

    // Zoom-1 scales of the display.
    double horizontalPixelsPerRadian() const { return pixelsPerRadianX; }
    double verticalPixelsPerRadian() const { return pixelsPerRadianY; }
    // Whether frames are drawn on the paint thread.
    bool hasPaintThread() const { return paintThread != nullptr; }
    // Pixels per radian at zoom 1 of a display: the zoom-1 chart spans 180 degrees across the display's
    // width less a vertical scroll bar, with equal angles equally long both ways.
    static void displayScales(const IDeviceCaps& caps, long scrollBarWidth, double& perRadianX,
                              double& perRadianY);

    // For tests: runs on the drawing thread once a screen frame is set up, before its layers. Set it while
    // no frame is being drawn.
    using FrameHook = std::function<void(const RenderContext&)>;
    void setFrameHook(FrameHook hook) { frameHook = std::move(hook); }
    // For tests: runs on the print job's thread once a page is set up, before its layers (pageSetUp, with the
    // page's context), once it is drawn, before the document is ended or aborted (pageDrawn, with none), and
    // once the document is complete, at the last moment before it goes to the queue (handOver, with none).
    // Set it while no job runs.
    enum class PrintStage { pageSetUp, pageDrawn, handOver };
    using PrintHook = std::function<void(PrintStage, const RenderContext*)>;
    void setPrintHook(PrintHook hook) { printHook = std::move(hook); }

  private:
    void measureDisplay();
    void publishFrameGeometry();
    // Clears the running print job's continue flag and waits up to `timeoutMs` (-1: no limit) for its
    // thread to end; false when it is still running.
    bool cancelPrintJob(long timeoutMs);
    // The frame last set up on the screen, if any.
    std::optional<chart::FrameGeometry> frameOnScreen() const;
    // A point through `frame`, or, without one, the view direction.
    void unprojectThrough(const std::optional<chart::FrameGeometry>& frame, const IPoint& point,
                          double& azimuth, double& altitude) const;

    ChartPaintHandler paintHandler;
    ChartTimerHandler timerHandler;
    ChartMouseHandler mouseHandler;
    RenderContext screenContext;
    Settings* liveSettings;
    Settings snapshot;
    SimulationClock liveClock;
    SimulationClock frameClock;
    IWindow* mainWindow;
    const StarDatabase* starDatabase_;
    double pixelsPerRadianX = 0.0;
    double pixelsPerRadianY = 0.0;
    IPresentationSpace* deviceSpace = nullptr;
    IWindowHandle printProgressWindow;
    std::atomic<int>* printContinueFlag = nullptr;
    PrintRequest* printRequest = nullptr;
    std::atomic<int> keepDrawing{0};
    std::atomic<int> stopPainting{0};
    IPoint bandAnchor;
    IPoint bandCorner;
    bool bandDrawn = false; // the box at bandAnchor..bandCorner is on the overlay
    // The frame on screen at the last button-1 press: a double click turns the view to the point as seen
    // there, not through the frame that its first click brought.
    std::optional<chart::FrameGeometry> pressedFrame;
    std::atomic<IThreadId> paintThreadId{IThreadId{}};
    int menuJustEnded = 0;
    std::array<IBitmap, 8> starBitmaps_;

    // The paint hand-over; they exist only while the paint thread is on.
    std::unique_ptr<IMutexSemaphore> PainterMutex;
    std::unique_ptr<IEventSemaphore> PaintRequestEvent;
    std::unique_ptr<IEventSemaphore> PainterIdleEvent;
    std::unique_ptr<IThread> paintThread;
    bool idlePaint = false; // read once on the user-interface thread for the painter

    // Written by the thread that sets up a screen frame, read by unproject on the user-interface thread.
    mutable std::mutex geometryMutex;
    chart::FrameGeometry lastFrame;
    bool frameSetUp = false;

    FrameHook frameHook;

    // The print job's thread, kept so that shutdown can wait for it. printJobRunning is true from the job's
    // copy of the request until it posts its end; it guards printContinueFlag for shutdown.
    std::unique_ptr<IThread> printThread;
    std::mutex printJobMutex;
    bool printJobRunning = false;
    PrintHook printHook;
};
