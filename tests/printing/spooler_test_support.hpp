#pragma once
// What the printing tests share: the private spooler that scripts/test_printing starts (its cups-pdf queue
// "PDF" writes into ORLM_SPOOLER_OUT), the jobs it holds, the PDFs it writes, and poppler's tools to read
// them back.
#include "platform/ispooler.hpp"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cups/cups.h>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

namespace spoolertest {

namespace fs = std::filesystem;

// The test queue: a cups-pdf queue, the system default of the private spooler. Its driver's default paper
// is A4; the queue "Letter" has Letter instead, and "Draft" prints landscape by default.
inline const char* const queueName = "PDF";

// The folder cups-pdf writes into; empty without the test spooler.
inline fs::path outputFolder()
{
    const char* out = std::getenv("ORLM_SPOOLER_OUT");
    return out ? fs::path(out) : fs::path();
}

// Skips the test unless it runs under scripts/test_printing.
#define ORLM_REQUIRE_SPOOLER()                                                                               \
    do {                                                                                                     \
        if (spoolertest::outputFolder().empty() || !std::getenv("CUPS_SERVER"))                              \
            GTEST_SKIP() << "needs the test spooler: run scripts/test_printing";                             \
    } while (0)

inline std::set<fs::path> pdfFiles()
{
    std::set<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(outputFolder(), error))
        if (entry.path().extension() == ".pdf")
            files.insert(entry.path());
    return files;
}

// Every job the spooler has had for the queue, finished ones included.
inline int jobCount()
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queueName, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    return count;
}

// Runs a tool; its standard output, or an empty text when it failed.
inline QByteArray runTool(const QString& program, const QStringList& arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// A PDF that was not there before, once cups-pdf has finished writing it (poppler reads it whole); empty
// when none came within `timeoutMs`.
inline fs::path waitForNewPdf(const std::set<fs::path>& before, int timeoutMs = 120000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const fs::path& file : pdfFiles()) {
            if (before.count(file))
                continue;
            if (!runTool("pdfinfo", {QString::fromStdString(file.string())}).isEmpty())
                return file;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return {};
}

// The first page as an image at `dpi`.
inline QImage pageImage(const fs::path& pdf, int dpi, const fs::path& png)
{
    fs::path stem = png;
    stem.replace_extension();
    runTool("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile",
                         QString::fromStdString(pdf.string()), QString::fromStdString(stem.string())});
    return QImage(QString::fromStdString(png.string()));
}

// The first page's size in points, as poppler reads it; empty when it cannot.
inline QSizeF pagePoints(const fs::path& pdf)
{
    const QString info = QString::fromUtf8(runTool("pdfinfo", {QString::fromStdString(pdf.string())}));
    const QRegularExpressionMatch match =
        QRegularExpression(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)").match(info);
    if (!match.hasMatch())
        return {};
    return QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
}

inline QString pageText(const fs::path& pdf)
{
    return QString::fromUtf8(runTool("pdftotext", {"-layout", QString::fromStdString(pdf.string()), "-"}));
}

// A queue of the test spooler (the test queue unless named) as the spooler lists it.
inline IPrinterQueue testQueue(const char* name = queueName)
{
    for (const IPrinterQueue& queue : ISpooler::queues())
        if (queue.name == name)
            return queue;
    return {};
}

} // namespace spoolertest
