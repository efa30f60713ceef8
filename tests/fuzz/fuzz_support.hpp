#pragma once
// What the fuzz targets share: the input as a file that the readers open by name, the application
// object the message boxes and fonts need, and a check that stops the run with a message.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzsupport {

// The bytes as a regular file in memory, named by a path the readers can open.
class MemoryFile {
  public:
    MemoryFile(const std::uint8_t* data, std::size_t size);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    const std::string& path() const { return path_; }

  private:
    int fd_ = -1;
    std::string path_;
};

// An application object on the offscreen platform; once per process.
void startApplication();

// Makes the current directory a fresh private folder (once per process).
void enterScratchFolder();

// A failed check: prints `what` and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(const std::string& what);

inline void check(bool condition, const std::string& what)
{
    if (!condition)
        fail(what);
}

} // namespace fuzzsupport
