#pragma once
// Private to the platform layer: a queue's driver data as Qt's page layout and back.
#include "platform/ispooler.hpp"

#include <QPageLayout>

namespace platform {

QPageLayout pageLayoutOf(const IPrinterDriverData& data);
IPrinterDriverData driverDataOf(const QPageLayout& layout);
// The spooler's name of the paper of `data`, for the job.
IString mediaOf(const IPrinterDriverData& data);

} // namespace platform
