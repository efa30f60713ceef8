#include "platform/read_only_file.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ReadOnlyFile::ReadOnlyFile(const IString& fileName)
{
    // A device is not even opened; and the open does not block, in case a FIFO took the file's place
    // after the look (a regular file reads the same without blocking).
    struct stat st {};
    if (::stat(fileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        status_ = notAFile;
        return;
    }
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0)
        return;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        status_ = notAFile;
        return;
    }
    status_ = opened;
    size_ = static_cast<std::size_t>(st.st_size);
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::size_t ReadOnlyFile::read(char* buffer, std::size_t length)
{
    std::size_t done = 0;
    while (fd_ >= 0 && done < length) {
        const ssize_t n = ::read(fd_, buffer + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed_ = true;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::string ReadOnlyFile::readAll()
{
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const std::size_t n = read(chunk, sizeof chunk);
        bytes.append(chunk, n);
        if (n < sizeof chunk)
            return bytes;
    }
}
