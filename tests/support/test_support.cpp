/*
 * Gives tests a private working folder, a FIFO that cannot block a reader for good, and bounded
 * runs of the Qt event loop. ScratchDirectory changes the current directory of the whole process,
 * so nested ones must end in reverse order.
 */
#include "test_support.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

ScratchDirectory::ScratchDirectory()
{
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() / ("orlm-test-" + std::to_string(rd()));
        // Returns false when the folder already exists, so a name in use leads to another try
        // instead of sharing a folder.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            break;
        }
    }
    if (path_.empty())
        throw std::runtime_error("no scratch directory");
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory()
{
    std::error_code ec;
    // Leaves the folder before deleting it. The error_code forms keep a failure from throwing out
    // of the destructor.
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

void ScratchDirectory::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The path is made absolute, so a later change of directory affects neither the watchdog nor the
// unlink.
Fifo::Fifo(const std::string& name, int patienceMs) : path_((std::filesystem::current_path() / name).string())
{
    if (::mkfifo(path_.c_str(), 0600) != 0)
        throw std::runtime_error("cannot make the FIFO " + path_);
    watchdog_ = std::thread([this, patienceMs] {
        // Waits in steps of 10 ms, so that the destructor is not held up for the whole patience.
        for (int waited = 0; waited < patienceMs && !done_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done_)
            return;
        // Succeeds only while a reader has it open, that is while one is stuck in its open or read.
        while (!done_) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                released_ = true;
                ::close(fd);
            }
            // Goes on after a release, so a reader that opens the FIFO again is let go too.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

Fifo::~Fifo()
{
    // Must come before join(), as the watchdog ends only when it sees this flag.
    done_ = true;
    watchdog_.join();
    ::unlink(path_.c_str());
}

bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Asks once more, so a condition met during the last pass still counts after the time is up.
    return done();
}

void pumpFor(int ms, const std::function<void()>& eachRound)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (eachRound)
            eachRound();
    }
}

} // namespace testsupport
