/*
 * Fills one set of frame state (snapshot, frameClock, screenContext) on the user-interface thread
 * and draws from it, on a paint thread or in the paint event. requestFrame cuts the running frame
 * short, waits for the painter to be idle, refills the state and posts the request, so it rewrites
 * the state only between frames. paintLoop wakes, draws through drawFrame and reports idle again.
 * drawFrame also publishes the frame's geometry under a mutex, and unproject turns window points
 * into directions from that copy. To end the painter, stopPainting must be set before the request
 * event is posted.
 */
#include "chart/chart_window.hpp"

#include "chart/chart_layers.hpp"

#include "platform/iresource.hpp"
#include "platform/isemaphore.hpp"
#include "resources/resource_ids.hpp"

#include <algorithm>
#include <chrono>

namespace {

// Milliseconds; the period of a first start.
constexpr int defaultUpdatePeriod = 60000;

constexpr unsigned long statusLineCommand = resources::command::statusLine;
constexpr long shutdownWaitMs = 20000;
constexpr unsigned long firstBitmapId = resources::bitmap::firstStarSymbol;
constexpr int backgroundSlot = Settings::slotBackground;

class PaintThreadFn : public IThreadFn {
  public:
    explicit PaintThreadFn(ChartWindow& chart) : chart_(chart) {}
    void run() override { chart_.paintLoop(); }

  private:
    ChartWindow& chart_;
};

} // namespace

// --- handlers ---

ChartPaintHandler::~ChartPaintHandler() = default;

bool ChartPaintHandler::paintWindow(IPaintEvent& event)
{
    return static_cast<ChartWindow*>(event.window())->requestFrame(event);
}

// Needs the window's handle, so the canvas base must be constructed first. The first interval
// holds only until requestFrame sets the period from the settings.
ChartTimerHandler::ChartTimerHandler(const ChartWindow& chart)
    : TimerHandler(chart.handle(), timerId, firstInterval, 0)
{
}

bool ChartTimerHandler::tick(TimerEvent& event)
{
    event.window()->refresh();
    return true;
}

// --- the window ---

ChartWindow::ChartWindow(unsigned long windowId, IWindow* parent, const StarDatabase* database,
                         Settings* settings)
    : ICanvas(windowId, parent, parent), timerHandler(*this), mouseHandler(*this),
      screenContext(&snapshot, &frameClock, &keepDrawing), liveSettings(settings),
      liveClock(settings->timeZone(), settings->longitude(), settings->daylightSaving()),
      frameClock(settings->timeZone(), settings->longitude(), settings->daylightSaving()), mainWindow(parent),
      starDatabase_(database)
{
    paintHandler.handleEventsFor(this);
    timerHandler.handleEventsFor(this);
    mouseHandler.handleEventsFor(this);

    // measureDisplay reads the device through this member, so it must be set before that call.
    deviceSpace = presSpace();
    measureDisplay();
    IResourceLibrary resources;
    for (std::size_t i = 0; i < starBitmaps_.size(); ++i)
        starBitmaps_[i] = resources.loadBitmap(firstBitmapId + i);
    setFont(liveSettings->displayFont());
    releasePresSpace(deviceSpace);
    deviceSpace = nullptr;

    setDateTime(IDate::today(), ITime::now(), liveSettings->timeZone(), liveSettings->longitude(),
                liveSettings->daylightSaving());
    timerHandler.start();
    stopPainting = 0;

    if (liveSettings->paintThreadEnabled()) {
        // The semaphores and idlePaint must be ready before the thread starts, because paintLoop
        // uses them at once.
        PainterMutex = std::make_unique<IMutexSemaphore>(IMutexSemaphore::unowned);
        PaintRequestEvent = std::make_unique<IEventSemaphore>(IEventSemaphore::initiallyReset);
        PainterIdleEvent = std::make_unique<IEventSemaphore>(IEventSemaphore::initiallyReset);
        idlePaint = liveSettings->idlePaint() != 0;
        paintThread = std::make_unique<IThread>();
        if (!paintThread->start(std::make_unique<PaintThreadFn>(*this))) {
            // Without a thread the frames are drawn in the paint event instead.
            paintThread.reset();
            PainterMutex.reset();
            PaintRequestEvent.reset();
            PainterIdleEvent.reset();
        }
    }
}

