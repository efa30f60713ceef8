#pragma once
// Accelerator tables: keys that become commands before any window sees them.
//
// A character entry matches the key that types that character (code page 437 letters here), with the
// modifiers given; letters are listed in both cases so that Caps Lock does not change their meaning.
#include <span>

namespace resources {

enum class AcceleratorVirtualKey { none, f3, up, down, left, right, pageUp, pageDown, esc };

enum AcceleratorModifier : unsigned {
    noModifier = 0,
    shiftModifier = 1,
    ctrlModifier = 2,
    altModifier = 4,
};

struct AcceleratorEntry {
    char character;                   // 0 for a virtual key
    AcceleratorVirtualKey virtualKey; // none for a character
    unsigned modifiers;
    unsigned long id;
    bool systemCommand; // a system command (close) instead of a command
};

// The table with resource id `tableId`; empty when there is none.
std::span<const AcceleratorEntry> acceleratorTable(unsigned long tableId);

} // namespace resources
