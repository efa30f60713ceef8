/*
 * Gives the fuzz targets their surroundings: the input as a file with a path, a Qt application
 * that needs no display, and a temporary working folder. A MemoryFile's path is good only while
 * the object lives, since its destructor closes the descriptor behind it. The two setup functions
 * do nothing on a repeated call. Failures end in fail(), which aborts so that the fuzzer records
 * the input.
 */
#include "fuzz_support.hpp"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/mman.h>
#include <unistd.h>

namespace fuzzsupport {

MemoryFile::MemoryFile(const std::uint8_t* data, std::size_t size)
{
    fd_ = ::memfd_create("fuzz-input", MFD_CLOEXEC);
    if (fd_ < 0)
        fail("memfd_create");
    // write may take fewer bytes than asked, so the loop continues from where it stopped.
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n <= 0)
            fail("write to the memory file");
        done += static_cast<std::size_t>(n);
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile()
{
    ::close(fd_);
}

void startApplication()
{
    if (QCoreApplication::instance())
        return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::string runtime =
            std::filesystem::temp_directory_path() / ("orlm-fuzz-xdg-" + std::to_string(::getpid()));
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    // QApplication keeps referring to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

void enterScratchFolder()
{
    static bool entered = false;
    if (entered)
        return;
    std::string pattern = (std::filesystem::temp_directory_path() / "orlm-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        fail("mkdtemp");
    std::filesystem::current_path(pattern);
    entered = true;
}

void fail(const std::string& what)
{
    std::fprintf(stderr, "check failed: %s\n", what.c_str());
    std::abort();
}

} // namespace fuzzsupport
