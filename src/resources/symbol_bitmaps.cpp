/*
 * Keeps eight small pictures as constant arrays of colour indices and hands them out by resource
 * id. symbolBitmap subtracts the first id from the wanted one to get a table index, so the table
 * must stay in the order of the ids. The entries are constants that last for the whole run: a
 * returned pointer stays valid and is not for the caller to free.
 */
#include "resources/symbol_bitmaps.hpp"

#include "resources/resource_ids.hpp"

#include <iterator>

namespace resources {

namespace {

// Colour indices of the logical colour table. The background is black so that an OR blit leaves the
// pels around a symbol as they were.
constexpr std::uint8_t K = 7;  // black
constexpr std::uint8_t W = 0;  // white
constexpr std::uint8_t G = 8;  // gray (128, 128, 128)
constexpr std::uint8_t P = 15; // pale gray (204, 204, 204)

// Star sizes 1 to 7, brightest last.
constexpr std::uint8_t star1[] = {
    K, K, K, K, K, //
    K, K, K, K, K, //
    K, K, W, K, K, //
    K, K, K, K, K, //
    K, K, K, K, K, //
};
constexpr std::uint8_t star2[] = {
    K, K, K, K, K, //
    K, K, G, K, K, //
    K, G, W, G, K, //
    K, K, G, K, K, //
    K, K, K, K, K, //
};
constexpr std::uint8_t star3[] = {
    K, K, K, K, K, //
    K, K, W, K, K, //
    K, W, W, W, K, //
    K, K, W, K, K, //
    K, K, K, K, K, //
};
constexpr std::uint8_t star4[] = {
    K, K, K, K, K, //
    K, G, W, G, K, //
    K, W, W, W, K, //
    K, G, W, G, K, //
    K, K, K, K, K, //
};
constexpr std::uint8_t star5[] = {
    K, K, K, K, K, //
    K, W, W, W, K, //
    K, W, W, W, K, //
    K, W, W, W, K, //
    K, K, K, K, K, //
};
constexpr std::uint8_t star6[] = {
    K, K, G, K, K, //
    K, W, W, W, K, //
    G, W, W, W, G, //
    K, W, W, W, K, //
    K, K, G, K, K, //
};
constexpr std::uint8_t star7[] = {
    K, K, W, K, K, //
    K, W, W, W, K, //
    W, W, W, W, W, //
    K, W, W, W, K, //
    K, K, W, K, K, //
};
constexpr std::uint8_t deepSky[] = {
    K, K, K, K, P, K, K, K, K, //
    K, P, K, K, K, K, K, P, K, //
    K, K, K, P, K, P, K, K, K, //
    K, K, K, K, K, K, K, K, K, //
    P, K, P, K, P, K, P, K, P, //
    K, K, K, K, K, K, K, K, K, //
    K, K, K, P, K, P, K, K, K, //
    K, P, K, K, K, K, K, P, K, //
    K, K, K, K, P, K, K, K, K, //
};

constexpr unsigned long firstId = bitmap::firstStarSymbol;
// Sizes must agree with the arrays they stand beside: 5 x 5 takes 25 indices, 9 x 9 takes 81.
constexpr SymbolBitmap bitmaps[] = {
    {5, 5, star1}, {5, 5, star2}, {5, 5, star3}, {5, 5, star4},
    {5, 5, star5}, {5, 5, star6}, {5, 5, star7}, {9, 9, deepSky},
};
// Stops the build when entries and ids differ in number: 133 + 8 - 1 = 140. Two swapped entries
// would still pass.
static_assert(firstId + std::size(bitmaps) - 1 == bitmap::deepSkySymbol);

} // namespace

const SymbolBitmap* symbolBitmap(unsigned long id)
{
    // Ids are unsigned, so one below firstId would wrap to a huge index if it reached the
    // subtraction.
    if (id < firstId || id >= firstId + sizeof bitmaps / sizeof bitmaps[0])
        return nullptr;
    return &bitmaps[id - firstId];
}

} // namespace resources
