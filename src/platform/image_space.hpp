#pragma once
// A presentation space that draws into an image of RGB pels, without Qt in sight: for tests, tools and
// off-screen drawing. Pels are exact: no antialiasing, so FM_OR and FM_XOR are bit operations on the RGB
// values. Text is drawn without antialiasing too.
#include "platform/ipresentation_space.hpp"

#include <cstdint>
#include <memory>
#include <string>

class IImageSpace : public IPresentationSpace {
  public:
    // Width and height in pels.
    virtual ISize size() const = 0;
    // 0xRRGGBB of the pel at device point `point` (origin bottom left); 0 outside the image.
    virtual std::uint32_t pixel(IPoint point) const = 0;
    // Writes the image as a PNG file; false when it cannot be written.
    virtual bool savePng(const std::string& path) const = 0;
    // Sets what deviceCaps() answers. [width and height of the image, 3780 pels per metre both ways]
    virtual void setDeviceCaps(const IDeviceCaps& caps) = 0;
};

// An image space that owns an image of `width` x `height` pels, all black at first. Sizes below 0 count as 0.
std::unique_ptr<IImageSpace> makeImageSpace(int width, int height);
