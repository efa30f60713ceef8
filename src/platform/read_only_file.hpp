#pragma once
// A data file opened for reading by name, refused unless it is a regular file. The open never blocks: a
// FIFO or a device in the file's place is refused at once instead of waiting for a writer.
#include "platform/istring.hpp"

#include <cstddef>
#include <string>

class ReadOnlyFile {
  public:
    enum Status {
        opened,
        cannotOpen, // missing, or not readable
        notAFile,   // a folder, FIFO, device or socket
    };

    explicit ReadOnlyFile(const IString& fileName);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    Status status() const { return status_; }
    bool isOpen() const { return status_ == opened; }
    // The length when it was opened.
    std::size_t size() const { return size_; }
    // Up to `length` bytes from where the last read ended; fewer only at the end of the file or on a
    // read error (then also `failed`).
    std::size_t read(char* buffer, std::size_t length);
    // The rest of the file.
    std::string readAll();
    bool failed() const { return failed_; }

  private:
    int fd_ = -1;
    Status status_ = cannotOpen;
    std::size_t size_ = 0;
    bool failed_ = false;
};
