#pragma once
// Set, Colors...: a colour for each of the eight user-coloured object classes, from the fifteen colours
// other than black. The working choices are kept per class until OK writes them all.
#include "app/dialogs/centered_dialog.hpp"
#include "platform/icontrol_handlers.hpp"
#include "platform/ihandler.hpp"
#include "platform/ilist_box.hpp"

#include <memory>

class Settings;

// Colour list positions: the colour indices 0-15 without black (7).
int colourIndexToPosition(int index);
int colourPositionToIndex(int position);

class ColorsCommandHandler : public ICommandHandler {
  protected:
    bool command(ICommandEvent& event) override;
};

// The colour list shows the working colour of the class selected on the left; choosing a colour changes
// that class's working colour only.
class ColorsSelectHandler : public ISelectHandler {
  protected:
    bool selected(IControlEvent& event) override;
};

class ColorsDialog : public CenteredDialog {
  public:
    static constexpr int classCount = 8;

    ColorsDialog(IWindow* owner, Settings* liveSettings);
    ~ColorsDialog() override;

    // True after OK, whether or not a colour differs.
    bool result() const { return changedFlag != 0; }

  private:
    friend class ColorsCommandHandler;
    friend class ColorsSelectHandler;

    void ok();

    ColorsCommandHandler commandHandler;
    ColorsSelectHandler selectHandler;
    Settings* settings;
    int changedFlag = 0;
    std::unique_ptr<IListBox> classList;
    std::unique_ptr<IListBox> colourList;
    int listPositions[classCount];
};
