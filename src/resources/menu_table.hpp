#pragma once
// Menu templates: the main window's menu bar (and the pop-up menu made from the same template).
//
// A template is a flat list in display order. Each entry has a nesting depth: items of a submenu
// follow the submenu's own entry at one level deeper. Texts are code page 850; "~" marks the
// mnemonic letter and a tab separates the key hint from the item text.
#include <cstddef>
#include <span>

namespace resources {

enum class MenuEntryKind {
    submenu,       // opens the entries one level deeper that follow it
    command,       // posts a command with its id
    systemCommand, // posts a system command with its id (close, extended help, keys help)
    separator,
};

struct MenuEntry {
    int depth;
    MenuEntryKind kind;
    unsigned long id; // 0 for separators
    const char* text; // nullptr for separators
    bool initiallyEnabled;
};

// The template with resource id `menuId`; empty when there is none.
std::span<const MenuEntry> menuTemplate(unsigned long menuId);

} // namespace resources
