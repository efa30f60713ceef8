/*
 * Lends out presentation spaces on a window's image and overlay, and combines the two for
 * painting. A drawing goes into image_, is copied to screen_ when the outermost image space is
 * released, and reaches the widget through paint, XORed with overlay_ where that is in use. A
 * thread that needs both locks takes overlayMutex_ before mutex_, and an overlay space keeps
 * overlayMutex_ until its release. A change of size waits until no space is held, since the spaces
 * draw into the very images it replaces.
 */
#include "platform/qt/window_surface.hpp"

#include "platform/qt/coordinates.hpp"
#include "platform/qt/image_presentation_space.hpp"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace platform {

namespace {

QImage blankImage(ISize size, QRgb fill)
{
    // Negative sizes count as zero. The null image that results is left alone by fill, and its
    // empty rectangle makes paint return early.
    QImage image(std::max(size.width, 0), std::max(size.height, 0), QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

} // namespace

WindowSurface::WindowSurface(ISize size, QRgb background)
    : background_(background), image_(blankImage(size, background)), screen_(blankImage(size, background)),
      overlay_(blankImage(size, 0xFF000000))
{
}

WindowSurface::~WindowSurface() = default;

IPresentationSpace* WindowSurface::acquireImage(const IRectangle* clip, const IFont& font,
                                                const IDeviceCaps& caps)
{
    const auto self = std::this_thread::get_id();
    bool first;
    {
        std::unique_lock lock(mutex_);
        // Waits with mutex_ alone: holding overlayMutex_ here would keep the user-interface thread
        // from painting until the other drawing ended. The holder itself passes at once, so a
        // nested call only raises the depth.
        imageFree_.wait(lock, [&] { return imageDepth_ == 0 || imageHolder_ == self; });
        imageHolder_ = self;
        first = ++imageDepth_ == 1;
    }
    {
        // A new drawing of the image replaces what the overlay showed over it.
        std::lock_guard overlayLock(overlayMutex_);
        std::lock_guard lock(mutex_);
        if (first && resizePending_ && overlayDepth_ == 0 && imageDepth_ == 1)
            resizeNow();
        // Comes after resizeNow, so that the clip is converted with the height the image has now.
        // Without a clip the whole overlay goes.
        clearOverlay(clip ? toQtRect(*clip, image_.height()) : overlay_.rect());
    }

    // image_ stays in place although mutex_ is not held: imageDepth_ is above zero, so no other
    // thread gets to resizeNow.
    auto space = std::make_unique<ImagePresentationSpace>(image_, &imageAreas_);
    space->setFont(font);
    space->setDeviceCaps(caps);
    // The limits name the last pel inside, not the edge beyond it: a clip from 10 to 20 across
    // becomes 10 to 19.
    if (clip)
        space->setViewingLimits(clip->bottomLeft(), IPoint(clip->right() - 1, clip->top() - 1));
    IPresentationSpace* result = space.get();
    std::lock_guard lock(mutex_);
    held_.push_back({std::move(space), Kind::image});
    return result;
}

IPresentationSpace* WindowSurface::acquireOverlay(const IFont& font, const IDeviceCaps& caps)
{
    // Held until release, so that no other thread clears the overlay while it is drawn.
    overlayMutex_.lock();
    std::lock_guard lock(mutex_);
    ++overlayDepth_;
    overlayUsed_ = true;
    auto space = std::make_unique<ImagePresentationSpace>(overlay_);
    space->setFont(font);
    space->setDeviceCaps(caps);
    IPresentationSpace* result = space.get();
    held_.push_back({std::move(space), Kind::overlay});
    return result;
}

bool WindowSurface::release(IPresentationSpace* space)
{
    if (!space)
        return false;
    bool overlay = false;
    {
        std::lock_guard lock(mutex_);
        auto it =
            std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.space.get() == space; });
        if (it == held_.end())
            return false;
        overlay = it->kind == Kind::overlay;
        // Destroys the space before the image is copied below, and before the overlay's lock is
        // given up.
        held_.erase(it);
        if (overlay) {
            --overlayDepth_;
        } else if (--imageDepth_ == 0) {
            // The drawing is complete (or was cut short): it becomes what the screen shows.
            std::memcpy(screen_.bits(), image_.constBits(), static_cast<size_t>(image_.sizeInBytes()));
            imageHolder_ = std::thread::id();
            imageFree_.notify_all();
        }
    }
    if (overlay)
        overlayMutex_.unlock();
    return true;
}

