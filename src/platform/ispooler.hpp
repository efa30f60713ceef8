#pragma once
// The spooler: the system's printer queues (CUPS), their page set-up, and the job-properties dialog.
//
// A queue's driver data is its page set-up: the paper, the orientation and the margins the printer cannot
// print on. The queues are listed in the spooler's own order. A test can put queues of its own in the
// spooler's place.
#include "platform/igeometry.hpp"
#include "platform/istring.hpp"

#include <functional>
#include <vector>

class IWindow;

// A queue's page set-up. Lengths are in 0.001 inch.
struct IPrinterDriverData {
    enum Orientation { portrait, landscape };

    // The spooler's name of the paper ("A4", "Letter"); empty for the queue's default paper.
    IString paper;
    // The paper in portrait orientation.
    ISize paperSize{8268, 11693};
    Orientation orientation = portrait;
    // Unprintable edges of the page as it is printed (after the orientation).
    int leftMargin = 0;
    int bottomMargin = 0;
    int rightMargin = 0;
    int topMargin = 0;

    bool operator==(const IPrinterDriverData&) const = default;
};

// One queue of the spooler.
struct IPrinterQueue {
    IString name;
    // The queue's description; may be empty.
    IString comment;
    // The device the queue prints on (its device URI).
    IString printers;
    // The printer driver: the printer's make and model.
    IString driverName;
    IPrinterDriverData driverData;
};

class ISpooler {
  public:
    // Results of showJobProperties.
    enum JobPropertiesResult : long {
        DPDM_ERROR = -1,    // no dialog: the queue or its driver is not known
        DPDM_CANCELLED = 0, // the user left the dialog without a change
        DEV_OK = 1,         // the driver data holds the user's choice
    };

    // The queues, in the spooler's order; empty when there are none or the spooler cannot be reached.
    static std::vector<IPrinterQueue> queues();
    // The name of the system's default queue, whole, as queues() gives it; empty when there is none.
    static IString defaultQueue();
    // The queue's page set-up dialog, modal over `owner`, editing `queue.driverData` in place.
    // User-interface thread only.
    static long showJobProperties(IWindow* owner, IPrinterQueue& queue);

    // What a test puts in the spooler's place; empty functions keep the real spooler's.
    struct TestSource {
        std::function<std::vector<IPrinterQueue>()> queues;
        std::function<IString()> defaultQueue;
        std::function<long(IWindow* owner, IPrinterQueue& queue)> jobProperties;
    };
    // An empty source (all three functions empty) restores the real spooler.
    static void setTestSource(TestSource source);
};
