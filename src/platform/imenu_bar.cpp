/*
 * Builds Qt menus from a menu template and turns what the user does with them into events for an
 * owner window. A platform::MenuModel walks the template, keeps the created actions by command id
 * and holds the check state; the menu bar and the pop-up menu both forward their item calls to it.
 * A chosen item is posted to the owner as a command, while the closing of a menu is sent at once
 * as WM_MENUEND, which IMenuHandler picks out. Qt parents may delete the widgets first, so
 * model_->root is tested before the widget is used or deleted.
 */
#include "platform/imenu_bar.hpp"

#include "platform/iframe_window.hpp"
#include "platform/imenu_handler.hpp"
#include "platform/iscroll_handler.hpp"
#include "platform/qt/coordinates.hpp"
#include "platform/qt/frame_controls.hpp"
#include "platform/qt/menu_model.hpp"
#include "platform/qt/text.hpp"
#include "platform/qt/window_core.hpp"
#include "resources/menu_table.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace platform {

namespace {
// These dynamic properties let the static itemIdOf() and ownerOf() answer from a bare Qt object,
// without access to the model that made it.
const char* const itemProperty = "orlmItemId";
const char* const ownerProperty = "orlmOwner";
} // namespace

MenuModel::MenuModel(unsigned long templateId, IWindowHandle owner, unsigned long menuWindowId)
    : templateId_(templateId), owner_(owner), menuWindowId_(menuWindowId)
{
}

MenuModel::~MenuModel() = default;

// Works in a single pass, so an '&' made from '~' is not doubled again: "~Save & exit" becomes
// "&Save && exit", which Qt shows as "Save & exit" with S as the mnemonic.
QString MenuModel::qtMenuText(const IString& text)
{
    IString converted;
    for (char c : text) {
        if (c == '&')
            converted += "&&";
        else if (c == '~')
            converted += '&';
        else
            converted += c;
    }
    return toQString(converted);
}

void MenuModel::build(QWidget* root)
{
    // One parent per depth: the root, then the submenu opened last at each level.
    std::vector<QWidget*> parents{root};
    for (const resources::MenuEntry& entry : resources::menuTemplate(templateId_)) {
        // An entry may go at most one level below the last open submenu. With only the root open,
        // the size is 1, so depth 0 is accepted and depth 1 is skipped.
        if (entry.depth < 0 || static_cast<std::size_t>(entry.depth) >= parents.size())
            continue;
        // Closes the submenus deeper than this entry. After a submenu at depth 0 the list holds
        // two parents; a following entry at depth 0 cuts it back to the root.
        parents.resize(static_cast<std::size_t>(entry.depth) + 1);
        QWidget* parent = parents.back();
        auto* parentMenu = qobject_cast<QMenu*>(parent);
        auto* parentBar = qobject_cast<QMenuBar*>(parent);

        if (entry.kind == resources::MenuEntryKind::separator) {
            if (parentMenu)
                parentMenu->addSeparator();
            else if (parentBar)
                parentBar->addSeparator();
            continue;
        }

        const QString text = qtMenuText(entry.text ? entry.text : "");
        QAction* action = nullptr;
        if (entry.kind == resources::MenuEntryKind::submenu) {
            QMenu* submenu = parentMenu  ? parentMenu->addMenu(text)
                             : parentBar ? parentBar->addMenu(text)
                                         : nullptr;
            if (!submenu)
                continue;
            watch(submenu);
            // A submenu is recorded through its menu action, so its id works with enable() and
            // text() like that of an item. It is not connected to choose() and therefore posts no
            // command.
            action = submenu->menuAction();
            parents.push_back(submenu);
        } else {
            action = parentMenu  ? parentMenu->addAction(text)
                     : parentBar ? parentBar->addAction(text)
                                 : nullptr;
            if (!action)
                continue;
            const unsigned long id = entry.id;
            const bool system = entry.kind == resources::MenuEntryKind::systemCommand;
            QObject::connect(action, &QAction::triggered, action, [this, id, system] { choose(id, system); });
        }
        action->setProperty(itemProperty, QVariant::fromValue<qulonglong>(entry.id));
        action->setEnabled(entry.initiallyEnabled);
        // When an id occurs twice in the template, the later entry replaces the earlier one here
        // and in texts_; both items stay visible and post the same id.
        actions_[entry.id] = action;
        texts_[entry.id] = entry.text;
    }
    if (auto* menu = qobject_cast<QMenu*>(root))
        watch(menu);
}