void WindowSurface::resize(ISize size)
{
    std::lock_guard overlayLock(overlayMutex_);
    std::lock_guard lock(mutex_);
    pendingSize_ = size;
    resizePending_ = true;
    // The user-interface thread may hold an overlay space itself and still pass the recursive lock
    // above, so the lock alone does not prove the overlay free; the depth does.
    if (imageDepth_ == 0 && overlayDepth_ == 0)
        resizeNow();
}

bool WindowSurface::isBeingDrawn() const
{
    std::lock_guard lock(mutex_);
    return imageDepth_ > 0;
}

void WindowSurface::applyPendingResize()
{
    std::lock_guard overlayLock(overlayMutex_);
    std::lock_guard lock(mutex_);
    if (resizePending_ && imageDepth_ == 0 && overlayDepth_ == 0)
        resizeNow();
}

void WindowSurface::resizeNow()
{
    resizePending_ = false;
    // An unchanged size keeps the pictures. Any other size starts all three images blank, so the
    // contents must be drawn again.
    if (pendingSize_ == ISize(image_.width(), image_.height()))
        return;
    image_ = blankImage(pendingSize_, background_);
    screen_ = blankImage(pendingSize_, background_);
    overlay_ = blankImage(pendingSize_, 0xFF000000);
    overlayUsed_ = false;
}

ISize WindowSurface::size() const
{
    std::lock_guard lock(mutex_);
    return {image_.width(), image_.height()};
}

void WindowSurface::clearOverlay(const QRect& area)
{
    if (!overlayUsed_)
        return;
    const QRect cleared = area.intersected(overlay_.rect());
    if (cleared.isEmpty())
        return;
    if (cleared == overlay_.rect()) {
        overlay_.fill(0xFF000000);
        overlayUsed_ = false;
        return;
    }
    // Only part is cleared, so a figure may remain elsewhere and overlayUsed_ stays set.
    for (int y = cleared.top(); y <= cleared.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(overlay_.scanLine(y));
        std::fill(row + cleared.left(), row + cleared.left() + cleared.width(), 0xFF000000);
    }
}

QImage WindowSurface::composed(const QRect& area) const
{
    QImage result = screen_.copy(area);
    if (!overlayUsed_)
        return result;
    const QRect part = area.intersected(overlay_.rect());
    for (int y = part.top(); y <= part.bottom(); ++y) {
        // The result begins at the corner of `area`, hence the shifted indices. The mask keeps the
        // alpha byte at 0xFF: screen 0xFF102030 with overlay 0xFF0000FF gives 0xFF1020CF.
        const auto* over = reinterpret_cast<const QRgb*>(overlay_.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y - area.top()));
        for (int x = part.left(); x <= part.right(); ++x)
            out[x - area.left()] ^= over[x] & 0x00FFFFFF;
    }
    return result;
}

void WindowSurface::paint(QPainter& painter, const QRect& area)
{
    std::lock_guard overlayLock(overlayMutex_);
    std::lock_guard lock(mutex_);
    const QRect part = area.intersected(screen_.rect());
    if (part.isEmpty())
        return;
    if (!overlayUsed_)
        painter.drawImage(part.topLeft(), screen_, part);
    else
        painter.drawImage(part.topLeft(), composed(part));
}

QImage WindowSurface::screenImage() const
{
    std::lock_guard overlayLock(overlayMutex_);
    std::lock_guard lock(mutex_);
    return composed(screen_.rect());
}

} // namespace platform
