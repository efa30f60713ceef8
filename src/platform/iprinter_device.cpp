/*
 * Renders a print job into an in-memory PDF and submits it to a CUPS queue in one go at the end.
 * Opening a device checks the queue, settles the page set-up and builds a PDF writer over a
 * buffer; the presentation space paints on that writer. A state field moves one way, from open to
 * started to ended, so a device carries at most one document. Ending it closes the painter and
 * buffer, then creates the job and streams the bytes, while aborting just empties the buffer.
 */
#include "platform/iprinter_device.hpp"

#include "platform/cp850.hpp"
#include "platform/qt/printer_presentation_space.hpp"
#include "platform/qt/spooler_layout.hpp"

#include <QBuffer>
#include <QPdfWriter>
#include <cstring>
#include <cups/cups.h>

struct IPrinterDevice::Impl {
    enum class State { open, started, ended };

    IString queue;
    IString comment;
    IPrinterDriverData driverData;
    QBuffer document;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<platform::PrinterPresentationSpace> space;
    State state = State::open;
    IString title;

    void discard()
    {
        if (space)
            space->end();
        // QBuffer ignores setData while it is open, so the close has to come first.
        document.close();
        document.setData(QByteArray());
    }
    int send(const std::function<bool()>& handOver);
};

IPrinterDevice::IPrinterDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

IPrinterDevice::~IPrinterDevice()
{
    if (impl_->state == Impl::State::started)
        abortDocument();
    // The space paints on the writer: it goes first.
    impl_->space.reset();
    impl_->writer.reset();
}

std::unique_ptr<IPrinterDevice> IPrinterDevice::open(const IDeviceOpenData& data)
{
    if (data.logicalAddress.empty())
        return nullptr;
    const std::string name = platform::cp850ToUtf8(data.logicalAddress);
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
    if (!dest)
        return nullptr;
    // A queue that does not report this option counts as accepting; only an explicit "false" turns
    // it away.
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting && std::strcmp(accepting, "false") == 0) {
        cupsFreeDests(1, dest);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->queue = data.logicalAddress;
    impl->comment = data.comment;
    // Copied, so the caller's driver data need not outlive this call; the queue's defaults are
    // read from dest and so must be taken before it is freed.
    impl->driverData = data.driverData ? *data.driverData : platform::queueDefaults(*dest);
    cupsFreeDests(1, dest);

    if (!impl->document.open(QIODevice::WriteOnly))
        return nullptr;
    impl->writer = std::make_unique<QPdfWriter>(&impl->document);
    impl->writer->setResolution(static_cast<int>(platform::PrinterPresentationSpace::dotsPerInch));
    impl->writer->setPageLayout(platform::pageLayoutOf(impl->driverData));
    if (!impl->comment.empty())
        impl->writer->setCreator(QString::fromStdString(platform::cp850ToUtf8(impl->comment)));
    return std::unique_ptr<IPrinterDevice>(new IPrinterDevice(std::move(impl)));
}

IPresentationSpace* IPrinterDevice::createPresentationSpace()
{
    if (!impl_->space)
        impl_->space = std::make_unique<platform::PrinterPresentationSpace>(impl_->writer.get());
    return impl_->space.get();
}

bool IPrinterDevice::startDocument(const IString& name)
{
    if (impl_->state != Impl::State::open)
        return false;
    impl_->title = name;
    // The title goes into the document's header, which the painter writes when it begins.
    impl_->writer->setTitle(QString::fromStdString(platform::cp850ToUtf8(name)));
    // Covers a caller that has not yet asked for the space; an existing one is reused.
    createPresentationSpace();
    if (!impl_->space->begin())
        return false;
    // Reached only when painting has begun: after a failed begin the state stays open and the call
    // may be repeated.
    impl_->state = Impl::State::started;
    return true;
}

int IPrinterDevice::Impl::send(const std::function<bool()>& handOver)
{
    space->end();
    document.close();
    const QByteArray bytes = document.data();
    // The copy above shares the data and keeps it alive while the buffer lets go of it.
    document.setData(QByteArray());
    // With no bytes, handOver is not asked at all.
    if (bytes.isEmpty() || (handOver && !handOver()))
        return 0;

    const std::string queueName = platform::cp850ToUtf8(queue);
    const std::string jobTitle = platform::cp850ToUtf8(title);
    const std::string media = platform::cp850ToUtf8(platform::mediaOf(driverData));
    cups_option_t* options = nullptr;
    int optionCount = 0;
    if (!media.empty())
        optionCount = cupsAddOption("media", media.c_str(), optionCount, &options);

    int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queueName.c_str(), jobTitle.c_str(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job <= 0)
        return 0;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queueName.c_str(), job, jobTitle.c_str(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE) {
        // The job already exists in the queue by now, so each failure from here on cancels it
        // rather than leave it without a complete document.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queueName.c_str(), job, 0);
        return 0;
    }
    bool written = true;
    constexpr qsizetype chunk = 64 * 1024;
    // Sends 64 KiB pieces and stops at the first failed write: 150000 bytes go as 65536, 65536 and
    // 18928.
    for (qsizetype offset = 0; written && offset < bytes.size(); offset += chunk) {
        const auto length = static_cast<size_t>(std::min(chunk, bytes.size() - offset));
        written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData() + offset, length) ==
                  HTTP_STATUS_CONTINUE;
    }
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, queueName.c_str());
    // The IPP success codes run up to this one, so a job accepted with ignored or conflicting
    // attributes still counts as taken.
    if (!written || finished > IPP_STATUS_OK_CONFLICTING) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, queueName.c_str(), job, 0);
        return 0;
    }
    return job;
}

int IPrinterDevice::endDocument(const std::function<bool()>& handOver)
{
    if (impl_->state != Impl::State::started)
        return 0;
    // Set before sending, so a refused, failed or throwing hand-over still leaves the document
    // ended and it cannot be sent twice.
    impl_->state = Impl::State::ended;
    return impl_->send(handOver);
}

void IPrinterDevice::abortDocument()
{
    if (impl_->state != Impl::State::started)
        return;
    impl_->state = Impl::State::ended;
    impl_->discard();
}

const IString& IPrinterDevice::queueName() const
{
    return impl_->queue;
}