// Called for submenus and for a pop-up root, but not for a menu bar, which is no QMenu. Closing a
// submenu therefore also sends WM_MENUEND, with the id of the whole menu.
void MenuModel::watch(QMenu* menu)
{
    menu->setProperty(ownerProperty, QVariant::fromValue<qulonglong>(owner_.asUnsigned()));
    // A click outside an open menu only closes it; the window under the pointer does not see the press.
    menu->setAttribute(Qt::WA_NoMouseReplay);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { menu->setAttribute(Qt::WA_NoMouseReplay); });
    QObject::connect(menu, &QMenu::aboutToHide, menu,
                     [this] { owner_.sendEvent(WM_MENUEND, IEventData(menuWindowId_)); });
    menus_.emplace_back(menu);
}

// For an item checked through check(), Qt has already cleared the mark when this runs, and the
// value in checked_ restores it. setChecked() does not emit triggered, so this does not call
// itself again.
void MenuModel::choose(unsigned long itemId, bool systemCommand)
{
    // Qt toggles checkable actions by itself; only checkItem changes a check mark here.
    if (QAction* a = action(itemId); a && a->isCheckable())
        a->setChecked(isChecked(itemId));
    owner_.postEvent(systemCommand ? WM_SYSCOMMAND : WM_COMMAND, IEventData(itemId), IEventData(CMDSRC_MENU));
}

QAction* MenuModel::action(unsigned long itemId) const
{
    auto it = actions_.find(itemId);
    return it == actions_.end() ? nullptr : it->second.data();
}

void MenuModel::enable(unsigned long itemId, bool enable)
{
    if (QAction* a = action(itemId))
        a->setEnabled(enable);
}

bool MenuModel::isEnabled(unsigned long itemId) const
{
    QAction* a = action(itemId);
    return a && a->isEnabled();
}

void MenuModel::check(unsigned long itemId, bool check)
{
    QAction* a = action(itemId);
    if (!a)
        return;
    // Recorded only for ids that have an action, so unknown ids leave no entry behind.
    checked_[itemId] = check;
    // Items start out as plain actions; the first call to check(), even with false, makes the item
    // checkable so that a mark can show.
    a->setCheckable(true);
    a->setChecked(check);
}

bool MenuModel::isChecked(unsigned long itemId) const
{
    auto it = checked_.find(itemId);
    return it != checked_.end() && it->second && action(itemId);
}

// Gives the template text unconverted, with '~' still in it; an unknown id or a null text gives an
// empty string.
IString MenuModel::text(unsigned long itemId) const
{
    auto it = texts_.find(itemId);
    return it == texts_.end() || !it->second ? IString() : IString(it->second);
}

// Gives 0 for null and also for an action without the property.
unsigned long MenuModel::itemIdOf(const QAction* action)
{
    return action ? static_cast<unsigned long>(action->property(itemProperty).toULongLong()) : 0;
}

IWindowHandle MenuModel::ownerOf(const QMenu* menu)
{
    return menu
               ? IWindowHandle(static_cast<IWindowHandle::Value>(menu->property(ownerProperty).toULongLong()))
               : IWindowHandle();
}

} // namespace platform

// --- IMenuBar ---

namespace {

QMenuBar* menuBarWidget(const IFrameWindow* frame)
{
    return qobject_cast<QMenuBar*>(platform::frameControl(frame, platform::FrameControl::menuBar));
}

} // namespace

IMenuBar::IMenuBar(unsigned long menuId, IFrameWindow* frame)
    : model_(
          std::make_unique<platform::MenuModel>(menuId, frame ? frame->handle() : IWindowHandle(), FID_MENU))
{
    // Without a frame widget nothing is built, and the model stays empty: queries give false or
    // empty text, and changes do nothing.
    QWidget* frameWidget = platform::widgetOf(frame);
    if (!frameWidget)
        return;
    // A frame has one menu bar. The old one is taken out of the frame's controls before it is
    // deleted, so the frame is not left with a dangling pointer.
    if (QMenuBar* previous = menuBarWidget(frame)) {
        platform::setFrameControl(frame, platform::FrameControl::menuBar, nullptr);
        delete previous;
    }
    auto* bar = new QMenuBar(frameWidget);
    // Keeps the bar inside the frame on desktops that would otherwise move it to a global menu
    // bar.
    bar->setNativeMenuBar(false);
    model_->build(bar);
    model_->root = bar;
    platform::setFrameControl(frame, platform::FrameControl::menuBar, bar);
}

IMenuBar::~IMenuBar()
{
    if (QWidget* bar = model_->root.data()) {
        // The frame is looked up again by handle because it may no longer exist; in that case only
        // the widget is deleted.
        if (auto* frame = dynamic_cast<IFrameWindow*>(IWindow::windowWithHandle(model_->owner())))
            platform::setFrameControl(frame, platform::FrameControl::menuBar, nullptr);
        delete bar;
    }
}

