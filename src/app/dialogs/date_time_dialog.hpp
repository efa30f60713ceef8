#pragma once
// Time, Set date/time...: the simulated local date and time, written into the caller's date and time
// values, and the daylight-saving and 24-hour flags of the settings.
#include "app/dialogs/centered_dialog.hpp"
#include "app/dialogs/key_forwarding_spin_button.hpp"
#include "platform/icheck_box.hpp"
#include "platform/icontrol_handlers.hpp"
#include "platform/idate.hpp"
#include "platform/ihandler.hpp"
#include "platform/iradio_button.hpp"
#include "platform/itime.hpp"

#include <memory>

class Settings;

class DateTimeCommandHandler : public ICommandHandler {
  protected:
    bool command(ICommandEvent& event) override;
};

class DateSpinHandler : public ISpinHandler {
  protected:
    bool arrowUp(IControlEvent& event) override;
    bool arrowDown(IControlEvent& event) override;
    virtual bool spinArrow(IControlEvent& event, bool up);
};

class HourModeHandler : public ISelectHandler {
  protected:
    bool selected(IControlEvent& event) override;
};

class DateTimeDialog : public CenteredDialog {
  public:
    DateTimeDialog(IWindow* owner, IDate* date, ITime* time, Settings* liveSettings);
    ~DateTimeDialog() override;

    int result() const { return result_; }

    // After an arrow on the day, the month or the year: keep the day inside the shown month.
    virtual bool dayArrow(bool up);
    virtual bool monthChanged();
    virtual bool yearChanged();
    // Days of the shown month in the shown year; 0 when the month spin shows no month name.
    unsigned daysInShownMonth() const;

  private:
    friend class DateTimeCommandHandler;
    friend class DateSpinHandler;
    friend class HourModeHandler;

    void toTwentyFourHour();
    void toTwelveHour();
    void ok();
    void setToComputerClock();

    DateTimeCommandHandler commandHandler;
    DateSpinHandler spinHandler;
    HourModeHandler hourModeHandler;
    IDate* date;
    ITime* time;
    std::unique_ptr<KeyForwardingSpinButton> monthSpin;
    std::unique_ptr<KeyForwardingSpinButton> daySpin;
    std::unique_ptr<KeyForwardingSpinButton> yearSpin;
    std::unique_ptr<KeyForwardingSpinButton> hourSpin;
    std::unique_ptr<KeyForwardingSpinButton> minuteSpin;
    std::unique_ptr<IRadioButton> amButton;
    std::unique_ptr<IRadioButton> pmButton;
    std::unique_ptr<ICheckBox> daylightSavingBox;
    std::unique_ptr<ICheckBox> twentyFourHourBox;
    Settings* settings;
    int result_ = 0;
};
