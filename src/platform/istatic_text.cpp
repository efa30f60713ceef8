#include "platform/istatic_text.hpp"

#include "platform/qt/control_factory.hpp"
#include "platform/qt/text.hpp"

#include <QLabel>

namespace {

void setUpStaticText(QLabel& label, platform::WindowCore&)
{
    label.setTextFormat(Qt::PlainText);
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

} // namespace

IStaticText::IStaticText(unsigned long windowId, IWindow* parent, IWindow* owner, const IRectangle& initial)
    : IWindow(platform::makeControl<QLabel>(parent, initial, setUpStaticText), windowId, parent, owner)
{
}

IStaticText::~IStaticText() = default;

IStaticText& IStaticText::setText(const IString& text)
{
    if (auto* label = platform::controlWidget<QLabel>(this))
        label->setText(platform::toQString(text));
    return *this;
}

IString IStaticText::text() const
{
    auto* label = platform::controlWidget<QLabel>(this);
    return label ? platform::fromQString(label->text()) : IString();
}
