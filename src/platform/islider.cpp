/*
 * Builds the slider of a dialog template and lets the program read and move its arm by position.
 * The scale starts at 0, so Qt's value is the position itself. Moves by the user and by the
 * program both report through the valueChanged connection.
 */
#include "platform/islider.hpp"

#include "platform/icontrol_event.hpp"
#include "platform/qt/control_factory.hpp"
#include "platform/qt/dialog.hpp"

#include <QSlider>
#include <algorithm>

namespace platform {

std::unique_ptr<WindowCore> makeTemplateSlider(IWindow* dialog, const resources::DialogControl& control,
                                               const IRectangle& rectangle)
{
    return makeControl<QSlider>(dialog, rectangle, [&](QSlider& slider, WindowCore& core) {
        slider.setOrientation(Qt::Horizontal);
        // 5 positions give the range 0 to 4; a count of 0 still leaves the single position 0.
        slider.setRange(0, std::max(0, control.positions - 1));
        slider.setSingleStep(1);
        slider.setPageStep(1);
        slider.setTickPosition(QSlider::TicksBelow);
        slider.setTickInterval(1);
        // The value (and the notification) follows the arm only when it is let go.
        slider.setTracking(false);
        slider.setFocusPolicy(focusPolicyFor(control));
        core.letWidgetHandleMouse();
        // Connected last, so that none of the settings above can send a notification.
        QObject::connect(&slider, &QSlider::valueChanged,
                         [&core] { notifyDialog(core.window(), CN_SLIDERCHANGED); });
    });
}

} // namespace platform

IProgressIndicator::IProgressIndicator(unsigned long id, IWindow* dialog) : IControl(id, dialog) {}

IProgressIndicator::~IProgressIndicator() = default;

unsigned long IProgressIndicator::armTickOffset() const
{
    auto* slider = platform::controlWidget<QSlider>(this);
    return slider ? static_cast<unsigned long>(slider->value()) : 0;
}

IProgressIndicator& IProgressIndicator::moveArmToTick(unsigned long tick)
{
    if (auto* slider = platform::controlWidget<QSlider>(this)) {
        // Limited before the cast to int, so a huge tick cannot turn negative: 9 on a scale of 0
        // to 4 gives 4.
        const int at =
            static_cast<int>(std::min<unsigned long>(tick, static_cast<unsigned long>(slider->maximum())));
        // With tracking off, position and value differ during a drag. Once the position is set,
        // setValue sees no change if the value is already `at` and reports nothing.
        slider->setSliderPosition(at);
        slider->setValue(at);
    }
    return *this;
}

unsigned long IProgressIndicator::tickCount() const
{
    auto* slider = platform::controlWidget<QSlider>(this);
    return slider ? static_cast<unsigned long>(slider->maximum() + 1) : 0;
}

ISlider::ISlider(unsigned long id, IWindow* dialog) : IProgressIndicator(id, dialog) {}

ISlider::~ISlider() = default;
