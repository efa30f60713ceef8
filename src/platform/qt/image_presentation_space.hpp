#pragma once
// The image space over a QImage (platform-private: includes Qt). The window core gives each window an image
// and draws into it through one of these.
#include "platform/image_space.hpp"

#include <QImage>

#include <memory>

class QFontMetrics;
namespace platform {
struct TextMask;
}
namespace platform::raster {
class AreaFill;
}

class ImagePresentationSpace : public IImageSpace {
  public:
    // Draws into `target`, which must outlive this space and be of Format_RGB32 (another format is converted
    // in place). Its size must not change while this space lives. `areas`, when given, fills the areas in
    // place of the space's own filler, so that the last area's rows outlive the space: a window's image is
    // drawn by a new space every frame. It must outlive the space, and no other thread may use it meanwhile.
    explicit ImagePresentationSpace(QImage& target, platform::raster::AreaFill* areas = nullptr);
    // Owns an image of `width` x `height` pels, all black at first.
    ImagePresentationSpace(int width, int height);
    ~ImagePresentationSpace() override;

    QImage& image() { return *image_; }
    const QImage& image() const { return *image_; }

    // IImageSpace
    ISize size() const override;
    std::uint32_t pixel(IPoint point) const override;
    bool savePng(const std::string& path) const override;
    void setDeviceCaps(const IDeviceCaps& caps) override;

    // IPresentationSpace
    void move(IPoint point) override;
    void line(IPoint end) override;
    void setPel(IPoint point) override;
    void setPels(std::span<const IPoint> points) override;
    void box(int control, IPoint corner) override;
    void fullArc(int control, long multiplier) override;
    void beginArea(int flags) override;
    void endArea() override;
    void bitBlt(const IBitmap& bitmap, IPoint lowerLeft, int rop = ROP_SRCPAINT) override;
    void charStringAt(IPoint start, const IString& text) override;
    ITextBox queryTextBox(const IString& text) const override;
    IFontMetrics fontMetrics() const override;
    void erase() override;
    void fillRect(const IRectangle& rectangle, int index) override;
    void fillRectThenArea(const IRectangle& rectangle, int index, const IAreaDrawing& area) override;
    IDeviceCaps deviceCaps() const override;
    ISize pageSize() const override;

  private:
    struct Impl;
    const QFontMetrics& currentMetrics() const;
    // The cached mask of `text` in the current font: perhaps only measured, or with its pels.
    enum class MaskUse { width, pels };
    std::shared_ptr<const platform::TextMask> textMask(const IString& text, MaskUse use) const;

    std::unique_ptr<QImage> owned_;
    QImage* image_;
    std::unique_ptr<Impl> impl_;
};
