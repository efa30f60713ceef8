#pragma once
// File, Print...: the spooler's queues, the one used last (or the system's default) preselected, the
// job properties of the chosen queue, and Print, which remembers the queue and runs the printing-progress
// dialog over the chart.
#include "app/dialogs/centered_dialog.hpp"
#include "chart/print_request.hpp"
#include "platform/icontrol_handlers.hpp"
#include "platform/ihandler.hpp"
#include "platform/ilist_box.hpp"
#include "platform/iprinter_device.hpp"
#include "platform/ipush_button.hpp"
#include "platform/ispooler.hpp"

#include <memory>
#include <vector>

class Settings;

class PrintCommandHandler : public ICommandHandler {
  protected:
    bool command(ICommandEvent& event) override;
};

class PrinterListHandler : public ISelectHandler {
  protected:
    bool enter(IControlEvent& event) override;
    bool selected(IControlEvent& event) override;
};

class PrintDialog : public CenteredDialog {
  public:
    PrintDialog(IWindow* owner, Settings* liveSettings);
    ~PrintDialog() override;

    // The selected line of the queue list (its queue record), -1 when there is none.
    int selectedIndex() const;
    // The queue records, in the list's order.
    const std::vector<IPrinterQueue>& queues() const { return queueInfo; }

    // The chosen queue's page set-up dialog; the error alarm when the spooler cannot show it.
    void showJobProperties(IPrinterQueue& queue);

  private:
    friend class PrintCommandHandler;
    friend class PrinterListHandler;

    void print();

    PrintCommandHandler commandHandler;
    PrinterListHandler listHandler;
    Settings* settings;
    std::unique_ptr<IListBox> queueList;
    std::unique_ptr<IPushButton> printButton;
    std::unique_ptr<IPushButton> jobPropertiesButton;
    std::vector<IPrinterQueue> queueInfo;
    IDeviceOpenData openData;
    PrintRequest request;
    IString lastPrinterName;
    // Print acts once: the dialog has closed by then and lives on only until its command returns.
    bool printed = false;
};
