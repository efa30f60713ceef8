#pragma once
// A menu as its users see it: items by command id, each enabled or disabled, checked or not.
// The menu bar and the pop-up menu implement it; tests may attach small fakes.

class IMenu {
  public:
    virtual ~IMenu() = default;
    virtual IMenu& enableItem(unsigned long itemId, bool enable = true) = 0;
    virtual IMenu& disableItem(unsigned long itemId) { return enableItem(itemId, false); }
    virtual bool isItemEnabled(unsigned long itemId) const = 0;
    virtual IMenu& checkItem(unsigned long itemId, bool check = true) = 0;
    virtual IMenu& uncheckItem(unsigned long itemId) { return checkItem(itemId, false); }
    virtual bool isItemChecked(unsigned long itemId) const = 0;
};
