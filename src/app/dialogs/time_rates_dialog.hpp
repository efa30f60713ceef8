#pragma once
// Time, Rates...: how often the chart is redrawn and how fast the simulated time runs, each picked from
// a fixed list of labels. OK writes both into the live settings when either differs.
#include "app/dialogs/centered_dialog.hpp"
#include "app/dialogs/key_forwarding_spin_button.hpp"
#include "platform/ihandler.hpp"

#include <memory>

class Settings;

class TimeRatesCommandHandler : public ICommandHandler {
  protected:
    bool command(ICommandEvent& event) override;
};

class TimeRatesDialog : public CenteredDialog {
  public:
    TimeRatesDialog(IWindow* owner, Settings* liveSettings);
    ~TimeRatesDialog() override;

    // Whether OK changed the settings.
    bool result() const { return changedFlag != 0; }

  private:
    friend class TimeRatesCommandHandler;

    void ok();

    TimeRatesCommandHandler commandHandler;
    Settings* settings;
    int changedFlag = 0;
    std::unique_ptr<KeyForwardingSpinButton> periodSpin;
    std::unique_ptr<KeyForwardingSpinButton> rateSpin;
};
