#pragma once
// The chart's symbol bitmaps 133 to 140: 16-colour pictures, one colour index per pel, rows from the top.
#include <cstdint>

namespace resources {

struct SymbolBitmap {
    int width;
    int height;
    const std::uint8_t* indices; // width x height colour indices, top row first
};

// Bitmap `id`, or nullptr when there is none.
const SymbolBitmap* symbolBitmap(unsigned long id);

} // namespace resources
