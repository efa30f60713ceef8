#pragma once
// Set, Location...: the observing site, picked from the city list or typed as coordinates, written
// into the live settings on OK City (nothing while no line of the list is selected) or OK Coordinates.
#include "app/dialogs/centered_dialog.hpp"
#include "platform/icheck_box.hpp"
#include "platform/icontrol_handlers.hpp"
#include "platform/ientry_field.hpp"
#include "platform/ihandler.hpp"
#include "platform/ilist_box.hpp"
#include "platform/ipush_button.hpp"

#include <memory>

class CityList;
class Settings;

class LocationCommandHandler : public ICommandHandler {
  protected:
    bool command(ICommandEvent& event) override;
};

class CityListHandler : public ISelectHandler {
  protected:
    bool enter(IControlEvent& event) override;
    bool selected(IControlEvent& event) override;
};

class CoordinateEditHandler : public IEditHandler {
  protected:
    bool edit(IControlEvent& event) override;
};

class LocationDialog : public CenteredDialog {
  public:
    LocationDialog(IWindow* owner, const CityList* cities, Settings* liveSettings);
    ~LocationDialog() override;

    int result() const { return result_; }
    // The selected line of the list, -1 when there is none, and its text.
    int selectedIndex() const;
    IString selectedLine() const;

  private:
    friend class LocationCommandHandler;
    friend class CityListHandler;
    friend class CoordinateEditHandler;

    void okCity();
    void okCoordinates();

    LocationCommandHandler commandHandler;
    CityListHandler listHandler;
    CoordinateEditHandler editHandler;
    const CityList* cityList;
    Settings* settings;
    int result_ = 0;
    std::unique_ptr<IPushButton> okCityButton;
    std::unique_ptr<IPushButton> okCoordinatesButton;
    std::unique_ptr<IEntryField> longitudeField;
    std::unique_ptr<IEntryField> latitudeField;
    std::unique_ptr<IEntryField> timeZoneField;
    std::unique_ptr<IListBox> cityListBox;
    std::unique_ptr<ICheckBox> daylightSavingBox;
};
