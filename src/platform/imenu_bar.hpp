#pragma once
// Menus made from the menu templates of the resources.
//
// Choosing an item posts WM_COMMAND (or WM_SYSCOMMAND for a system-command item) with the item's id in
// the low half of parameter 1 to the menu's owner; parameter 2 holds CMDSRC_MENU in its low half. Every
// dismissed menu or submenu sends WM_MENUEND to the owner (imenu_handler.hpp). A menu starts with the
// states of its template: every item enabled unless the template disables it, and none checked.
#include "platform/igeometry.hpp"
#include "platform/imenu.hpp"
#include "platform/istring.hpp"

#include <memory>

class IFrameWindow;
class IWindow;

// Sources of a command (low half of parameter 2 of WM_COMMAND).
inline constexpr unsigned long CMDSRC_PUSHBUTTON = 1;
inline constexpr unsigned long CMDSRC_MENU = 2;
inline constexpr unsigned long CMDSRC_ACCELERATOR = 3;

namespace platform {
class MenuModel;
}

// The menu bar of a frame. The frame shows it above its client until the menu bar is destroyed.
class IMenuBar : public IMenu {
  public:
    // The menu of template `menuId` as the menu bar of `frame`, which owns its commands.
    IMenuBar(unsigned long menuId, IFrameWindow* frame);
    ~IMenuBar() override;
    IMenuBar(const IMenuBar&) = delete;
    IMenuBar& operator=(const IMenuBar&) = delete;

    IMenuBar& enableItem(unsigned long itemId, bool enable = true) override;
    bool isItemEnabled(unsigned long itemId) const override;
    IMenuBar& checkItem(unsigned long itemId, bool check = true) override;
    bool isItemChecked(unsigned long itemId) const override;
    // The item's text as the template holds it; empty for an unknown id.
    IString itemText(unsigned long itemId) const;

  private:
    std::unique_ptr<platform::MenuModel> model_;
};

// A menu that opens at a point of its owner window and closes when an item is chosen or the user
// clicks elsewhere.
class IPopUpMenu : public IMenu {
  public:
    // The menu of template `menuId`, owned by `owner`: its commands go there, and it goes when the owner
    // goes. `popUpId` is the id WM_MENUEND reports.
    IPopUpMenu(unsigned long menuId, IWindow* owner, unsigned long popUpId = 0);
    ~IPopUpMenu() override;
    IPopUpMenu(const IPopUpMenu&) = delete;
    IPopUpMenu& operator=(const IPopUpMenu&) = delete;

    IPopUpMenu& enableItem(unsigned long itemId, bool enable = true) override;
    bool isItemEnabled(unsigned long itemId) const override;
    IPopUpMenu& checkItem(unsigned long itemId, bool check = true) override;
    bool isItemChecked(unsigned long itemId) const override;

    // Opens the menu with its top-left corner at `point` (owner coordinates) and returns at once; the
    // item chosen arrives later as a command.
    IPopUpMenu& show(const IPoint& point);
    bool isShowing() const;
    // Where the open menu's top-left corner is, in owner coordinates.
    IPoint position() const;

    // From now on the framework deletes the object: once the menu has been dismissed, or with its owner.
    IPopUpMenu& setAutoDeleteObject();

  private:
    std::unique_ptr<platform::MenuModel> model_;
    bool autoDelete_ = false;
};
