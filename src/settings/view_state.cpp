/*
 * Holds the direction and zoom of the chart's view and keeps two scroll bars and a zoom menu in
 * step with them. Methods that change the view copy the old one first, then set the new values and
 * refresh the controls concerned. There are two copies, one of the last view and one of the view
 * before the last zoom change, each a single level deep. previousView and previousZoom return to
 * them through restoreView, which saves the view being left. The controls are borrowed pointers,
 * and a null one is skipped.
 */
#include "settings/view_state.hpp"

#include "platform/imenu.hpp"
#include "platform/iresource.hpp"
#include "platform/iscrollbar.hpp"
#include "resources/resource_ids.hpp"

#include <algorithm>
#include <cstdio>

namespace {

constexpr double zoomInItemLimit = 7.58615625; // maximum × 0.999
// The double product, not the decimal 0.444888888888444, so that (2/3)² falls below it.
const double zoomOutItemLimit = ViewState::minimumZoom * 1.001;

// Results stay between the two zoom limits, both included.
double clampedZoom(double zoom)
{
    zoom = std::min(zoom, ViewState::maximumZoom);
    return zoom < ViewState::minimumZoom ? ViewState::minimumZoom : zoom;
}

IString numberText(double value)
{
    // At 15 significant digits the longest text, with sign, point and exponent, has 22 characters
    // and fits the buffer. Whole numbers print without a decimal point.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

bool sameDirection(int azimuthA, int azimuthB)
{
    // A negative difference works too, as its remainder is also 0 for multiples of 360.
    return (azimuthA - azimuthB) % 360 == 0;
}

} // namespace

ViewState::ViewState() = default;

ViewState::~ViewState() = default;

IString ViewState::directionText() const
{
    IResourceLibrary resources;
    return resources.loadString(resources::string_id::altitudeCaption) + numberText(altitude()) +
           resources.loadString(resources::string_id::azimuthCaption) + numberText(azimuth());
}

void ViewState::attachHorizontalScrollBar(IScrollBar* scrollBar)
{
    horizontalScrollBar = scrollBar;
    if (!scrollBar)
        return;
    scrollBar->setScrollBarRange(IRange(0, 359));
    scrollBar->moveScrollBoxTo(azimuthDeg);
    scrollBar->setMinScrollIncrement(1);
    scrollBar->setPageScrollIncrement(15);
}

void ViewState::attachVerticalScrollBar(IScrollBar* scrollBar)
{
    verticalScrollBar = scrollBar;
    if (!scrollBar)
        return;
    scrollBar->setScrollBarRange(IRange(0, 179));
    // The bar counts downwards from the zenith: altitude 90 is position 0 and the horizon is
    // position 90. scrollAltitude reverses this, so both must change together.
    scrollBar->moveScrollBoxTo(90 - altitudeDeg);
    scrollBar->setMinScrollIncrement(1);
    scrollBar->setPageScrollIncrement(15);
}

void ViewState::attachZoomMenu(IMenu* menu, unsigned long zoomInId, unsigned long zoomOutId)
{
    zoomMenu = menu;
    zoomInItemId = zoomInId;
    zoomOutItemId = zoomOutId;
    updateZoomMenu();
}

bool ViewState::zoomBy(double factor)
{
    // A factor this close to 1 counts as no zoom. Leaving before the saves keeps the views to go
    // back to.
    if (factor > 0.999 && factor < 1.001)
        return false;
    saveView();
    saveZoomView();
    zoomFactor = clampedZoom(zoomFactor * factor);
    updateZoomMenu();
    return true;
}

// Direction is absolute but `factor` multiplies the present zoom, so 1.0 keeps it and leaves the
// copy for previousZoom alone.
void ViewState::setView(int altitudeDegrees, int azimuthDegrees, double factor)
{
    saveView();
    if (factor != 1.0)
        saveZoomView();
    altitudeDeg = std::clamp(altitudeDegrees, -90, 90);
    // Fold into 0..360, keeping 360 itself (north seen from the other end of the scroll bar).
    if (azimuthDegrees < 0) {
        // The remainder keeps the sign of the dividend: -370 gives -10, then 350.
        azimuthDegrees %= 360;
        if (azimuthDegrees < 0)
            azimuthDegrees += 360;
    } else if (azimuthDegrees > 360) {
        azimuthDegrees %= 360;
        // 720 ends as 360, while -360 above ends as 0.
        if (azimuthDegrees == 0)
            azimuthDegrees = 360;
    }
    azimuthDeg = azimuthDegrees;
    zoomFactor = clampedZoom(zoomFactor * factor);
    syncHorizontalScrollBar();
    syncVerticalScrollBar();
    updateZoomMenu();
}

// The parameters must stay values, not references: callers pass the saved members themselves, and
// the saves below overwrite those before they are used.
bool ViewState::restoreView(int altitude, int azimuth, double factor, bool alwaysSaveZoomView)
{
    saveView();
    // previousZoom forces this save, so that calling it twice comes back even when only the
    // direction differed.
    if (alwaysSaveZoomView || zoomFactor != factor)
        saveZoomView();
    altitudeDeg = altitude;
    azimuthDeg = azimuth;
    zoomFactor = factor;
    syncHorizontalScrollBar();
    syncVerticalScrollBar();
    updateZoomMenu();
    return true;
}

bool ViewState::previousView()
{
    if (previousAltitude == altitudeDeg && previousZoomFactor == zoomFactor &&
        sameDirection(previousAzimuth, azimuthDeg)) {
        // The same view; only 0 and 360 may stand for it differently.
        if (previousAzimuth != azimuthDeg) {
            // The other form goes into the copy, so the next call swaps back. The answer is false
            // because the direction is the same.
            std::swap(previousAzimuth, azimuthDeg);
            syncHorizontalScrollBar();
        }
        return false;
    }
    return restoreView(previousAltitude, previousAzimuth, previousZoomFactor, false);
}

bool ViewState::previousZoom()
{
    // Pans and tilts do not touch this copy, so the direction from before the zoom change returns
    // along with the zoom.
    if (preZoomAltitude == altitudeDeg && preZoomFactor == zoomFactor &&
        sameDirection(preZoomAzimuth, azimuthDeg)) {
        if (preZoomAzimuth != azimuthDeg) {
            std::swap(preZoomAzimuth, azimuthDeg);
            syncHorizontalScrollBar();
        }
        return false;
    }
    return restoreView(preZoomAltitude, preZoomAzimuth, preZoomFactor, true);
}

// Small letters move by 1 degree and capitals by 15, without wrapping: 'R' at 350 stops at 360.
// Refused keys return before saveView, so they do not replace the view that previousView would
// restore.
bool ViewState::panKey(char letter)
{
    int azimuth = azimuthDeg;
    switch (letter) {
    case 'l':
        if (azimuth <= 0)
            return false;
        azimuth -= 1;
        break;
    case 'L':
        if (azimuth <= 0)
            return false;
        azimuth = std::max(azimuth - 15, 0);
        break;
    case 'r':
        if (azimuth >= 360)
            return false;
        azimuth += 1;
        break;
    case 'R':
        if (azimuth >= 360)
            return false;
        azimuth = std::min(azimuth + 15, 360);
        break;
    case 'n':
        // Both values are north already, so 360 is not turned into 0.
        if (azimuth == 0 || azimuth == 360)
            return false;
        azimuth = 0;
        break;
    case 's':
    case 'e':
    case 'w': {
        int target = letter == 's' ? 180 : letter == 'e' ? 90 : 270;
        if (azimuth == target)
            return false;
        azimuth = target;
        break;
    }
    default:
        return false;
    }
    saveView();
    azimuthDeg = azimuth;
    syncHorizontalScrollBar();
    return true;
}

// Works like panKey with limits of -90 and 90: 'D' at -80 stops at -90. Here 'n' looks straight
// down, whereas in panKey it turns north.
bool ViewState::tiltKey(char letter)
{
    int altitude = altitudeDeg;
    switch (letter) {
    case 'd':
        if (altitude <= -90)
            return false;
        altitude -= 1;
        break;
    case 'D':
        if (altitude <= -90)
            return false;
        altitude = std::max(altitude - 15, -90);
        break;
    case 'u':
        if (altitude >= 90)
            return false;
        altitude += 1;
        break;
    case 'U':
        if (altitude >= 90)
            return false;
        altitude = std::min(altitude + 15, 90);
        break;
    case 'h':
    case 'z':
    case 'n': {
        int target = letter == 'h' ? 0 : letter == 'z' ? 90 : -90;
        if (altitude == target)
            return false;
        altitude = target;
        break;
    }
    default:
        return false;
    }
    saveView();
    altitudeDeg = altitude;
    syncVerticalScrollBar();
    return true;
}

void ViewState::scrollAzimuth(int position)
{
    // Only the first step of a drag saves, so previousView returns to where the drag began and not
    // to the step before. Both bars share the flag, and without endScroll the next drag would save
    // nothing.
    if (!scrollDragging) {
        saveView();
        scrollDragging = 1;
    }
    azimuthDeg = position;
}

void ViewState::scrollAltitude(int position)
{
    if (!scrollDragging) {
        saveView();
        scrollDragging = 1;
    }
    altitudeDeg = 90 - position;
}

void ViewState::endScroll()
{
    scrollDragging = 0;
}

bool ViewState::atMaxZoom() const
{
    // The margin lets a zoom that rounding left just short of the limit count as being there.
    return zoomFactor > zoomInItemLimit;
}

bool ViewState::atMinZoom() const
{
    return zoomFactor < zoomOutItemLimit;
}

void ViewState::saveView()
{
    previousAltitude = altitudeDeg;
    previousAzimuth = azimuthDeg;
    previousZoomFactor = zoomFactor;
}

void ViewState::saveZoomView()
{
    preZoomAltitude = altitudeDeg;
    preZoomAzimuth = azimuthDeg;
    preZoomFactor = zoomFactor;
}

void ViewState::syncHorizontalScrollBar()
{
    if (horizontalScrollBar)
        horizontalScrollBar->moveScrollBoxTo(azimuthDeg);
}

void ViewState::syncVerticalScrollBar()
{
    if (verticalScrollBar)
        verticalScrollBar->moveScrollBoxTo(90 - altitudeDeg);
}

void ViewState::updateZoomMenu()
{
    if (!zoomMenu)
        return;
    // Must run after every change of zoomFactor, or an item stays enabled at its limit.
    zoomMenu->enableItem(zoomInItemId, !atMaxZoom());
    zoomMenu->enableItem(zoomOutItemId, !atMinZoom());
}
