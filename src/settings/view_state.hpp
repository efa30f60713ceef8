#pragma once
// Where the chart looks and how far it is zoomed, with the previous view and the view before the last
// zoom. Keeps the frame's scroll bars and the zoom menu items in step with itself.
#include "platform/istring.hpp"
#include "platform/ivbase.hpp"

class IMenu;
class IScrollBar;

class ViewState : public IVBase {
  public:
    static constexpr double maximumZoom = 7.59375; // 1.5 to the fifth
    static constexpr double minimumZoom = 0.444444444444;

    ViewState();
    // Copies take the attachments too; nothing changes the view through a copy.
    ViewState(const ViewState&) = default;
    ViewState& operator=(const ViewState&) = default;
    ~ViewState() override;

    // Whole degrees.
    double altitude() const { return altitudeDeg; }
    double azimuth() const { return azimuthDeg; }
    double zoom() const { return zoomFactor; }
    // "Alt = 45, Az = 270"
    IString directionText() const;

    // Not owned; the main window attaches them once and outlives every view operation.
    void attachHorizontalScrollBar(IScrollBar* scrollBar);
    void attachVerticalScrollBar(IScrollBar* scrollBar);
    void attachZoomMenu(IMenu* menu, unsigned long zoomInId, unsigned long zoomOutId);

    // Each answers whether the view changed (the caller repaints).
    bool zoomBy(double factor);
    // `factor` multiplies the present zoom; 1.0 keeps it. The azimuth is folded into 0..360.
    void setView(int altitudeDegrees, int azimuthDegrees, double factor);
    bool previousView();
    bool previousZoom();
    // l, L, r, R (1 or 15 degrees, stopping at 0 and 360), n, s, e, w.
    bool panKey(char letter);
    // d, D, u, U (1 or 15 degrees, stopping at -90 and 90), h (horizon), z (zenith), n (nadir).
    bool tiltKey(char letter);

    // Box positions while a scroll box is dragged; a whole drag is one step for previousView.
    void scrollAzimuth(int position);
    void scrollAltitude(int position);
    void endScroll();

    bool atMaxZoom() const;
    bool atMinZoom() const;

  private:
    void saveView();
    void saveZoomView();
    void syncHorizontalScrollBar();
    void syncVerticalScrollBar();
    void updateZoomMenu();
    bool restoreView(int altitude, int azimuth, double factor, bool alwaysSaveZoomView);

    IScrollBar* horizontalScrollBar = nullptr;
    IScrollBar* verticalScrollBar = nullptr;
    IMenu* zoomMenu = nullptr;
    int altitudeDeg = 90;
    int azimuthDeg = 180;
    int previousAltitude = 90;
    int previousAzimuth = 180;
    int preZoomAltitude = 90;
    int preZoomAzimuth = 180;
    unsigned long zoomInItemId = 0;
    unsigned long zoomOutItemId = 0;
    int scrollDragging = 0;
    double zoomFactor = 1.0;
    double previousZoomFactor = 1.0;
    double preZoomFactor = 1.0;
};
