// Mouse navigation of the chart: the rubber-band zoom, recentring by click and double click, the
// pop-up menu request, and the view commands that end here.
#include "chart/chart_window.hpp"

#include "chart/projection.hpp"
#include "platform/ievent.hpp"
#include "platform/ipresentation_space.hpp"
#include "resources/resource_ids.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr unsigned long statusLineCommand = resources::command::statusLine;
constexpr unsigned long popUpMenuCommand = resources::command::popUpMenu;
// A box no larger than this both ways is a click: it recentres without zooming.
constexpr int largestClickBox = 7;

int azimuthDegrees(double azimuth)
{
    return static_cast<int>(azimuth * 180.0 / chart::pi + 0.5);
}

int altitudeDegrees(double altitude)
{
    const double degrees = altitude * 180.0 / chart::pi;
    return static_cast<int>(degrees >= 0.0 ? degrees + 0.5 : degrees - 0.5);
}

} // namespace

bool ChartWindow::mouseClicked(IMouseClickEvent& event)
{
    const IMouseClickEvent::MouseButton button = event.mouseButton();
    const IMouseClickEvent::MouseAction action = event.mouseAction();

    if (button == IMouseClickEvent::button1 && action == IMouseClickEvent::down) {
        pressedFrame = frameOnScreen();
        // The press that activates the frame, or that closed one of its menus, starts nothing.
        IWindow* frame = parent();
        IWindow* active = IWindow::activeWindow();
        if (!frame || !active || active->handle() != frame->handle())
            return false;
        if (menuJustEnded == 1) {
            menuJustEnded = 0;
            return false;
        }
        bandCorner = event.mousePosition();
        bandAnchor = bandCorner;
        bandDrawn = false;
        capturePointer(true);
        return true;
    }

    if (button == IMouseClickEvent::button1 && action == IMouseClickEvent::up) {
        if (!hasPointerCaptured())
            return false;
        capturePointer(false);
        const chart::FrameGeometry frame = lastFrameGeometry();
        const long dx = std::max(std::abs(bandCorner.x - bandAnchor.x), 1);
        const long dy = std::max(std::abs(bandCorner.y - bandAnchor.y), 1);
        // The box's area scaled up to the window's.
        const double factor =
            std::max(dx, dy) <= largestClickBox
                ? 1.0
                : std::sqrt(static_cast<double>(static_cast<long>(frame.width) * frame.height) /
                            static_cast<double>(dx * dy));
        const IPoint centre((bandAnchor.x + bandCorner.x) / 2, (bandAnchor.y + bandCorner.y) / 2);
        double azimuth = 0.0;
        double altitude = 0.0;
        unproject(centre, azimuth, altitude);
        liveSettings->setView(altitudeDegrees(altitude), azimuthDegrees(azimuth), factor);
        // The next frame draws over the box.
        refresh();
        return true;
    }

    if (button == IMouseClickEvent::button1 && action == IMouseClickEvent::doubleClick) {
        double azimuth = 0.0;
        double altitude = 0.0;
        // The point the user double-clicked, in the frame that was on the screen at the first press.
        unprojectThrough(pressedFrame ? pressedFrame : frameOnScreen(), event.mousePosition(), azimuth,
                         altitude);
        liveSettings->setView(altitudeDegrees(altitude), azimuthDegrees(azimuth), 1.0);
        refresh();
        return true;
    }

    if (button == IMouseClickEvent::button2 && action == IMouseClickEvent::up) {
        const IPoint at = event.mousePosition();
        if (IWindow* frame = owner())
            frame->postEvent(WM_COMMAND, IEventData(popUpMenuCommand),
                             IEventData(static_cast<std::uint16_t>(at.x), static_cast<std::uint16_t>(at.y)));
        return false;
    }
    return false;
}

bool ChartWindow::mouseMoved(IMouseEvent& event)
{
    if (!hasPointerCaptured())
        return false;
    // On this thread the space draws into the overlay, which the paint thread never touches.
    IPresentationSpace* space = presSpace();
    if (!space)
        return false;
    space->setColour(CLR_DARKGRAY);
    space->setMix(FM_XOR);
    if (bandDrawn) {
        space->move(bandAnchor);
        space->box(DRO_OUTLINE, bandCorner);
    }

    const chart::FrameGeometry frame = lastFrameGeometry();
    const IPoint at = event.mousePosition();
    bandCorner =
        IPoint(std::max(std::min(at.x, frame.width - 1), 0), std::max(std::min(at.y, frame.height - 1), 0));

    space->move(bandAnchor);
    space->box(DRO_OUTLINE, bandCorner);
    bandDrawn = true;
    releasePresSpace(space);
    return false;
}

void ChartWindow::cancelRubberBand()
{
    if (!hasPointerCaptured())
        return;
    capturePointer(false);
    refresh();
}

void ChartWindow::previousView()
{
    if (liveSettings->previousView())
        refresh();
    else if (mainWindow)
        // The azimuth may only have changed its form (0 and 360): the status line shows it.
        mainWindow->sendEvent(WM_COMMAND, IEventData(statusLineCommand), IEventData(0));
}

void ChartWindow::previousZoom()
{
    if (liveSettings->previousZoom())
        refresh();
}
