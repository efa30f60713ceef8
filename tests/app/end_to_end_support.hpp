#pragma once
// What the end-to-end tests share: child processes, an X server of each test's own, and the fixture that
// starts the real program on it with the probe preloaded (see probe/status_probe.cpp) and drives it with
// xdotool.
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace endtoend {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline bool onPath(const char* program)
{
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process, killed if the test leaves before it ended.
class Process {
  public:
    // `environment` is added to this process's own.
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const fs::path& folder, int extraFd = -1)
    {
        // Everything the child needs is made before fork: after it only async-signal-safe calls.
        std::vector<std::string> variables;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            const std::string name = entry.substr(0, entry.find('='));
            bool replaced = false;
            for (const std::string& added : environment)
                replaced = replaced || added.substr(0, added.find('=')) == name;
            if (!replaced)
                variables.push_back(entry);
        }
        variables.insert(variables.end(), environment.begin(), environment.end());
        std::vector<char*> envp;
        for (std::string& v : variables)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        std::vector<std::string> arguments(argv);
        std::vector<char*> args;
        for (std::string& a : arguments)
            args.push_back(a.data());
        args.push_back(nullptr);

        pid_ = fork();
        if (pid_ == 0) {
            if (!folder.empty() && chdir(folder.c_str()) != 0)
                _exit(127);
            for (int fd = 3; fd < 256; ++fd)
                if (fd != extraFd)
                    close(fd);
            execvpe(args[0], args.data(), envp.data());
            _exit(127);
        }
    }
    ~Process()
    {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // The exit status once the process has ended within `timeout` (looked at once at least).
    std::optional<int> waitForExit(std::chrono::milliseconds timeout)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            int status = 0;
            if (!exited_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (exited_ || std::chrono::steady_clock::now() >= end)
                return status_;
            std::this_thread::sleep_for(20ms);
        }
    }

  private:
    pid_t pid_ = -1;
    bool exited_ = false;
    std::optional<int> status_;
};

// An X server of its own for each test. It never resets: by default the server starts afresh (and compiles
// its keymap again) whenever its last client leaves, as each xdotool call or a program without a window
// manager does, and on a loaded machine a client connecting meanwhile is refused.
class XServer {
  public:
    XServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        process_ = std::make_unique<Process>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-noreset", "-screen", "0",
                                     "1024x768x24", "-nolisten", "tcp"},
            std::vector<std::string>{}, fs::path(), fds[1]);
        close(fds[1]);
        std::string number;
        pollfd pfd{fds[0], POLLIN, 0};
        while (poll(&pfd, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (number.empty())
            return;
        // Under load the server may take many seconds after naming its display before it answers (it runs
        // xkbcomp for its keymap); a client that connects before then can fail, so wait for an answer here.
        const auto end = std::chrono::steady_clock::now() + 60s;
        const std::string probe =
            "DISPLAY=:" + number + " timeout 10 xdotool getdisplaygeometry >/dev/null 2>&1";
        while (std::system(probe.c_str()) != 0) {
            if (std::chrono::steady_clock::now() >= end || process_->waitForExit(0ms))
                return;
            std::this_thread::sleep_for(100ms);
        }
        display_ = ":" + number;
    }
    const std::string& display() const { return display_; }

  private:
    std::unique_ptr<Process> process_;
    std::string display_;
};

class EndToEnd : public ::testing::Test {
  protected:
    void SetUp() override
    {
        if (!onPath("Xvfb") || !onPath("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool";
        ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
        probeFile = scratch.path() / "probe.txt";
        runtimeFolder = scratch.path() / "xdg";
        fs::create_directory(runtimeFolder);
        fs::permissions(runtimeFolder, fs::perms::owner_all);
    }

    void start(const std::vector<std::string>& options = {})
    {
        std::vector<std::string> argv{ORLM_PROGRAM};
        argv.insert(argv.end(), options.begin(), options.end());
        program = std::make_unique<Process>(
            argv,
            std::vector<std::string>{"DISPLAY=" + x.display(), "QT_QPA_PLATFORM=xcb",
                                     "LD_PRELOAD=" + std::string(ORLM_STATUS_PROBE),
                                     "ORLM_PROBE_FILE=" + probeFile.string(),
                                     "XDG_RUNTIME_DIR=" + runtimeFolder.string()},
            scratch.path());
    }

    // The lines of the agent's last snapshot.
    std::vector<std::string> snapshot() const
    {
        std::ifstream in(probeFile);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // Waits until a line of the snapshot starts with `prefix`; answers that line.
    std::optional<std::string> waitForLine(const std::string& prefix,
                                           std::chrono::seconds timeout = 20s) const
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            for (const std::string& line : snapshot())
                if (line.rfind(prefix, 0) == 0)
                    return line;
            if (std::chrono::steady_clock::now() >= end)
                return std::nullopt;
            std::this_thread::sleep_for(50ms);
        }
    }

    std::string xdotool(const std::string& arguments) const
    {
        const std::string command =
            "DISPLAY=" + x.display() + " timeout 10 xdotool " + arguments + " 2>/dev/null";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe))
                output += buffer;
            pclose(pipe);
        }
        return output;
    }

    std::vector<std::string> windowsNamed(const std::string& pattern) const
    {
        std::istringstream ids(xdotool("search --onlyvisible --name '" + pattern + "'"));
        std::vector<std::string> result;
        for (std::string id; ids >> id;)
            result.push_back(id);
        return result;
    }

    // The program's data files, from the build's run folder into the scratch folder it starts in.
    void copyDataFiles() const
    {
        for (const char* name : {"ORLM.DB", "ORLM.CTY", "ORLM.HLP"})
            fs::copy_file(fs::path(ORLM_RUN_DIR) / name, scratch.path() / name);
    }

    // The program's first start in the scratch folder with its data files: once the status line and the
    // general help are shown, the main window (empty, with the failure recorded, when that start fails).
    std::string startFirstTime()
    {
        copyDataFiles();
        start();
        EXPECT_TRUE(waitForLine("label\tAlt = 90, Az = 180  -  Local time: ")) << "no status line";
        EXPECT_TRUE(waitForLine("window\tOrlamber Help\t")) << "no general help";
        const std::vector<std::string> mains = windowsNamed("^Orlamber$");
        EXPECT_EQ(mains.size(), 1u);
        return mains.size() == 1 ? mains[0] : std::string();
    }

    // The visible windows whose name matches `pattern`, waiting up to 5 s for the first.
    std::vector<std::string> waitForWindowsNamed(const std::string& pattern) const
    {
        std::vector<std::string> windows;
        for (int i = 0; i < 100 && windows.empty(); ++i) {
            windows = windowsNamed(pattern);
            if (windows.empty())
                std::this_thread::sleep_for(50ms);
        }
        return windows;
    }

    // Gives `window` the keyboard and types `keys` (xdotool key names) into it.
    void type(const std::string& window, const std::string& keys) const
    {
        xdotool("windowfocus --sync " + window);
        xdotool("key --delay 50 " + keys);
    }

    // Geometry of the visible top-level window titled exactly `title`, as the agent saw it.
    std::optional<std::string> geometryOf(const std::string& title) const
    {
        for (const std::string& line : snapshot())
            if (line.rfind("window\t" + title + "\t", 0) == 0)
                return line.substr(line.rfind('\t') + 1);
        return std::nullopt;
    }

    testsupport::ScratchDirectory scratch;
    XServer x;
    fs::path probeFile;
    fs::path runtimeFolder;
    std::unique_ptr<Process> program;
};

} // namespace endtoend
