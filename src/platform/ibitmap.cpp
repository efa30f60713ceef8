/*
 * Checks and stores the colour indices, and works out each pel's RGB value and each row's lit span
 * once, so that blits need not do so.
 */
#include "platform/ibitmap.hpp"

#include "platform/ipresentation_space.hpp"

#include <algorithm>

IBitmap::IBitmap(int width, int height, std::vector<std::uint8_t> indices)
{
    if (width <= 0 || height <= 0 || indices.size() != static_cast<std::size_t>(width) * height)
        return;
    for (auto& index : indices)
        index &= 0x0F;
    width_ = width;
    height_ = height;
    indices_ = std::move(indices);
    rgb_.resize(indices_.size());
    // An inverted span that the first lit pel corrects: in a row 8 wide with pels 2 and 5 lit, (8,
    // -1) becomes (2, 2), then (2, 5).
    lit_.assign(height, {width, -1});
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(row) * width + x;
            rgb_[i] = platform::colourRgb(indices_[i]);
            if (rgb_[i] != 0) {
                lit_[row].first = std::min(lit_[row].first, x);
                lit_[row].second = std::max(lit_[row].second, x);
            }
        }
    }
}

int IBitmap::index(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return CLR_BLACK;
    // Rows are stored top first, so y is flipped: with height 10, y = 0 reads row 9.
    return indices_[static_cast<std::size_t>(height_ - 1 - y) * width_ + x];
}
