#pragma once
// Private to the platform layer: a queue's driver data as Qt's page layout and back.
#include "platform/ispooler.hpp"

#include <QPageLayout>
#include <cups/cups.h>

namespace platform {

// The page set-up a queue starts with: its default paper and orientation, and the margins its printer cannot
// print on; the default set-up when Qt does not know the queue.
IPrinterDriverData queueDefaults(const cups_dest_t& dest);

QPageLayout pageLayoutOf(const IPrinterDriverData& data);
IPrinterDriverData driverDataOf(const QPageLayout& layout);
// The spooler's name of the paper of `data`, for the job.
IString mediaOf(const IPrinterDriverData& data);

} // namespace platform
