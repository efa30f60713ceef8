#pragma once
// View, Select objects...: which object classes the chart draws. The controls hold the working state;
// OK writes every one of them into the live settings, greyed ones included.
#include "app/dialogs/centered_dialog.hpp"
#include "platform/icheck_box.hpp"
#include "platform/icontrol_handlers.hpp"
#include "platform/ihandler.hpp"
#include "platform/iradio_button.hpp"

#include <memory>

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
    std::unique_ptr<ICheckBox> starNamesBox;
    std::unique_ptr<ICheckBox> solarSystemBox;
    std::unique_ptr<ICheckBox> deepSkyBox;
    std::unique_ptr<ICheckBox> deepSkyNamesBox;
    std::unique_ptr<ICheckBox> constellationLinesBox;
    std::unique_ptr<ICheckBox> constellationNamesBox;
    std::unique_ptr<ICheckBox> celestialGridBox;
    std::unique_ptr<ICheckBox> altAzGridBox;
    std::unique_ptr<ICheckBox> horizonBox;
    std::unique_ptr<IRadioButton> fullNamesButton;
    std::unique_ptr<IRadioButton> abbreviatedNamesButton;
};
