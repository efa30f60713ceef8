#pragma once
// Private to the platform layer: the bits of the fill patterns (8 x 8, a row a byte, bottom row first) and of
// the line types (one bit a pel, repeated along the line), the same for the screen and for paper.
#include "platform/ipresentation_space.hpp"

#include <cstdint>

namespace platform::raster {

inline constexpr std::uint8_t dense6Rows[8] = {0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22};
inline constexpr std::uint8_t solidRows[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr std::uint8_t blankRows[8] = {0, 0, 0, 0, 0, 0, 0, 0};

inline const std::uint8_t* patternRows(int pattern)
{
    switch (pattern) {
    case PATSYM_DENSE6:
        return dense6Rows;
    case PATSYM_BLANK:
        return blankRows;
    default:
        return solidRows;
    }
}

inline std::uint8_t lineTypeMask(int type)
{
    switch (type) {
    case LINETYPE_DOT:
        return 0xAA;
    case LINETYPE_DOUBLEDOT:
        return 0xA0;
    default:
        return 0xFF;
    }
}

} // namespace platform::raster
