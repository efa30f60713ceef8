#pragma once
// Menu notifications: WM_MENUEND is sent to a menu's owner when the menu is dismissed, whether an item
// was chosen or not (a pull-down of the menu bar, a submenu, a pop-up menu). Parameter 1 holds the id of
// the menu window (FID_MENU for the menu bar and its pull-downs, the pop-up menu's id otherwise).
#include "platform/ihandler.hpp"

inline constexpr unsigned long WM_MENUEND = 0x0035;

class IMenuEvent : public IEvent {
  public:
    explicit IMenuEvent(const IEvent& event) : IEvent(event) {}
    ~IMenuEvent() override;
    unsigned long menuId() const { return parameter1().number1(); }
};

class IMenuHandler : public IHandler {
  public:
    ~IMenuHandler() override;

  protected:
    bool dispatchHandlerEvent(IEvent& event) override;
    virtual bool menuEnded(IMenuEvent& event);
};
