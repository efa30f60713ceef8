/*
 * Builds the list widget of a dialog template and gives the program index-based access to it. Qt's
 * selection and double-click signals, and the Enter key caught in the widget subclass, become CN_
 * notifications to the dialog. The IListBox methods keep no state of their own: each looks the
 * widget up again and falls back to a neutral result when there is none.
 */
#include "platform/ilist_box.hpp"

#include "platform/icontrol_event.hpp"
#include "platform/qt/control_factory.hpp"
#include "platform/qt/dialog.hpp"
#include "platform/qt/text.hpp"

#include <QKeyEvent>
#include <QListWidget>

namespace {

// Enter on a line is the list's own notification, not the dialog's default push button.
class DialogListWidget : public QListWidget {
  public:
    using QListWidget::QListWidget;

  protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The test is on the current line, not the selected one: after a deselection the line
        // stays current, so Enter still sends CN_ENTER. In an empty list the key takes Qt's normal
        // path.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
            // Where no handler takes the list's Enter, the key goes on to the dialog (the default push
            // button).
            if (platform::notifyDialog(platform::windowOf(this), CN_ENTER))
                event->accept();
            else
                event->ignore();
            // Skipping the base class keeps the accept or ignore chosen above as the final answer.
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};

} // namespace

namespace platform {

std::unique_ptr<WindowCore> makeTemplateListBox(IWindow* dialog, const resources::DialogControl& control,
                                                const IRectangle& rectangle)
{
    return makeControl<DialogListWidget>(dialog, rectangle, [&](QListWidget& list, WindowCore& core) {
        list.setFont(templateFont(control.font, widgetOf(dialog)->font()));
        list.setFocusPolicy(focusPolicyFor(control));
        list.setSelectionMode(QAbstractItemView::SingleSelection);
        list.setUniformItemSizes(true);
        core.letWidgetHandleMouse();
        // The lambdas hold references, so the core must live as long as the list can emit signals.
        QObject::connect(&list, &QListWidget::itemSelectionChanged, [&core, &list] {
            notifyDialog(core.window(), list.selectedItems().isEmpty() ? CN_DESELECT : CN_SELECT);
        });
        QObject::connect(&list, &QListWidget::itemDoubleClicked,
                         [&core] { notifyDialog(core.window(), CN_ENTER); });
    });
}

} // namespace platform

IListBox::IListBox(unsigned long id, IWindow* dialog) : IControl(id, dialog) {}

IListBox::~IListBox() = default;

int IListBox::addAsLast(const IString& text)
{
    auto* list = platform::controlWidget<QListWidget>(this);
    if (!list)
        return notFound;
    list->addItem(platform::toQString(text));
    // Lines are numbered from 0, so the third line added answers 2.
    return list->count() - 1;
}

int IListBox::count() const
{
    auto* list = platform::controlWidget<QListWidget>(this);
    return list ? list->count() : 0;
}

IString IListBox::itemText(int index) const
{
    auto* list = platform::controlWidget<QListWidget>(this);
    QListWidgetItem* item = list ? list->item(index) : nullptr;
    // An index outside the list gives the same empty string as a blank line.
    return item ? platform::fromQString(item->text()) : IString();
}

IListBox& IListBox::select(int index)
{
    auto* list = platform::controlWidget<QListWidget>(this);
    if (list && index >= 0 && index < list->count()) {
        // A changed selection emits itemSelectionChanged, so CN_SELECT is sent from here too;
        // selecting the line already selected sends nothing.
        list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(list->item(index));
    }
    return *this;
}

int IListBox::selection() const
{
    auto* list = platform::controlWidget<QListWidget>(this);
    if (!list)
        return notFound;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // Reads the selection, not the current row, which would still name a line after its
    // deselection.
    return selected.isEmpty() ? notFound : list->row(selected.front());
}

IListBox& IListBox::disableUpdate()
{
    if (auto* list = platform::controlWidget<QListWidget>(this))
        list->setUpdatesEnabled(false);
    return *this;
}

IListBox& IListBox::enableUpdate()
{
    // Calls do not nest: one enableUpdate ends any number of disableUpdate calls.
    if (auto* list = platform::controlWidget<QListWidget>(this))
        list->setUpdatesEnabled(true);
    return *this;
}