ChartWindow::~ChartWindow()
{
    // The threads use this window to their end: they must have ended before anything here goes.
    cancelPrintJob(-1);
    if (paintThread) {
        keepDrawing = 0;
        stopPainting = 1;
        PaintRequestEvent->post();
        paintThread->waitForCompletion();
    }
}

void ChartWindow::displayScales(const IDeviceCaps& caps, long scrollBarWidth, double& perRadianX,
                                double& perRadianY)
{
    // A width of 1920 with a scroll bar of 17 leaves 1903 pixels for 180 degrees, so 1903 / pi,
    // about 605.7 pixels per radian. A display no wider than the bar keeps its full width, so the
    // subtraction cannot make the scale zero or negative.
    double width = caps.width;
    if (width > scrollBarWidth)
        width -= scrollBarWidth;
    perRadianX = width / chart::pi;
    // Scaled by the ratio of the resolutions: 4000 down against 5000 across gives 0.8 of the
    // horizontal scale.
    perRadianY = caps.horizontalResolution > 0
                     ? caps.verticalResolution * perRadianX / caps.horizontalResolution
                     : perRadianX;
}

void ChartWindow::measureDisplay()
{
    displayScales(deviceSpace->deviceCaps(), IWindow::systemValue(IWindow::SV_CXVSCROLL), pixelsPerRadianX,
                  pixelsPerRadianY);
}

