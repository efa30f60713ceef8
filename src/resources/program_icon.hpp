#pragma once
// The program's icon (pointer resource 100): main window and product information.
#include "resources/resource_ids.hpp"

#include <cstdint>

namespace resources {

inline constexpr unsigned long programIconId = mainWindowId;

struct IconImage {
    int width;
    int height;
    // width x height pels, top row first: a colour index 0-15 of the logical colour table, or
    // `transparentPel`.
    const std::uint8_t* pels;
};

inline constexpr std::uint8_t transparentPel = 0xFF;

// Icon `id`, or nullptr when there is none.
const IconImage* icon(unsigned long id);

} // namespace resources
