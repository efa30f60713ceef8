#pragma once
// Private to the platform layer: what a window shows on the screen.
//
// Three images of the window's size. The image is what presentation spaces of the window draw into; one
// thread at a time holds it. The screen copy is the image as it was when its last drawing ended; the
// widget paints from it, so the widget never reads pixels that another thread is writing. The overlay
// belongs to the user-interface thread, which draws into it while another thread may hold the image;
// the widget shows screen copy XOR overlay. An overlay of zeros therefore shows the image unchanged, and
// a figure drawn twice with FM_XOR disappears again.
#include "platform/detail/area_fill.hpp"
#include "platform/ifont.hpp"
#include "platform/igeometry.hpp"
#include "platform/ipresentation_space.hpp"

#include <QImage>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QPainter;

namespace platform {

class WindowSurface {
  public:
    WindowSurface(ISize size, QRgb background);
    ~WindowSurface();
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;

    // A presentation space on the image, with `font` and `caps`, clipped to `clip` when given (window
    // coordinates). Waits while another thread holds the image; the same thread may take it again.
    // The overlay is cleared where the space can draw.
    IPresentationSpace* acquireImage(const IRectangle* clip, const IFont& font, const IDeviceCaps& caps);
    // A presentation space on the overlay; user-interface thread only, released on the same thread.
    IPresentationSpace* acquireOverlay(const IFont& font, const IDeviceCaps& caps);
    // Ends a space of either kind. Answers true when the screen must be updated (the image's last
    // space ended, so the screen copy changed, or an overlay space ended). Unknown spaces are ignored.
    bool release(IPresentationSpace* space);

    // New size for all three images, filled with the background; user-interface thread. While a space
    // is held the change waits for applyPendingResize (or the next first taking of the image).
    void resize(ISize size);
    void applyPendingResize();
    ISize size() const;
    // Whether a space holds the image: a drawing is under way, and it will be shown once it ends.
    bool isBeingDrawn() const;

    // Paints the part `area` (Qt coordinates) of screen copy XOR overlay.
    void paint(QPainter& painter, const QRect& area);
    // Screen copy XOR overlay.
    QImage screenImage() const;

  private:
    enum class Kind { image, overlay };
    struct Held {
        std::unique_ptr<IPresentationSpace> space;
        Kind kind;
    };

    void resizeNow();                     // overlayMutex_ and mutex_ held, no space on the images
    void clearOverlay(const QRect& area); // overlayMutex_ held
    QImage composed(const QRect& area) const;

    QRgb background_;
    // Fills the areas of the image's spaces, keeping the last area's rows from one drawing to the next (a
    // chart's ground, frame after frame). Only the thread that holds the image uses it: not under mutex_.
    raster::AreaFill imageAreas_;

    mutable std::mutex mutex_; // the fields below, and the screen copy's pixels
    std::condition_variable imageFree_;
    QImage image_;
    QImage screen_;
    std::vector<Held> held_;
    std::thread::id imageHolder_;
    int imageDepth_ = 0;
    int overlayDepth_ = 0;
    bool resizePending_ = false;
    ISize pendingSize_;

    // The overlay's pixels: held by the user-interface thread from acquireOverlay to release, so that
    // another thread's clearing never meets its drawing. Recursive: the widget paints on that thread too.
    mutable std::recursive_mutex overlayMutex_;
    QImage overlay_;
    bool overlayUsed_ = false; // false: all zeros
};

} // namespace platform
