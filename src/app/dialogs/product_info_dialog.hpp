#pragma once
// Help, Product information: the program's icon, name and version; any command closes it.
#include "app/dialogs/centered_dialog.hpp"
#include "platform/ihandler.hpp"

class ProductInfoCommandHandler : public ICommandHandler {
  protected:
    bool command(ICommandEvent& event) override;
};

class ProductInfoDialog : public CenteredDialog {
  public:
    explicit ProductInfoDialog(IWindow* owner);
    ~ProductInfoDialog() override;

  private:
    ProductInfoCommandHandler commandHandler;
};
