#include "resources/accelerator_table.hpp"

namespace resources {
namespace {

using V = AcceleratorVirtualKey;

constexpr unsigned none = noModifier;
constexpr unsigned shift = shiftModifier;
constexpr unsigned ctrl = ctrlModifier;
constexpr unsigned alt = altModifier;

// Command 161 does nothing: those keys are taken here so that no window acts on them.
constexpr AcceleratorEntry mainTable[] = {
    {0, V::f3, none, 0x8004, true},

    {'z', V::none, none, 114, false},  {'Z', V::none, none, 114, false},
    {'z', V::none, shift, 115, false}, {'Z', V::none, shift, 115, false},
    {'f', V::none, ctrl, 117, false},  {'F', V::none, ctrl, 117, false},
    {'p', V::none, none, 151, false},  {'P', V::none, none, 151, false},
    {'p', V::none, shift, 152, false}, {'P', V::none, shift, 152, false},
    {'n', V::none, none, 154, false},  {'N', V::none, none, 154, false},
    {'s', V::none, none, 155, false},  {'S', V::none, none, 155, false},
    {'e', V::none, none, 156, false},  {'E', V::none, none, 156, false},
    {'w', V::none, none, 157, false},  {'W', V::none, none, 157, false},
    {'h', V::none, ctrl, 158, false},  {'H', V::none, ctrl, 158, false},
    {'z', V::none, ctrl, 159, false},  {'Z', V::none, ctrl, 159, false},
    {'n', V::none, ctrl, 160, false},  {'N', V::none, ctrl, 160, false},

    {0, V::up, none, 142, false},      {0, V::down, none, 143, false},
    {0, V::right, none, 144, false},   {0, V::left, none, 145, false},
    {0, V::up, ctrl, 146, false},      {0, V::down, ctrl, 147, false},
    {0, V::right, ctrl, 148, false},   {0, V::left, ctrl, 149, false},
    {0, V::pageUp, none, 146, false},  {0, V::pageDown, none, 147, false},
    {0, V::esc, none, 150, false},

    {0, V::up, shift, 161, false},     {0, V::down, shift, 161, false},
    {0, V::right, shift, 161, false},  {0, V::left, shift, 161, false},
    {0, V::pageUp, shift, 161, false}, {0, V::pageDown, shift, 161, false},
    {0, V::pageUp, ctrl, 161, false},  {0, V::pageDown, ctrl, 161, false},
    {0, V::pageUp, alt, 161, false},   {0, V::pageDown, alt, 161, false},
};

} // namespace

std::span<const AcceleratorEntry> acceleratorTable(unsigned long tableId)
{
    if (tableId == 100)
        return mainTable;
    return {};
}

} // namespace resources
