#pragma once
// View, Select objects...: which object classes the chart draws. The controls hold the working state;
// OK writes every one of them into the live settings, greyed ones included.
#include "app/dialogs/centered_dialog.hpp"
#include "platform/icheck_box.hpp"
#include "platform/icontrol_handlers.hpp"
#include "platform/ihandler.hpp"
#include "platform/iradio_button.hpp"

class Settings;

class SelectObjectsCommandHandler : public ICommandHandler {
  protected:
    bool command(ICommandEvent& event) override;
};

// Greys "Names" while "Deep sky objects" is cleared, and "Full" and "Abbr." while "Constellation names"
// is; a greyed control keeps its state.
class SelectObjectsSelectHandler : public ISelectHandler {
  protected:
    bool selected(IControlEvent& event) override;
};

class SelectObjectsDialog : public CenteredDialog {
  public:
    SelectObjectsDialog(IWindow* owner, Settings* liveSettings);
    ~SelectObjectsDialog() override;

    // True after OK, whether or not a setting differs.
    bool result() const { return changedFlag != 0; }

  private:
    friend class SelectObjectsCommandHandler;
    friend class SelectObjectsSelectHandler;

    void ok();
    void enableDeepSkyNames();
    void enableNameForms();

    SelectObjectsCommandHandler commandHandler;
    SelectObjectsSelectHandler selectHandler;
    Settings* settings;
    int changedFlag = 0;
    ICheckBox* starNamesBox;
    ICheckBox* solarSystemBox;
    ICheckBox* deepSkyBox;
    ICheckBox* deepSkyNamesBox;
    ICheckBox* constellationLinesBox;
    ICheckBox* constellationNamesBox;
    ICheckBox* celestialGridBox;
    ICheckBox* altAzGridBox;
    ICheckBox* horizonBox;
    IRadioButton* fullNamesButton;
    IRadioButton* abbreviatedNamesButton;
};
