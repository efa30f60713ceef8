#pragma once
// Help tables: which help panel belongs to a window and to each item of its menus.
//
// A help table names, per window id, the subtable that maps the window's items (menu items, controls)
// to panels and the extended-help panel shown for the window as a whole.
#include <span>

namespace resources {

struct HelpWindowEntry {
    unsigned long windowId;
    unsigned long subtableId;
    unsigned long extendedHelpPanel;
};

struct HelpItemEntry {
    unsigned long itemId;
    unsigned long panel;
};

// The windows of help table `tableId`; empty when there is none.
std::span<const HelpWindowEntry> helpTable(unsigned long tableId);
// The items of help subtable `subtableId`; empty when there is none (or it has no items).
std::span<const HelpItemEntry> helpSubtable(unsigned long subtableId);

} // namespace resources
