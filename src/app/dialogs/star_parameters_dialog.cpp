/*
 * Loads the limiting magnitude and two star sizes from the settings into a spin button and two
 * sliders, and on OK converts them back. The settings keep the magnitude in hundredths, while the
 * list works in tenths and shows text such as "6.5". Sizes and slider ticks run in opposite
 * directions, so sizes pass through one pair of helpers both ways. While the dialog is open, the
 * slider handler corrects one slider whenever the other crosses it, and ok() reads the controls
 * without checking that order again.
 */
#include "app/dialogs/star_parameters_dialog.hpp"

#include "app/dialogs/ok_cancel_command.hpp"
#include "app/resource_string.hpp"
#include "platform/ititle.hpp"
#include "resources/resource_ids.hpp"
#include "settings/settings.hpp"

#include <algorithm>

namespace {

using namespace resources;

// Magnitudes 2.0 to 7.0, in tenths.
constexpr int faintestTenths = 70;
constexpr int brightestTenths = 20;
constexpr int largestSize = 7;

// Right for 0 to 9 only, which holds for both digits of any magnitude in the list.
char digit(int k)
{
    return static_cast<char>('0' + k);
}

// "d.d" for a magnitude in tenths.
IString tenthsText(int tenths)
{
    return IString{digit(tenths / 10), '.', digit(tenths % 10)};
}

// Size 5 goes to tick 2. The size must not exceed 7: a negative difference would wrap to a huge
// tick in the cast.
unsigned long sliderPosition(int size)
{
    return static_cast<unsigned long>(largestSize - size);
}

int sizeAt(const ISlider& slider)
{
    return largestSize - static_cast<int>(slider.armTickOffset());
}

} // namespace

StarParametersDialog::StarParametersDialog(IWindow* owner, Settings* liveSettings)
    : CenteredDialog(window::starParametersDialog, owner), settings(liveSettings)
{
    ITitle(this, resourceString(string_id::productName), resourceString(string_id::starParametersTitle));
    magnitudeSpin =
        std::make_unique<KeyForwardingSpinButton>(star_parameters_control::limitingMagnitude, this);
    brightestSlider = std::make_unique<ISlider>(star_parameters_control::brightestSize, this);
    dimmestSlider = std::make_unique<ISlider>(star_parameters_control::dimmestSize, this);

    // Entry i holds magnitude 20 + i in tenths, so 6.5 is entry 45; setCurrent() below relies on
    // this offset.
    for (int n = brightestTenths; n <= faintestTenths; ++n)
        magnitudeSpin->addAsLast(tenthsText(n));
    // The hundredths are dropped: 655 shows 6.5. A magnitude outside the list (from the profile) shows the
    // nearest end, which OK then stores. The arrows step on from the magnitude shown.
    const int shownTenths = std::clamp(settings->limitingMagnitude() / 10, brightestTenths, faintestTenths);
    magnitudeSpin->setCurrent(shownTenths - brightestTenths);
    magnitudeSpin->setText(tenthsText(shownTenths));

    brightestSlider->moveArmToTick(sliderPosition(settings->brightestStarSize()));
    dimmestSlider->moveArmToTick(sliderPosition(settings->dimmestStarSize()));

    // Attached last, because positionChanged() uses both sliders and they must exist by then.
    commandHandler.handleEventsFor(this);
    sliderHandler.handleEventsFor(this);
}

StarParametersDialog::~StarParametersDialog()
{
    // Detached before the members go: the sliders are destroyed ahead of the handlers, and no
    // event may reach a dialog half taken down.
    commandHandler.stopHandlingEventsFor(this);
    sliderHandler.stopHandlingEventsFor(this);
}

void StarParametersDialog::ok()
{
    // The text is read, not the list index: "6.5" gives (6 * 10 + 5) * 10 = 650. A missing
    // character counts as 0, so "6" gives 600. A stored 655 therefore compares as different from
    // the 650 shown, and OK writes 650.
    const IString t = magnitudeSpin->text();
    const auto at = [&t](std::size_t i) { return i < t.size() ? t[i] : '0'; };
    const int magnitude = ((at(0) - '0') * 10 + (at(2) - '0')) * 10;
    const int brightest = sizeAt(*brightestSlider);
    const int dimmest = sizeAt(*dimmestSlider);
    if (magnitude == settings->limitingMagnitude() && brightest == settings->brightestStarSize() &&
        dimmest == settings->dimmestStarSize()) {
        changedFlag = 0;
    } else {
        settings->setLimitingMagnitude(magnitude);
        settings->setBrightestStarSize(brightest);
        settings->setDimmestStarSize(dimmest);
        changedFlag = 1;
    }
    close();
}

bool StarParametersCommandHandler::command(ICommandEvent& event)
{
    return okOrCancelCommand(event, &StarParametersDialog::ok, &StarParametersDialog::changedFlag);
}

bool StarSizeSliderHandler::positionChanged(IControlEvent& event)
{
    auto* dialog = dynamic_cast<StarParametersDialog*>(event.window());
    if (!dialog || (event.controlId() != star_parameters_control::brightestSize &&
                    event.controlId() != star_parameters_control::dimmestSize))
        return false;
    const unsigned long a = dialog->brightestSlider->armTickOffset();
    const unsigned long b = dialog->dimmestSlider->armTickOffset();
    // A lower tick is a larger size, so b < a means the dimmest stars would be drawn larger. With
    // the brightest at tick 2 and the dimmest at 4, moving the brightest to 5 pulls the dimmest to
    // 5. Equal ticks are allowed, so an event raised by this move would change nothing more.
    if (b < a) {
        if (event.controlId() == star_parameters_control::brightestSize)
            dialog->dimmestSlider->moveArmToTick(a);
        else
            dialog->brightestSlider->moveArmToTick(b);
    }
    return true;
}
