#include "platform/istatic_text.hpp"

#include "platform/qt_bridge.hpp"

#include <QLabel>

namespace {

using StaticTextWidget = platform::Bridged<QLabel>;

std::unique_ptr<platform::WindowCore> makeStaticText(IWindow* parent, const IRectangle& initial)
{
    auto* label =
        new StaticTextWidget(platform::widgetOf(parent == IWindow::desktopWindow() ? nullptr : parent));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto core = std::make_unique<platform::WindowCore>(label);
    if (!initial.isEmpty()) {
        const int parentHeight = label->parentWidget() ? label->parentWidget()->height() : 0;
        label->setGeometry(platform::toQtRect(initial, parentHeight));
        core->setCachedSize(initial.size());
    }
    return core;
}

} // namespace

IStaticText::IStaticText(unsigned long windowId, IWindow* parent, IWindow* owner, const IRectangle& initial)
    : IWindow(makeStaticText(parent, initial), windowId, parent, owner)
{
    // Like a child made with the visible style: it shows with its parent, or at once when the parent
    // is already on the screen.
    QWidget* widget = platform::widgetOf(this);
    if (widget->parentWidget() && widget->parentWidget()->isVisible())
        widget->show();
}

IStaticText::~IStaticText() = default;

IStaticText& IStaticText::setText(const IString& text)
{
    if (auto* label = qobject_cast<QLabel*>(platform::widgetOf(this)))
        label->setText(platform::toQString(text));
    return *this;
}

IString IStaticText::text() const
{
    auto* label = qobject_cast<QLabel*>(platform::widgetOf(this));
    return label ? platform::fromQString(label->text()) : IString();
}
