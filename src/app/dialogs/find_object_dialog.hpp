#pragma once
// View, Find: every object of one class (constellations, named stars, deep-sky objects or the solar
// system) in a list. OK on a chosen object looks up its right ascension and declination, asks first
// when the present settings do not draw it, and hands the position back to the caller.
#include "app/dialogs/centered_dialog.hpp"
#include "astronomy/constellation_list.hpp"
#include "astronomy/solar_system.hpp"
#include "platform/icontrol_handlers.hpp"
#include "platform/ihandler.hpp"
#include "platform/ilist_box.hpp"
#include "platform/ipush_button.hpp"

#include <memory>

class Settings;
class SimulationClock;
class StarDatabase;

class FindCommandHandler : public ICommandHandler {
  protected:
    bool command(ICommandEvent& event) override;
};

// A selection enables OK; Enter or a double click on a line presses it.
// OK is enabled only while a line is selected.
class FindListHandler : public ISelectHandler {
  protected:
    bool selected(IControlEvent& event) override;
    bool deselected(IControlEvent& event) override;
    bool enter(IControlEvent& event) override;
};

class FindObjectDialog : public CenteredDialog {
  public:
    // `commandId` is the Find command (129-132) and chooses the class listed. `clock` is looked at
    // (solar-system bodies) when OK is pressed and must outlive the dialog.
    FindObjectDialog(IWindow* owner, const Settings* liveSettings, const StarDatabase* database,
                     SimulationClock* clock, unsigned long commandId);
    ~FindObjectDialog() override;

    // True when the dialog closed with an object chosen; its position in radians.
    bool found() const { return objectFound != 0; }
    double rightAscension() const { return objectRightAscension; }
    double declination() const { return objectDeclination; }

  private:
    friend class FindCommandHandler;
    friend class FindListHandler;

    void fillList();
    void ok();

    FindCommandHandler commandHandler;
    FindListHandler listHandler;
    const Settings* settings;
    const StarDatabase* starDatabase;
    int objectFound = 0;
    double objectRightAscension = 0.0;
    double objectDeclination = 0.0;
    unsigned long commandId;
    SimulationClock* clock;
    std::unique_ptr<ConstellationList> constellations;
    std::unique_ptr<SolarSystem> solarSystem;
    std::unique_ptr<IListBox> objectList;
    std::unique_ptr<IPushButton> okButton;
};
