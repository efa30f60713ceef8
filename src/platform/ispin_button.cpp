/*
 * Implements the spin button as a Qt widget that holds a line edit, optional arrows and all the
 * state: range, items, current value and group links. Arrow clicks, Up and Down keys and spinUp or
 * spinDown all pass through step(), which changes the value, shows it and then notifies the
 * dialog. The ISpinButton methods find that widget through fieldOf() and do nothing, or return an
 * empty result, when there is none. Text typed in the field is not read back into the value, so
 * the next step starts from the old value.
 */
#include "platform/ispin_button.hpp"

#include "platform/icontrol_event.hpp"
#include "platform/qt/control_factory.hpp"
#include "platform/qt/dialog.hpp"
#include "platform/qt/text.hpp"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <vector>

namespace {

constexpr int arrowWidth = 16;
// The longest text the field takes when no limit is given.
constexpr int defaultLimit = 32;

// The field, and for a master (or a spin button of its own) the two arrows on its right.
class SpinField : public QWidget {
  public:
    explicit SpinField(QWidget* parent) : QWidget(parent), edit(new QLineEdit(this))
    {
        // Focus given to the whole field lands in the edit, the part that target() tests for
        // focus.
        setFocusProxy(edit);
        setFocusPolicy(Qt::NoFocus);
    }

    void addArrows()
    {
        // Not called for a servant, whose `up` and `down` stay null. The layout is redone here
        // because adding children causes no resize.
        up = makeArrow(Qt::UpArrow, true);
        down = makeArrow(Qt::DownArrow, false);
        layOut();
    }

    QString shown() const
    {
        if (numeric) {
            // With padding and a limit of 3, 7 is shown as 007. Without a limit there is no width
            // to pad to.
            QString text = QString::number(value);
            if (padWithZeros && limit > 0)
                text = text.rightJustified(static_cast<int>(limit), QLatin1Char('0'));
            return text;
        }
        // An index outside the list, as in an empty list, shows nothing.
        return value >= 0 && value < static_cast<long>(items.size()) ? platform::toQString(items[value])
                                                                     : QString();
    }
    void showCurrent() { edit->setText(shown()); }

    void setValue(long v)
    {
        // std::clamp needs its bounds in order, hence the inner max: a reversed range collapses to
        // `lower`, an empty list to index 0. With 3 items, 7 becomes 2. No notification is sent.
        value = numeric ? std::clamp(v, lower, std::max(lower, upper))
                        : std::clamp(v, 0L, std::max(0L, static_cast<long>(items.size()) - 1));
        showCurrent();
    }

    // One step, wrapping round at the ends, and its notification.
    void step(bool forward)
    {
        // In a range of 1 to 12, up from 12 gives 1 and down from 1 gives 12.
        if (numeric) {
            if (forward)
                value = value >= upper ? lower : value + 1;
            else
                value = value <= lower ? upper : value - 1;
        } else {
            const long n = static_cast<long>(items.size());
            if (n == 0)
                return;
            // Adding n keeps the remainder from going negative: with 3 items, back from 0 is (0 -
            // 1 + 3) % 3 = 2.
            value = forward ? (value + 1) % n : (value - 1 + n) % n;
        }
        // Shown before the dialog is told, so a handler that reads the value or the text gets the
        // new one.
        showCurrent();
        platform::notifyDialog(platform::windowOf(this), forward ? CN_SPINUP : CN_SPINDOWN);
    }
    void endSpin() { platform::notifyDialog(platform::windowOf(this), CN_ENDSPIN); }

    // What the arrows of a master spin: the field of its group with the focus, its own when none has.
    SpinField* target()
    {
        // Servants may be destroyed before their master; their QPointer is then null and is
        // skipped.
        for (const QPointer<SpinField>& servant : servants)
            if (servant && servant->edit->hasFocus())
                return servant;
        return this;
    }

