#pragma once
// Set, Stars...: the limiting magnitude and the drawn sizes of the brightest and the dimmest stars. A size
// s (1..7, 7 the largest) is shown at slider position 7 - s, so the largest size is at the left. OK writes
// all three into the live settings when any differs.
#include "app/dialogs/centered_dialog.hpp"
#include "app/dialogs/key_forwarding_spin_button.hpp"
#include "platform/icontrol_handlers.hpp"
#include "platform/ihandler.hpp"
#include "platform/islider.hpp"

#include <memory>

class Settings;

class StarParametersCommandHandler : public ICommandHandler {
  protected:
    bool command(ICommandEvent& event) override;
};

// Keeps the dimmest size no larger than the brightest: the slider not moved follows the one moved.
class StarSizeSliderHandler : public ISliderArmHandler {
  protected:
    bool positionChanged(IControlEvent& event) override;
};

class StarParametersDialog : public CenteredDialog {
  public:
    StarParametersDialog(IWindow* owner, Settings* liveSettings);
    ~StarParametersDialog() override;

    // Whether OK changed the settings.
    bool result() const { return changedFlag != 0; }

  private:
    friend class StarParametersCommandHandler;
    friend class StarSizeSliderHandler;

    void ok();

    StarParametersCommandHandler commandHandler;
    StarSizeSliderHandler sliderHandler;
    Settings* settings;
    int changedFlag = 0;
    std::unique_ptr<KeyForwardingSpinButton> magnitudeSpin;
    std::unique_ptr<ISlider> brightestSlider;
    std::unique_ptr<ISlider> dimmestSlider;
};