IMenuBar& IMenuBar::enableItem(unsigned long itemId, bool enable)
{
    model_->enable(itemId, enable);
    return *this;
}

bool IMenuBar::isItemEnabled(unsigned long itemId) const
{
    return model_->isEnabled(itemId);
}

IMenuBar& IMenuBar::checkItem(unsigned long itemId, bool check)
{
    model_->check(itemId, check);
    return *this;
}

bool IMenuBar::isItemChecked(unsigned long itemId) const
{
    return model_->isChecked(itemId);
}

IString IMenuBar::itemText(unsigned long itemId) const
{
    return model_->text(itemId);
}

// --- IPopUpMenu ---

IPopUpMenu::IPopUpMenu(unsigned long menuId, IWindow* owner, unsigned long popUpId)
    : model_(
          std::make_unique<platform::MenuModel>(menuId, owner ? owner->handle() : IWindowHandle(), popUpId))
{
    QWidget* ownerWidget = platform::widgetOf(owner);
    auto* menu = new QMenu(ownerWidget);
    model_->build(menu);
    model_->root = menu;
    // The owner's widget takes the menu with it; an object left to the framework follows it.
    QObject::connect(menu, &QObject::destroyed, [this] {
        // A widget's pointers are cleared only after this signal: the menu must not be deleted again.
        model_->root = nullptr;
        // The root is already null here, so the destructor's own delete has no effect.
        if (autoDelete_)
            delete this;
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [this, menu] {
        // Later: the command of the chosen item is posted after this.
        if (autoDelete_)
            QMetaObject::invokeMethod(
                menu, [this] { delete this; }, Qt::QueuedConnection);
    });
}

IPopUpMenu::~IPopUpMenu()
{
    // Deleting the menu emits destroyed at once, and its handler would delete this object a second
    // time if the flag were still set.
    autoDelete_ = false;
    delete model_->root.data();
}

IPopUpMenu& IPopUpMenu::enableItem(unsigned long itemId, bool enable)
{
    model_->enable(itemId, enable);
    return *this;
}

bool IPopUpMenu::isItemEnabled(unsigned long itemId) const
{
    return model_->isEnabled(itemId);
}

IPopUpMenu& IPopUpMenu::checkItem(unsigned long itemId, bool check)
{
    model_->check(itemId, check);
    return *this;
}

bool IPopUpMenu::isItemChecked(unsigned long itemId) const
{
    return model_->isChecked(itemId);
}

IPopUpMenu& IPopUpMenu::show(const IPoint& point)
{
    auto* menu = qobject_cast<QMenu*>(model_->root.data());
    if (!menu)
        return *this;
    QWidget* ownerWidget = menu->parentWidget();
    // With an owner, the point is relative to the owner's widget and its height is needed to
    // convert y; without one, it is taken as a Qt screen position unchanged.
    const QPoint global = ownerWidget
                              ? ownerWidget->mapToGlobal(platform::toQtPoint(point, ownerWidget->height()))
                              : QPoint(point.x, point.y);
    // popup() returns at once, so the choice arrives later as a posted event.
    menu->popup(global);
    return *this;
}

bool IPopUpMenu::isShowing() const
{
    return model_->root && model_->root->isVisible();
}

// Reverses the conversion in show(). The result can differ from the point given there, since Qt
// moves a menu that would not fit on the screen.
IPoint IPopUpMenu::position() const
{
    auto* menu = qobject_cast<QMenu*>(model_->root.data());
    if (!menu)
        return IPoint();
    QWidget* ownerWidget = menu->parentWidget();
    const QPoint topLeft = menu->geometry().topLeft();
    if (!ownerWidget)
        return IPoint(topLeft.x(), topLeft.y());
    const QPoint local = ownerWidget->mapFromGlobal(topLeft);
    return platform::fromQtPoint(local, ownerWidget->height());
}

// The object must have been created with new, as it deletes itself after the menu hides or when
// the menu widget is destroyed. The caller must not use or delete it after that.
IPopUpMenu& IPopUpMenu::setAutoDeleteObject()
{
    autoDelete_ = true;
    return *this;
}

// --- menu handler ---

IMenuEvent::~IMenuEvent() = default;
IMenuHandler::~IMenuHandler() = default;

bool IMenuHandler::dispatchHandlerEvent(IEvent& event)
{
    if (event.eventId() != WM_MENUEND)
        return false;
    IMenuEvent menuEvent(event);
    const bool handled = menuEnded(menuEvent);
    // The result is copied back even when menuEnded() returns false.
    event.setResult(menuEvent.result());
    return handled;
}

bool IMenuHandler::menuEnded(IMenuEvent&)
{
    return false;
}
