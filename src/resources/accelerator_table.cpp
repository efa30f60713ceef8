/*
 * Holds the main window's key bindings and hands them out by resource id. Each row names either a
 * character or a virtual key, with its modifiers and the command that results. No combination of
 * key and modifiers occurs twice, so the order of the rows decides nothing. F3 is the one row that
 * issues a system command.
 */
#include "resources/accelerator_table.hpp"

#include "resources/resource_ids.hpp"

namespace resources {
namespace {

using V = AcceleratorVirtualKey;

// Short names for the rows below. Here none means no modifier, while V::none marks a row that goes
// by its character. The modifier is part of the match: n alone is north, n with Ctrl is nadir.
// Ctrl with Up or Down gives the same far tilt as Page Up or Page Down alone.
constexpr unsigned none = noModifier;
constexpr unsigned shift = shiftModifier;
constexpr unsigned ctrl = ctrlModifier;
constexpr unsigned alt = altModifier;

// command::ignoredKey does nothing: those keys are taken here so that no window acts on them.
constexpr AcceleratorEntry mainTable[] = {
    {0, V::f3, none, system_command::close, true},

    {'z', V::none, none, command::zoomIn, false},
    {'Z', V::none, none, command::zoomIn, false},
    {'z', V::none, shift, command::zoomOut, false},
    {'Z', V::none, shift, command::zoomOut, false},
    {'f', V::none, ctrl, command::fullScreen, false},
    {'F', V::none, ctrl, command::fullScreen, false},
    {'p', V::none, none, command::previousView, false},
    {'P', V::none, none, command::previousView, false},
    {'p', V::none, shift, command::previousZoom, false},
    {'P', V::none, shift, command::previousZoom, false},
    {'n', V::none, none, command::north, false},
    {'N', V::none, none, command::north, false},
    {'s', V::none, none, command::south, false},
    {'S', V::none, none, command::south, false},
    {'e', V::none, none, command::east, false},
    {'E', V::none, none, command::east, false},
    {'w', V::none, none, command::west, false},
    {'W', V::none, none, command::west, false},
    {'h', V::none, ctrl, command::horizon, false},
    {'H', V::none, ctrl, command::horizon, false},
    {'z', V::none, ctrl, command::zenith, false},
    {'Z', V::none, ctrl, command::zenith, false},
    {'n', V::none, ctrl, command::nadir, false},
    {'N', V::none, ctrl, command::nadir, false},

    {0, V::up, none, command::tiltUp, false},
    {0, V::down, none, command::tiltDown, false},
    {0, V::right, none, command::panRight, false},
    {0, V::left, none, command::panLeft, false},
    {0, V::up, ctrl, command::tiltUpFar, false},
    {0, V::down, ctrl, command::tiltDownFar, false},
    {0, V::right, ctrl, command::panRightFar, false},
    {0, V::left, ctrl, command::panLeftFar, false},
    {0, V::pageUp, none, command::tiltUpFar, false},
    {0, V::pageDown, none, command::tiltDownFar, false},
    {0, V::esc, none, command::cancelRubberBand, false},

    {0, V::up, shift, command::ignoredKey, false},
    {0, V::down, shift, command::ignoredKey, false},
    {0, V::right, shift, command::ignoredKey, false},
    {0, V::left, shift, command::ignoredKey, false},
    {0, V::pageUp, shift, command::ignoredKey, false},
    {0, V::pageDown, shift, command::ignoredKey, false},
    {0, V::pageUp, ctrl, command::ignoredKey, false},
    {0, V::pageDown, ctrl, command::ignoredKey, false},
    {0, V::pageUp, alt, command::ignoredKey, false},
    {0, V::pageDown, alt, command::ignoredKey, false},
};

} // namespace

std::span<const AcceleratorEntry> acceleratorTable(unsigned long tableId)
{
    // The span points at the static table, so it stays valid for the whole run and the caller
    // frees nothing. For any other id it is empty, and a loop over it simply does nothing.
    if (tableId == mainWindowId)
        return mainTable;
    return {};
}

} // namespace resources