    QLineEdit* edit;
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    bool numeric = false;
    bool padWithZeros = false;
    // The bounds count for numeric fields; a list of items runs from 0 to its size less one.
    long lower = 0;
    long upper = 0;
    // The number itself, or the index into `items`.
    long value = 0;
    // 0 means no limit was given; it also turns zero padding off.
    unsigned long limit = 0;
    std::vector<IString> items;
    // QPointers, since the two widgets can be destroyed in either order and neither owns the
    // other.
    QPointer<SpinField> master;
    std::vector<QPointer<SpinField>> servants;

  protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        layOut();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // The edit makes no use of Up and Down, so they travel on to this widget, its parent.
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            step(event->key() == Qt::Key_Up);
            return;
        }
        // Ignored keys go on to the parent widget; accepting them here would stop them.
        event->ignore();
    }

    void keyReleaseEvent(QKeyEvent* event) override
    {
        // A held key sends repeated releases as well; the one that is no auto-repeat ends the
        // spin.
        if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && !event->isAutoRepeat()) {
            endSpin();
            return;
        }
        event->ignore();
    }

  private:
    QToolButton* makeArrow(Qt::ArrowType type, bool forward)
    {
        auto* arrow = new QToolButton(this);
        arrow->setArrowType(type);
        // Clicking an arrow must not take the focus from the edit, or target() could not tell
        // which servant to step.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRepeat(true);
        QObject::connect(arrow, &QToolButton::clicked, this, [this, forward] { target()->step(forward); });
        // Auto-repeat also emits released for each repeat, while the arrow is still down; isDown()
        // picks out the real release.
        QObject::connect(arrow, &QToolButton::released, this, [this, arrow] {
            if (!arrow->isDown())
                target()->endSpin();
        });
        return arrow;
    }

    void layOut()
    {
        // The arrows take at most half of a narrow field: a width of 20 leaves 10 for them. A
        // servant's edit fills the whole width.
        const int arrows = up ? std::min(arrowWidth, width() / 2) : 0;
        edit->setGeometry(0, 0, width() - arrows, height());
        if (up) {
            up->setGeometry(width() - arrows, 0, arrows, height() / 2);
            // The lower arrow takes the odd pixel: a height of 21 is split into 10 and 11.
            down->setGeometry(width() - arrows, height() / 2, arrows, height() - height() / 2);
        }
    }
};

SpinField* fieldOf(const IWindow* window)
{
    // SpinField has no Q_OBJECT macro, so qobject_cast cannot be used. The result is null for any
    // other widget.
    return dynamic_cast<SpinField*>(platform::widgetOf(window));
}

} // namespace

namespace platform {

std::unique_ptr<WindowCore> makeTemplateSpinButton(IWindow* dialog, const resources::DialogControl& control,
                                                   const IRectangle& rectangle)
{
    return makeControl<SpinField>(dialog, rectangle, [&](SpinField& field, WindowCore& core) {
        field.setFont(templateFont(control.font, widgetOf(dialog)->font()));
        field.edit->setFont(field.font());
        // The keyboard focus belongs to the edit; the widget around it takes none.
        field.edit->setFocusPolicy(focusPolicyFor(control));
        field.edit->setReadOnly(control.style & resources::readOnly);
        if (control.style & resources::rightAligned)
            field.edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        else if (control.style & resources::textCentred)
            field.edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        field.numeric = control.style & resources::numeric;
        field.padWithZeros = control.style & resources::padWithZeros;
        field.limit = control.textLimit;
        field.edit->setMaxLength(control.textLimit ? static_cast<int>(control.textLimit) : defaultLimit);
        // The field stays blank after this until a value, a range or refreshText shows something.
        if (!(control.style & resources::servant))
            field.addArrows();
        core.letWidgetHandleMouse();
    });
}

} // namespace platform

bool ISpinButton::Cursor::setToFirst()
{
    index_ = spinButton_->itemCount() > 0 ? 0 : -1;
    return isValid();
}

bool ISpinButton::Cursor::setToNext()
{
    // Past the last item the cursor becomes invalid and stays so until setToFirst or addAsLast
    // places it again.
    if (index_ >= 0)
        index_ = index_ + 1 < spinButton_->itemCount() ? index_ + 1 : -1;
    return isValid();
}

