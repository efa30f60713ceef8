#pragma once
// The printing-progress dialog: hands the print request to the chart (command 162 to its owner), offers
// Cancel while the job runs and closes when the job reports its end (command 163).
#include "app/dialogs/centered_dialog.hpp"
#include "chart/print_request.hpp"
#include "platform/ihandler.hpp"
#include "platform/ipush_button.hpp"

#include <atomic>
#include <memory>

class PrintingCommandHandler : public ICommandHandler {
  protected:
    bool command(ICommandEvent& event) override;
};

class PrintingDialog : public CenteredDialog {
  public:
    // `request` holds the device-open data already; the dialog fills in its continue flag and itself as
    // the progress window.
    PrintingDialog(IWindow* owner, PrintRequest* request);
    ~PrintingDialog() override;

    // 1 while the job may go on, 0 after Cancel.
    int continueFlag() const { return continuePrinting.load(); }

  private:
    friend class PrintingCommandHandler;

    PrintingCommandHandler commandHandler;
    std::unique_ptr<IPushButton> cancelButton;
    // Written here on Cancel, read by the job's layers on the print thread.
    std::atomic<int> continuePrinting{1};
};
