#pragma once
// Private to the platform layer: the Qt menus made from a menu template, and what the help support
// reads from them (the owner of a menu, the id of an item).
#include "platform/istring.hpp"
#include "platform/iwindow_handle.hpp"

#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace platform {

class MenuModel {
  public:
    // `menuWindowId` is what WM_MENUEND reports for the menus made here.
    MenuModel(unsigned long templateId, IWindowHandle owner, unsigned long menuWindowId);
    ~MenuModel();
    MenuModel(const MenuModel&) = delete;
    MenuModel& operator=(const MenuModel&) = delete;

    // Fills `root` (a QMenuBar or a QMenu, which the caller owns) with the template's entries.
    void build(QWidget* root);

    QAction* action(unsigned long itemId) const;
    void enable(unsigned long itemId, bool enable);
    bool isEnabled(unsigned long itemId) const;
    void check(unsigned long itemId, bool check);
    bool isChecked(unsigned long itemId) const;
    IString text(unsigned long itemId) const;
    const std::vector<QPointer<QMenu>>& menus() const { return menus_; }
    IWindowHandle owner() const { return owner_; }

    // The menu bar or pop-up menu that build filled; its owner deletes it.
    QPointer<QWidget> root;

    // The item id of an action made here (0 for other actions), and the owner of a menu made here.
    static unsigned long itemIdOf(const QAction* action);
    static IWindowHandle ownerOf(const QMenu* menu);

    // "~" marks the mnemonic: Qt's "&"; a literal "&" doubles.
    static QString qtMenuText(const IString& text);

  private:
    void watch(QMenu* menu);
    void choose(unsigned long itemId, bool systemCommand);

    unsigned long templateId_;
    IWindowHandle owner_;
    unsigned long menuWindowId_;
    std::map<unsigned long, QPointer<QAction>> actions_;
    std::map<unsigned long, bool> checked_;
    std::map<unsigned long, const char*> texts_;
    std::vector<QPointer<QMenu>> menus_;
};

} // namespace platform