bool ISpinButton::Cursor::isValid() const
{
    return index_ >= 0 && index_ < spinButton_->itemCount();
}

ISpinButton::ISpinButton(unsigned long id, IWindow* dialog) : IControl(id, dialog) {}

ISpinButton::~ISpinButton() = default;

ISpinButton& ISpinButton::addAsLast(const IString& text)
{
    // The text shown does not change, even for the first item; refreshText or setCurrent shows it.
    if (SpinField* field = fieldOf(this))
        field->items.push_back(text);
    return *this;
}

ISpinButton& ISpinButton::addAsLast(const IString& text, Cursor& cursor)
{
    addAsLast(text);
    // Sets the index alone, so the cursor should be one made for this spin button. Without a
    // widget the index is -1, which is invalid.
    cursor.index_ = itemCount() - 1;
    return *this;
}

int ISpinButton::itemCount() const
{
    SpinField* field = fieldOf(this);
    return field ? static_cast<int>(field->items.size()) : 0;
}

ISpinButton& ISpinButton::refreshText()
{
    if (SpinField* field = fieldOf(this))
        field->showCurrent();
    return *this;
}

ISpinButton& ISpinButton::setMaster(ISpinButton& master)
{
    SpinField* field = fieldOf(this);
    SpinField* masterField = fieldOf(&master);
    if (!field || !masterField || field == masterField)
        return *this;
    // Leaving the former master first keeps a field in one group, and keeps it from being listed
    // twice when the same master is set again.
    if (field->master)
        std::erase(field->master->servants, QPointer<SpinField>(field));
    field->master = masterField;
    masterField->servants.push_back(field);
    return *this;
}

ISpinButton& ISpinButton::setText(const IString& text)
{
    if (SpinField* field = fieldOf(this))
        field->edit->setText(platform::toQString(text));
    return *this;
}

IString ISpinButton::text() const
{
    SpinField* field = fieldOf(this);
    return field ? platform::fromQString(field->edit->text()) : IString();
}

ISpinButton& ISpinButton::setLimit(unsigned long characters)
{
    if (SpinField* field = fieldOf(this)) {
        field->limit = characters;
        field->edit->setMaxLength(characters ? static_cast<int>(characters) : defaultLimit);
    }
    return *this;
}

unsigned long ISpinButton::limit() const
{
    SpinField* field = fieldOf(this);
    return field ? field->limit : 0;
}

ISpinButton& ISpinButton::setRange(const IRange& range)
{
    if (SpinField* field = fieldOf(this)) {
        field->lower = range.lower;
        field->upper = range.upper;
        // Brings the value into the new range and shows it: 0 in a range of 1 to 12 becomes 1. For
        // text items the bounds are merely stored.
        if (field->numeric)
            field->setValue(field->value);
    }
    return *this;
}

IRange ISpinButton::range() const
{
    SpinField* field = fieldOf(this);
    return field ? IRange(static_cast<int>(field->lower), static_cast<int>(field->upper)) : IRange();
}

ISpinButton& ISpinButton::setValue(long value)
{
    if (SpinField* field = fieldOf(this))
        field->setValue(value);
    return *this;
}

ISpinButton& ISpinButton::setCurrent(const Cursor& cursor)
{
    if (cursor.isValid())
        setValue(cursor.index());
    return *this;
}

long ISpinButton::value() const
{
    SpinField* field = fieldOf(this);
    return field ? field->value : 0;
}

ISpinButton& ISpinButton::spinUp()
{
    if (SpinField* field = fieldOf(this)) {
        // Steps this very field, wherever the focus is. With an empty item list step() reports
        // nothing and CN_ENDSPIN comes alone.
        field->step(true);
        field->endSpin();
    }
    return *this;
}

ISpinButton& ISpinButton::spinDown()
{
    if (SpinField* field = fieldOf(this)) {
        field->step(false);
        field->endSpin();
    }
    return *this;
}
