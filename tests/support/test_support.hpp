#pragma once
// Helpers shared by the test programs.
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace testsupport {

// A fresh empty folder under the system temporary folder, removed by the destructor.
// While it lives, the current directory is that folder (the program opens its files by bare name).
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes bytes to a file in the folder.
    void write(const std::string& name, const std::string& bytes) const;

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// A FIFO named `name` in the current folder, for readers that must not wait on one. A reader that is
// stuck opening it anyway is let go after `patienceMs` (a writer opens and closes it), and `releasedReader`
// tells that it happened.
class Fifo {
  public:
    explicit Fifo(const std::string& name, int patienceMs = 3000);
    ~Fifo();
    Fifo(const Fifo&) = delete;
    Fifo& operator=(const Fifo&) = delete;

    bool releasedReader() const { return released_; }

  private:
    std::string path_;
    std::atomic<bool> done_{false};
    std::atomic<bool> released_{false};
    std::thread watchdog_;
};

// Runs the event loop until `done` holds or `timeoutMs` have passed; answers `done()`.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 10000);
// Runs the event loop for `ms`, calling `eachRound` after every pass.
void pumpFor(int ms, const std::function<void()>& eachRound = {});

} // namespace testsupport
