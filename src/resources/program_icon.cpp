/*
 * Turns a picture drawn as text into the icon's pel array at compile time and hands it out by id.
 * Each character goes through pelOf into a flat array, which the one IconImage points to.
 */
#include "resources/program_icon.hpp"

#include <array>

namespace resources {
namespace {

constexpr int side = 32;

// A round sky chart: a constellation figure and a few stars over dark blue, the Moon, and the ground.
// One character per pel: a hexadecimal colour index, '.' transparent.
constexpr const char* rows[side] = {
    "..............8888..............", "..........888888888888..........",
    "........8889999999999888........", ".......889999999F99999988.......",
    ".....8899999999999999999988.....", "....88999999F999999999999988....",
    "....8999999F0F99999999F99998....", "...8999F9DD9FDD999999F0F99998...",
    "..8899F0F999999DDF9DD9FD999988..", "..89999F99999999F0F9999D999998..",
    ".8899999999999999F999999D999988.", ".89999999999999999999999DF99998.",
    ".89999999999999999999999F0F9998.", ".8999F9999999999999F9DDD9F99998.",
    "889999999999999999F0F99999999988", "8899999999999999999F999999999988",
    "88999999909999999999999999999988", "889999999999999999999999999F9988",
    ".899999966699999999999990999998.", ".8999996666699F9999999999999998.",
    ".899999666669999999999999999998.", ".889999666669999999999999999988.",
    "..8999996669999999999999999998..", "..8844444444444444444444444488..",
    "...8CCCCCCCCCCCCCCCCCCCCCCCC8...", "....8CCCCCCCCCCCCCCCCCCCCCC8....",
    "....88CCCCCCCCCCCCCCCCCCCC88....", ".....88CCCCCCCCCCCCCCCCCC88.....",
    ".......88CCCCCCCCCCCCCC88.......", "........888CCCCCCCCCC888........",
    "..........888888888888..........", "..............8888..............",
};

// Digits give 0 to 9 and 'A' to 'F' give 10 to 15, so 'C' becomes 12.
constexpr std::uint8_t pelOf(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    // Not only '.' ends here: a lowercase 'c' becomes transparent too, without an error.
    return transparentPel;
}

// Rows are laid end to end: the '8' at row 1, column 10 lands at 1 * 32 + 10 = 42. A missing row
// fails the build, because constant evaluation cannot read through a null pointer.
constexpr std::array<std::uint8_t, side* side> pels = [] {
    std::array<std::uint8_t, side * side> result{};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            result[static_cast<std::size_t>(y * side + x)] = pelOf(rows[y][x]);
    return result;
}();

constexpr IconImage programIcon{side, side, pels.data()};

} // namespace

// The result points to static data, which the caller must not free.
const IconImage* icon(unsigned long id)
{
    return id == programIconId ? &programIcon : nullptr;
}

} // namespace resources
