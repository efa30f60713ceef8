#pragma once
// What the dialog tests share: an owner frame on the screen, a run of a dialog through its real modal
// loop with scripted user actions, and keys and clicks on the dialog's live controls.
#include "app_test_support.hpp"
#include "platform/icanvas.hpp"
#include "platform/iframe_window.hpp"
#include "platform/iscroll_handler.hpp"
#include "platform/qt/dialog.hpp"
#include "platform/qt/window_core.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace dialogtest {

// A frame with a canvas client, as the main window holds the chart: the owner of the dialogs.
class OwnerFrame {
  public:
    explicit OwnerFrame(const IRectangle& place = IRectangle(100, 80, 700, 480))
    {
        frame.setClient(&client);
        frame.moveSizeTo(place);
        frame.show();
        QApplication::setActiveWindow(platform::widgetOf(&frame));
        apptest::pump();
    }
    IFrameWindow frame{"Orlamber"};
    ICanvas client{FID_CLIENT, &frame, &frame};
};

// The Qt widget of control `id` of a dialog.
inline QWidget* widgetOf(const IWindow& dialog, unsigned long id)
{
    return platform::widgetOf(platform::dialogControl(&dialog, id));
}

template <class W> W* controlOf(const IWindow& dialog, unsigned long id)
{
    QWidget* widget = widgetOf(dialog, id);
    if (auto* w = qobject_cast<W*>(widget))
        return w;
    return widget ? widget->findChild<W*>() : nullptr;
}

// A key as the keyboard gives it to the widget with the focus.
inline void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the focus";
    apptest::pressKey(focus, qtKey, modifiers, text);
}

inline void typeText(const QString& text)
{
    for (QChar c : text)
        key(0, Qt::NoModifier, QString(c));
}

// A click of the left button at `at` (the middle when not given), with `modifiers` held.
inline void click(QWidget* widget, QPoint at = QPoint(-1, -1), bool twice = false,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ASSERT_NE(widget, nullptr);
    // Check boxes and radio buttons take clicks on their indicator and text only.
    if (at == QPoint(-1, -1))
        at = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)
                 ? QPoint(6, widget->height() / 2)
                 : widget->rect().center();
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(widget, &release);
    if (twice) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton,
                        modifiers);
        QApplication::sendEvent(widget, &dbl);
        QMouseEvent release2(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                             modifiers);
        QApplication::sendEvent(widget, &release2);
    }
}

inline void clickRow(QListWidget* list, int row, bool twice = false,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ASSERT_NE(list, nullptr);
    QListWidgetItem* item = list->item(row);
    ASSERT_NE(item, nullptr);
    list->scrollToItem(item);
    click(list->viewport(), list->visualItemRect(item).center(), twice, modifiers);
}

// Takes the selection from the selected line of `list`, as the user can: Ctrl+Space on it, or a click on
// it with Ctrl held.
enum class Deselection { ctrlSpace, ctrlClick };

inline void PrintTo(Deselection way, std::ostream* os)
{
    *os << (way == Deselection::ctrlSpace ? "CtrlSpace" : "CtrlClick");
}

inline void deselect(QListWidget* list, Deselection way)
{
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->selectedItems().size(), 1);
    const int row = list->row(list->selectedItems().front());
    list->setFocus();
    if (way == Deselection::ctrlSpace) {
        list->setCurrentRow(row, QItemSelectionModel::NoUpdate);
        apptest::pressKey(list, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
    } else {
        clickRow(list, row, false, Qt::ControlModifier);
    }
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

// Runs `dialog` modally; `actions` run inside its loop, as the user. The test fails when the dialog is
// still open after them (it is then closed, so that the test goes on).
inline void runModally(IFrameWindow& dialog, const std::function<void()>& actions, bool expectClosed = true)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QApplication::setActiveWindow(platform::widgetOf(&dialog));
        actions();
        ran = true;
        apptest::pump();
        if (dialog.isVisible()) {
            if (expectClosed)
                ADD_FAILURE() << "the dialog is still open";
            dialog.close();
        }
    });
    dialog.showModally();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace dialogtest
