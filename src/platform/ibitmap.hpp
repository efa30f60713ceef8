#pragma once
// A small 16-colour bitmap: 4 bits per pel, each pel an index into the logical colour table
// (CLR_WHITE .. CLR_PALEGRAY, see ipresentation_space.hpp). The symbol bitmaps of the chart are of this kind;
// their black background is CLR_BLACK, so that an OR blit leaves the pels around a symbol untouched.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class IBitmap {
  public:
    IBitmap() = default;
    // `indices` holds width x height colour indices, one per byte, row by row from the TOP row down (the
    // order in which one reads a picture); only the low 4 bits of each byte count. A vector of the wrong
    // length gives an empty bitmap.
    IBitmap(int width, int height, std::vector<std::uint8_t> indices);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }

    // The colour index of pel (x, y), counted from the bottom-left corner like every coordinate of the layer.
    // Out of range gives CLR_BLACK.
    int index(int x, int y) const;

    // Index data in the stored order (top row first).
    const std::vector<std::uint8_t>& indices() const { return indices_; }

    // For blits: row `rowFromTop` as 0xRRGGBB values, and the columns from its first to its last pel that is
    // not black (first > last for an all-black row).
    const std::uint32_t* rgbRow(int rowFromTop) const
    {
        return rgb_.data() + static_cast<std::size_t>(rowFromTop) * width_;
    }
    int firstLitColumn(int rowFromTop) const { return lit_[static_cast<std::size_t>(rowFromTop)].first; }
    int lastLitColumn(int rowFromTop) const { return lit_[static_cast<std::size_t>(rowFromTop)].second; }

    bool operator==(const IBitmap&) const = default;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> indices_;
    std::vector<std::uint32_t> rgb_;
    std::vector<std::pair<int, int>> lit_;
};
