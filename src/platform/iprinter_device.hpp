#pragma once
// A printer device for one queue of the spooler (OD_QUEUED), its presentation space in 0.001 inch
// (PU_HIENGLISH, origin at the bottom left of the printable page) and its document.
//
// The document is drawn into a PDF of our own and reaches the queue only when it ends; an aborted document
// never reaches the spooler, so nothing of it is printed. A device is used by one thread at a time, which
// may be any thread.
#include "platform/ipresentation_space.hpp"
#include "platform/ispooler.hpp"
#include "platform/istring.hpp"

#include <functional>
#include <memory>

// What opening a queued device takes: the nine fields of the old device-open data. Only the queue's name
// (the logical address), its driver data and the comment are used here; the rest is carried for the caller.
struct IDeviceOpenData {
    IString logicalAddress; // the queue's name
    IString driverName;
    // The page set-up of the job; none: the queue's own.
    const IPrinterDriverData* driverData = nullptr;
    IString dataType; // "PM_Q_STD"
    IString comment;
    IString queueProcessorName;
    IString queueProcessorParameters;
    IString spoolerParameters;
    IString networkParameters;
};

class IPrinterDevice {
  public:
    // The device of the queue that `data` names; null when the queue cannot be opened (it does not exist,
    // it takes no jobs, or the spooler cannot be reached).
    static std::unique_ptr<IPrinterDevice> open(const IDeviceOpenData& data);

    IPrinterDevice(const IPrinterDevice&) = delete;
    IPrinterDevice& operator=(const IPrinterDevice&) = delete;
    // A document still open is aborted.
    ~IPrinterDevice();

    // The device's presentation space (the device's own page size), made at the first call; it lives as
    // long as the device. Drawing reaches the page once the document has started.
    IPresentationSpace* createPresentationSpace();

    // Starts the document (DEVESC_STARTDOC) with `name` as the job's title; false when it cannot start or
    // one has already started.
    bool startDocument(const IString& name);
    // Ends the document and hands it to the queue (DEVESC_ENDDOC): the spooler's job id, or 0 when the
    // queue did not take it (or no document was started). `handOver`, when given, is asked once the
    // document is complete, at the last moment before it goes to the queue: false aborts the document, so
    // that nothing of it reaches the queue.
    int endDocument(const std::function<bool()>& handOver = {});
    // Discards the document (DEVESC_ABORTDOC): nothing reaches the queue.
    void abortDocument();

    const IString& queueName() const;

  private:
    struct Impl;
    explicit IPrinterDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
