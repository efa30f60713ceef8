#pragma once
// What the printing-progress dialog hands to the print job with command 162. It lives in the print dialog,
// which outlives the job's last use of it: the job reads it once when it starts and posts command 163 to
// `progressWindow` after its last use of the request and of the progress dialog.
#include "platform/iprinter_device.hpp"
#include "platform/iwindow_handle.hpp"

#include <atomic>

struct PrintRequest {
    // The device-open data of the chosen queue.
    IDeviceOpenData* deviceOpenData = nullptr;
    // The progress dialog's continue flag: 1 go on, 0 cancelled. The job's layers poll it.
    std::atomic<int>* continueFlag = nullptr;
    // Receives command 163 when the job has finished.
    IWindowHandle progressWindow;
};
