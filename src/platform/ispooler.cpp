/*
 * Lists the CUPS print queues, names the default one and runs the page setup dialog for a queue.
 * Page settings travel as IPrinterDriverData, in thousandths of an inch, and are converted to and
 * from Qt's QPageLayout on the way into and out of the dialog. Names from CUPS are UTF-8 and are
 * handed out in code page 850. Each query first looks for a function in the replaceable test
 * source and, if one is set, returns its answer instead.
 */
#include "platform/ispooler.hpp"

#include "platform/cp850.hpp"
#include "platform/qt/spooler_layout.hpp"
#include "platform/qt/text.hpp"
#include "platform/qt/window_core.hpp"

#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <cstring>
#include <cups/cups.h>
#include <mutex>

namespace {

std::mutex sourceMutex;
ISpooler::TestSource& testSource()
{
    // Created on first use, so it is ready even if called while other statics are being set up.
    // Callers hold sourceMutex.
    static ISpooler::TestSource source;
    return source;
}

// A copy of the part of the test source that is set, taken under the lock.
ISpooler::TestSource currentSource()
{
    // The lock ends with this copy, so the source's functions run without it and may themselves
    // call setTestSource.
    std::lock_guard lock(sourceMutex);
    return testSource();
}

IString option(const cups_dest_t& dest, const char* name)
{
    // CUPS returns null for an option the queue does not have; that becomes an empty string.
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? platform::utf8ToCp850(value) : IString();
}

int toMils(double millimetres)
{
    // Rounds to the nearest: 210 mm is 8267.7, so 8268.
    return static_cast<int>(std::lround(millimetres * 1000.0 / 25.4));
}

} // namespace

namespace platform {

IPrinterDriverData queueDefaults(const cups_dest_t& dest)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromUtf8(dest.name));
    // A queue that Qt does not know gets default-constructed settings.
    if (info.isNull())
        return {};
    // A printer starts with Qt's own paper; the queue's default paper is what its driver marks.
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageSize(info.defaultPageSize());
    // 4 and 5: landscape and reverse landscape.
    const char* orientation = cupsGetOption("orientation-requested", dest.num_options, dest.options);
    // Without the option the page is portrait.
    const bool landscape =
        orientation && (std::strcmp(orientation, "4") == 0 || std::strcmp(orientation, "5") == 0);
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Qt starts a page with margins of its own choice; the queue's are the edges its printer cannot reach.
    QPageLayout layout = printer.pageLayout();
    // Done after paper and orientation are set, since the smallest margins depend on both.
    layout.setMargins(layout.minimumMargins());
    return driverDataOf(layout);
}

QPageLayout pageLayoutOf(const IPrinterDriverData& data)
{
    // A point is 1/72 inch: 8268 by 11693 gives about 595.3 by 841.9, which the fuzzy match takes
    // for A4.
    const QSizeF points(data.paperSize.width * 72.0 / 1000.0, data.paperSize.height * 72.0 / 1000.0);
    // The paper is known by its size: a standard size keeps its standard name.
    const QPageSize size(points, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    const auto points72 = [](int mils) { return mils * 72.0 / 1000.0; };
    QPageLayout layout(size,
                       data.orientation == IPrinterDriverData::landscape ? QPageLayout::Landscape
                                                                         : QPageLayout::Portrait,
                       QMarginsF(points72(data.leftMargin), points72(data.topMargin),
                                 points72(data.rightMargin), points72(data.bottomMargin)),
                       QPageLayout::Point);
    return layout;
}

IPrinterDriverData driverDataOf(const QPageLayout& layout)
{
    IPrinterDriverData data;
    // The page size leaves the orientation out, so landscape A4 is still 8268 wide and 11693 high.
    const QPageSize size = layout.pageSize();
    data.paper = fromQString(size.key());
    // Qt rounds sizes in inches to two places; its millimetres of a metric paper are exact.
    const QSizeF millimetres = size.definitionUnits() == QPageSize::Inch ? size.definitionSize() * 25.4
                                                                         : size.size(QPageSize::Millimeter);
    // Letter, defined as 8.5 by 11 inches, passes through 215.9 by 279.4 mm and comes out as 8500
    // by 11000.
    data.paperSize = ISize(toMils(millimetres.width()), toMils(millimetres.height()));
    data.orientation = layout.orientation() == QPageLayout::Landscape ? IPrinterDriverData::landscape
                                                                      : IPrinterDriverData::portrait;
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    data.leftMargin = toMils(margins.left());
    data.bottomMargin = toMils(margins.bottom());
    data.rightMargin = toMils(margins.right());
    data.topMargin = toMils(margins.top());
    return data;
}

IString mediaOf(const IPrinterDriverData& data)
{
    // Worked out from the paper's size; the `paper` name stored in the data is not consulted.
    return fromQString(pageLayoutOf(data).pageSize().key());
}

} // namespace platform

std::vector<IPrinterQueue> ISpooler::queues()
{
    if (const TestSource source = currentSource(); source.queues)
        return source.queues();

    std::vector<IPrinterQueue> result;
    cups_dest_t* dests = nullptr;
    // The array belongs to the caller and is freed below, after its strings have been converted
    // into the result. With no destinations the count is 0 and the list is empty.
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        // The user's instances are option sets of a queue, not queues of their own.
        if (dest.instance)
            continue;
        IPrinterQueue queue;
        queue.name = platform::utf8ToCp850(dest.name);
        queue.comment = option(dest, "printer-info");
        queue.printers = option(dest, "device-uri");
        queue.driverName = option(dest, "printer-make-and-model");
        queue.driverData = platform::queueDefaults(dest);
        result.push_back(std::move(queue));
    }
    cupsFreeDests(count, dests);
    return result;
}

IString ISpooler::defaultQueue()
{
    if (const TestSource source = currentSource(); source.defaultQueue)
        return source.defaultQueue();

    IString name;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // Null for both names asks for the default destination. The result points into `dests`, so its
    // name is copied before the array is freed.
    if (const cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests))
        name = platform::utf8ToCp850(dest->name);
    cupsFreeDests(count, dests);
    return name;
}

long ISpooler::showJobProperties(IWindow* owner, IPrinterQueue& queue)
{
    if (const TestSource source = currentSource(); source.jobProperties)
        return source.jobProperties(owner, queue);

    const QPrinterInfo info = QPrinterInfo::printerInfo(platform::toQString(queue.name));
    if (info.isNull())
        return DPDM_ERROR;
    QPrinter printer(info, QPrinter::HighResolution);
    // The dialog opens with the queue's current settings, carried by the printer object.
    printer.setPageLayout(platform::pageLayoutOf(queue.driverData));
    QPageSetupDialog dialog(&printer, platform::widgetOf(owner));
    dialog.setWindowTitle(platform::toQString(queue.comment.empty() ? queue.name : queue.comment));
    // On cancel, as on the error above, `queue` is left as it was.
    if (dialog.exec() != QDialog::Accepted)
        return DPDM_CANCELLED;
    // The accepted choices are in the printer's layout; they replace the queue's driver data as a
    // whole.
    queue.driverData = platform::driverDataOf(printer.pageLayout());
    return DEV_OK;
}

void ISpooler::setTestSource(TestSource source)
{
    // Replaces all functions together. A query already under way keeps the copy it took.
    std::lock_guard lock(sourceMutex);
    testSource() = std::move(source);
}