void ChartWindow::shutdown()
{
    keepDrawing = 0;
    stopPainting = 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(shutdownWaitMs);
    // Only clears the continue flag, without waiting, so the print job can wind down while the
    // painter is waited for.
    cancelPrintJob(0);
    if (paintThread) {
        PaintRequestEvent->post();
        // The thread's end, not the painter's mutex: the thread may not have taken the mutex yet.
        paintThread->waitForCompletion(shutdownWaitMs);
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Both waits share one deadline: if the painter took 5 s, about 15000 ms remain. An overrun is
    // raised to 0, since -1 would mean waiting without limit.
    cancelPrintJob(std::max<long>(0, static_cast<long>(left.count())));
}

bool ChartWindow::requestFrame(IPaintEvent&)
{
    // A rubber band is being dragged: its box must stay as drawn.
    if (hasPointerCaptured())
        return true;
    // After shutdown no painter answers any more.
    if (paintThread && stopPainting)
        return true;

    keepDrawing = 0;
    if (paintThread) {
        // Until the painter is idle it may still be reading snapshot, frameClock and
        // screenContext, which are overwritten below. The reset makes the next request wait for
        // this new frame to end.
        PainterIdleEvent->wait();
        PainterIdleEvent->reset();
    }
    // A damaged profile can hold a period of 0 or less: that would repaint without pause, or wrap to weeks.
    const int period = liveSettings->updatePeriod();
    timerHandler.setInterval(static_cast<unsigned long>(period > 0 ? period : defaultUpdatePeriod));
    // Assigned in place, because screenContext keeps pointers to snapshot and frameClock from the
    // constructor.
    snapshot = *liveSettings;
    frameClock = liveClock;
    frameClock.stop();
    screenContext.scaleX = snapshot.zoom() * pixelsPerRadianX;
    screenContext.scaleY = snapshot.zoom() * pixelsPerRadianY;
    // Set only after the wait, or the old frame would be told to carry on, and before the post, or
    // the new one could stop at once.
    keepDrawing = 1;

    if (paintThread) {
        PaintRequestEvent->post();
    } else {
        IPresentationSpace* space = beginPaint();
        drawFrame(space);
        endPaint(space);
    }

    if (mainWindow)
        mainWindow->handle().sendEvent(WM_COMMAND, statusLineCommand, 0);
    return true;
}

void ChartWindow::paintLoop()
{
    // Held for the whole life of the loop, not per frame.
    PainterMutex->request(0);
    if (idlePaint) {
        paintThreadId = IThread::currentId();
        IThread::setCurrentPriority(IThread::idleTime);
    }
    for (;;) {
        // Posted before the first frame too, since the first requestFrame already waits for it,
        // and before the stop check, so a waiting request is released even when the loop ends.
        PainterIdleEvent->post();
        // Catches a stop whose post was wiped out by the reset at the end of the previous frame.
        if (stopPainting)
            break;
        PaintRequestEvent->wait();
        if (stopPainting)
            break;
        IPresentationSpace* space = presSpace();
        drawFrame(space);
        releasePresSpace(space);
        // Must come before idle is posted: once requestFrame sees idle it may post again, and a
        // later reset would lose that request.
        PaintRequestEvent->reset();
    }
    PainterMutex->release();
}

void ChartWindow::drawFrame(IPresentationSpace* hps)
{
    screenContext.hps = hps;
    // The size is read when drawing starts, not when the frame was requested.
    const ISize area = size();
    screenContext.width = area.width;
    screenContext.height = area.height;
    screenContext.mix = FM_OR;
    screenContext.labelGap = hps->fontMetrics().maxDescender;

    // The matrices touch no pel: the window is cleared with the ground, by the horizon layer.
    buildMatrices(screenContext);
    // Published before the layers run, so points can be converted even while the frame is being
    // drawn or after it is cut short.
    publishFrameGeometry();
    if (frameHook)
        frameHook(screenContext);

    chartlayers::drawScreenLayers(screenContext, *starDatabase(), starBitmaps(),
                                  snapshot.colour(backgroundSlot));
}

// --- the frame on screen, for the user-interface thread ---

void ChartWindow::publishFrameGeometry()
{
    std::lock_guard lock(geometryMutex);
    lastFrame.width = screenContext.width;
    lastFrame.height = screenContext.height;
    lastFrame.scaleX = screenContext.scaleX;
    lastFrame.scaleY = screenContext.scaleY;
    // Kept separately, in degrees, because horizonToView holds only the tilt; chart::unproject
    // adds the azimuth back.
    lastFrame.viewAzimuth = snapshot.azimuth();
    std::copy(std::begin(screenContext.horizonToView), std::end(screenContext.horizonToView),
              std::begin(lastFrame.horizonToView));
    frameSetUp = true;
}

// Before the first frame this answers the initial geometry; frameOnScreen tells the two cases
// apart.
chart::FrameGeometry ChartWindow::lastFrameGeometry() const
{
    std::lock_guard lock(geometryMutex);
    return lastFrame;
}

std::optional<chart::FrameGeometry> ChartWindow::frameOnScreen() const
{
    std::lock_guard lock(geometryMutex);
    if (!frameSetUp)
        return std::nullopt;
    return lastFrame;
}

void ChartWindow::unproject(const IPoint& point, double& azimuth, double& altitude) const
{
    unprojectThrough(frameOnScreen(), point, azimuth, altitude);
}

void ChartWindow::unprojectThrough(const std::optional<chart::FrameGeometry>& frame, const IPoint& point,
                                   double& azimuth, double& altitude) const
{
    if (!frame) {
        // Nothing drawn yet: every point lies in the view direction.
        azimuth = liveSettings->azimuth() * chart::pi / 180.0;
        // Brings the angle below a full turn: 370 degrees becomes 10. One subtraction is enough
        // below 720 degrees.
        if (azimuth >= chart::pi + chart::pi)
            azimuth -= chart::pi + chart::pi;
        altitude = liveSettings->altitude() * chart::pi / 180.0;
        return;
    }
    chart::unproject(*frame, point, azimuth, altitude);
}

void ChartWindow::centreOn(double rightAscension, double declination)
{
    // directionOf rounds to whole degrees: a zenith distance of 59.6 becomes 60, so the altitude
    // is 30. The live clock is used, not the drawn frame's stopped one.
    int altitude = 0, azimuth = 0;
    // A position that is no number leaves the view, and the previous view, as they were.
    if (!chart::directionOf(liveClock.siderealTime(), liveSettings->latitude(), rightAscension, declination,
                            altitude, azimuth))
        return;
    liveSettings->setView(altitude, azimuth, 1.0);
}
