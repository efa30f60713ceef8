// The real program on Xvfb as a user meets it: with a window manager (openbox, started and stopped by
// the test) and without one. Placement saved and restored, full screen, the click that activates the
// frame, the double click, and help from a dialog; under openbox also a dialog minimised or closed from
// the window manager.
#include "end_to_end_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <regex>

namespace {

using endtoend::EndToEnd;
using endtoend::Process;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

enum class Manager { none, openbox };

std::string nameOf(Manager m)
{
    return m == Manager::openbox ? "WithOpenbox" : "WithoutWindowManager";
}

// x, y (top left, downwards), width, height.
using Geometry = std::array<int, 4>;

std::optional<Geometry> parseGeometry(const std::string& text)
{
    std::istringstream in(text);
    Geometry g;
    if (!(in >> g[0] >> g[1] >> g[2] >> g[3]))
        return std::nullopt;
    return g;
}

std::string show(const std::optional<Geometry>& g)
{
    if (!g)
        return "none";
    return std::to_string((*g)[0]) + "," + std::to_string((*g)[1]) + " " + std::to_string((*g)[2]) + "x" +
           std::to_string((*g)[3]);
}

// Minutes since midnight of the local time on a status line ("... Local time: 2026/12/21 9:05 PM").
std::optional<int> localMinutes(const std::string& line)
{
    const std::string caption = "Local time: ";
    const auto at = line.find(caption);
    int hours = 0, minutes = 0;
    char half[3] = {};
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at + caption.size(), "%*s %d:%d %2s", &hours, &minutes, half) != 3)
        return std::nullopt;
    return (hours % 12 + (std::string(half) == "PM" ? 12 : 0)) * 60 + minutes;
}

// The screen is 1024 by 768 (see XServer).
bool isFullScreen(const Geometry& g)
{
    return g[0] <= 0 && g[1] < 0 && g[0] + g[2] > 1024 && g[1] + g[3] > 768;
}

class WindowManagerEndToEnd : public EndToEnd, public ::testing::WithParamInterface<Manager> {
  protected:
    void SetUp() override
    {
        EndToEnd::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!endtoend::onPath("xwininfo") || !endtoend::onPath("xprop"))
            GTEST_SKIP() << "needs xwininfo and xprop";
        copyDataFiles();
        if (GetParam() == Manager::openbox) {
            if (!endtoend::onPath("openbox"))
                GTEST_SKIP() << "needs openbox";
            const fs::path home = scratch.path() / "home";
            fs::create_directory(home);
            const auto startManager = [&] {
                manager = std::make_unique<Process>(
                    std::vector<std::string>{"openbox"},
                    std::vector<std::string>{"DISPLAY=" + x.display(), "HOME=" + home.string(),
                                             "XDG_CONFIG_HOME=" + (home / ".config").string(),
                                             "XDG_CACHE_HOME=" + (home / ".cache").string()},
                    home);
            };
            startManager();
            // A manager that gave up on a server slow to answer (a loaded machine) is started again.
            ASSERT_TRUE(poll(
                [&] {
                    if (managerRuns())
                        return true;
                    if (manager->waitForExit(0ms))
                        startManager();
                    return false;
                },
                60s))
                << "openbox did not start";
        }
    }

    void TearDown() override
    {
        // The program before its window manager; each is ended by its pid.
        program.reset();
        manager.reset();
    }

    std::string run(const std::string& command) const
    {
        std::string output;
        if (FILE* pipe =
                popen(("DISPLAY=" + x.display() + " timeout 10 " + command + " 2>/dev/null").c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe))
                output += buffer;
            pclose(pipe);
        }
        return output;
    }

    bool managerRuns() const
    {
        return run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id #") != std::string::npos;
    }

    // Polls `done` every 50 ms for up to `timeout`.
    template <class Done> static bool poll(Done done, std::chrono::milliseconds timeout = 20s)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (done())
                return true;
            if (std::chrono::steady_clock::now() >= end)
                return false;
            std::this_thread::sleep_for(50ms);
        }
    }

    // Whether `done` holds at every poll for `period` (bounded: false as soon as it does not).
    template <class Done> static bool holds(Done done, std::chrono::milliseconds period)
    {
        const auto end = std::chrono::steady_clock::now() + period;
        while (std::chrono::steady_clock::now() < end) {
            if (!done())
                return false;
            std::this_thread::sleep_for(50ms);
        }
        return done();
    }

    void writeProfile(const std::string& values) const
    {
        std::ofstream out(scratch.path() / "ORLM.INI");
        out << "[ORLM]\nSTARTUPS=5\n" << values;
    }

    std::optional<int> profileValue(const std::string& key) const
    {
        std::ifstream in(scratch.path() / "ORLM.INI");
        for (std::string line; std::getline(in, line);)
            if (line.rfind(key + "=", 0) == 0)
                return std::stoi(line.substr(key.size() + 1));
        return std::nullopt;
    }

    std::optional<Geometry> mainGeometry() const
    {
        const auto g = geometryOf("Orlamber");
        return g ? parseGeometry(*g) : std::nullopt;
    }

    std::string statusLine() const
    {
        for (const std::string& line : snapshot())
            if (line.rfind("label\tAlt = ", 0) == 0)
                return line.substr(6, line.find("  -  ") - 6);
        return {};
    }

    // The status line once it has not changed for a second.
    std::string settledStatusLine() const
    {
        std::string seen;
        poll([&] {
            seen = statusLine();
            return holds([&] { return statusLine() == seen; }, 1000ms);
        });
        return seen;
    }

    std::string activeTitle() const
    {
        for (const std::string& line : snapshot())
            if (line.rfind("active\t", 0) == 0)
                return line.substr(7);
        return "(none)";
    }

    // Starts the program and waits for its first frame; answers the main window's X id.
    std::string startAndWait()
    {
        start();
        EXPECT_TRUE(waitForLine("firstframe\t")) << "no first frame";
        std::vector<std::string> mains;
        poll([&] { return (mains = windowsNamed("^Orlamber$")).size() == 1; });
        EXPECT_EQ(mains.size(), 1u);
        return mains.empty() ? std::string() : mains[0];
    }

    // The outermost window around `window` below the root (the window manager's frame, or the window
    // itself without one), as the X server has it.
    std::optional<Geometry> outerFrame(std::string window) const
    {
        static const std::regex parent("Parent window id: (0x[0-9a-f]+)");
        static const std::regex root("Root window id: (0x[0-9a-f]+)");
        for (int depth = 0; depth < 8; ++depth) {
            const std::string tree = run("xwininfo -tree -id " + window);
            std::smatch p, r;
            if (!std::regex_search(tree, p, parent) || !std::regex_search(tree, r, root))
                return std::nullopt;
            if (p[1] == r[1])
                break;
            window = p[1];
        }
        const std::string info = run("xwininfo -id " + window);
        auto field = [&](const std::string& name) -> std::optional<int> {
            const std::regex pattern(name + ":\\s+(-?[0-9]+)");
            std::smatch m;
            if (!std::regex_search(info, m, pattern))
                return std::nullopt;
            return std::stoi(m[1]);
        };
        const auto ax = field("Absolute upper-left X"), ay = field("Absolute upper-left Y");
        const auto w = field("Width"), h = field("Height"), border = field("Border width");
        if (!ax || !ay || !w || !h || !border)
            return std::nullopt;
        // The absolute position is inside the border.
        return Geometry{*ax - *border, *ay - *border, *w + 2 * *border, *h + 2 * *border};
    }

    // The program's other visible window titled "Orlamber": its message box.
    std::string boxBeside(const std::string& main) const
    {
        std::string box;
        poll([&] {
            for (const std::string& id : windowsNamed("^Orlamber$"))
                if (id != main)
                    box = id;
            return !box.empty();
        });
        return box;
    }

    // File, Save window size/position, and OK in its box.
    void savePlacement(const std::string& main)
    {
        type(main, "alt+f w");
        ASSERT_TRUE(waitForLine("label\tWindow parameters have been saved.")) << "no confirmation";
        const std::string box = boxBeside(main);
        ASSERT_FALSE(box.empty());
        type(box, "Return");
        ASSERT_TRUE(poll([&] { return !waitForLine("label\tWindow parameters have been saved.", 0s); }));
    }

    void closeProgram(const std::string& main)
    {
        type(main, "F3");
        ASSERT_TRUE(waitForLine("label\tDo you wish to end Orlamber?"));
        const std::string box = boxBeside(main);
        ASSERT_FALSE(box.empty());
        type(box, "Return");
        const auto status = program->waitForExit(30s);
        ASSERT_TRUE(status) << "still running";
        EXPECT_EQ(*status, 0);
        program.reset();
    }

    void activate(const std::string& window) const
    {
        xdotool((manager ? "windowactivate --sync " : "windowfocus --sync ") + window);
    }

    // The first line of the topic the help window shows; empty when it is not open.
    std::string helpTopic() const
    {
        for (const std::string& line : snapshot())
            if (line.rfind("browser\t", 0) == 0)
                return line.substr(8);
        return {};
    }

    bool isDisabled(const std::string& title) const
    {
        const std::vector<std::string> lines = snapshot();
        return std::find(lines.begin(), lines.end(), "disabled\t" + title) != lines.end();
    }

    bool isOpen(const std::string& title) const { return geometryOf(title).has_value(); }

    // Opens a dialog from the main window's menu with `keys`; answers its X id once it is active.
    std::string openDialog(const std::string& main, const std::string& keys, const std::string& title)
    {
        type(main, keys);
        std::vector<std::string> dialogs;
        EXPECT_TRUE(poll([&] { return (dialogs = windowsNamed("^" + title + "$")).size() == 1; }, 10s))
            << "no dialog " << title;
        EXPECT_TRUE(poll([&] { return activeTitle() == title; }, 10s)) << activeTitle();
        return dialogs.size() == 1 ? dialogs[0] : std::string();
    }

    std::unique_ptr<Process> manager;
};

TEST_P(WindowManagerEndToEnd, TheSavedFrameComesBackExactlyAtEveryStart)
{
    // 600 by 450 at 100 from the left and 150 from the bottom: 168 from the top of a 768-high screen.
    writeProfile("WINLT=100\nWINBT=150\nWINWD=600\nWINHT=450\n");
    const Geometry saved{100, 168, 600, 450};
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const std::string main = startAndWait();
        ASSERT_FALSE(main.empty());
        std::optional<Geometry> frame;
        EXPECT_TRUE(poll([&] { return (frame = outerFrame(main)) == saved; }, 10s)) << show(frame);
        EXPECT_TRUE(poll([&] { return mainGeometry() == saved; }, 10s)) << show(mainGeometry());

        // Saved again untouched: the same four values.
        savePlacement(main);
        EXPECT_EQ(profileValue("WINLT"), 100);
        EXPECT_EQ(profileValue("WINBT"), 150);
        EXPECT_EQ(profileValue("WINWD"), 600);
        EXPECT_EQ(profileValue("WINHT"), 450);
        closeProgram(main);
    }
}

TEST_P(WindowManagerEndToEnd, TheFirstCtrlFAfterARestoredPlacementReachesFullScreen)
{
    writeProfile("WINLT=100\nWINBT=150\nWINWD=600\nWINHT=450\n");
    const std::string main = startAndWait();
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(poll(
        [&] {
            return mainGeometry() == Geometry{100, 168, 600, 450};
        },
        10s))
        << show(mainGeometry());

    type(main, "ctrl+f");
    EXPECT_TRUE(poll([&] { return mainGeometry() && isFullScreen(*mainGeometry()); }, 10s))
        << show(mainGeometry());
    // And it stays there: nothing puts the saved rectangle back.
    EXPECT_TRUE(holds([&] { return mainGeometry() && isFullScreen(*mainGeometry()); }, 1500ms))
        << show(mainGeometry());

    type(main, "ctrl+f");
    EXPECT_TRUE(poll(
        [&] {
            return mainGeometry() == Geometry{100, 168, 600, 450};
        },
        10s))
        << show(mainGeometry());
}

TEST_P(WindowManagerEndToEnd, AFrameSavedInFullScreenReopensInFullScreen)
{
    writeProfile("");
    std::string main = startAndWait();
    ASSERT_FALSE(main.empty());
    type(main, "ctrl+f");
    std::optional<Geometry> fullScreen;
    ASSERT_TRUE(poll([&] { return (fullScreen = mainGeometry()) && isFullScreen(*fullScreen); }, 10s))
        << show(fullScreen);
    // The window manager's frame once it has settled round the full-screen window.
    std::optional<Geometry> fullScreenFrame;
    ASSERT_TRUE(poll(
        [&] {
            const std::optional<Geometry> before = outerFrame(main);
            std::this_thread::sleep_for(100ms);
            fullScreenFrame = outerFrame(main);
            return fullScreenFrame && fullScreenFrame == before && isFullScreen(*fullScreenFrame);
        },
        10s))
        << show(fullScreenFrame);
    savePlacement(main);
    closeProgram(main);

    main = startAndWait();
    ASSERT_FALSE(main.empty());
    EXPECT_TRUE(poll([&] { return mainGeometry() == fullScreen; }, 10s)) << show(mainGeometry());
    EXPECT_TRUE(poll([&] { return outerFrame(main) == fullScreenFrame; }, 10s)) << show(outerFrame(main));
    // In the mode, not merely as large: Ctrl+F leaves it, for the framework's own placement.
    type(main, "ctrl+f");
    EXPECT_TRUE(poll([&] { return mainGeometry() && !isFullScreen(*mainGeometry()); }, 10s))
        << show(mainGeometry());
}

TEST_P(WindowManagerEndToEnd, TheClickThatActivatesTheFrameNeitherRecentresNorStartsABand)
{
    // The first start: the general help opens beside the main window and is active.
    const std::string main = startAndWait();
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(waitForLine("window\tOrlamber Help\t"));
    std::vector<std::string> helps;
    ASSERT_TRUE(poll([&] { return (helps = windowsNamed("^Orlamber Help$")).size() == 1; }));
    const auto frame = mainGeometry();
    const auto help = parseGeometry(geometryOf("Orlamber Help").value_or(""));
    ASSERT_TRUE(frame && help);
    // A point of the chart that the help window does not cover.
    const int x = (*frame)[0] + 60;
    const int y = (*frame)[1] + (*frame)[3] / 2;
    ASSERT_LT(x, (*help)[0]) << "the help covers the chart";

    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        activate(helps[0]);
        ASSERT_TRUE(poll([&] { return activeTitle() == "Orlamber Help"; }, 10s)) << activeTitle();
        const std::string view = statusLine();
        ASSERT_FALSE(view.empty());

        xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
        ASSERT_TRUE(poll([&] { return activeTitle() == "Orlamber"; }, 10s)) << activeTitle();
        EXPECT_TRUE(holds([&] { return statusLine() == view; }, 1000ms)) << statusLine();

        // The frame is active now: the same click recentres.
        xdotool("click 1");
        EXPECT_TRUE(poll([&] { return statusLine() != view; }, 10s)) << "the second click did nothing";
    }
}

TEST_P(WindowManagerEndToEnd, ADoubleClickTurnsTheViewToThePointUnderThePointer)
{
    writeProfile("WINLT=100\nWINBT=150\nWINWD=600\nWINHT=450\n");
    const std::string main = startAndWait();
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(poll([&] { return mainGeometry() == Geometry{100, 168, 600, 450}; }, 10s));
    activate(main);
    // From Alt 30, Az 270: west, down to the horizon, up 30 degrees.
    type(main, "w ctrl+h");
    for (int i = 0; i < 30; ++i)
        xdotool("key Up");
    ASSERT_TRUE(poll([&] { return statusLine() == "Alt = 30, Az = 270"; }, 10s)) << statusLine();
    const std::string at = std::to_string(100 + 200) + " " + std::to_string(168 + 150);

    // A single click there: the direction of that point.
    xdotool("mousemove " + at + " click 1");
    ASSERT_TRUE(poll([&] { return statusLine() != "Alt = 30, Az = 270"; }, 10s));
    const std::string single = settledStatusLine();

    // Back, and a double click on the same spot: the same direction, not twice as far.
    type(main, "p");
    ASSERT_TRUE(poll([&] { return statusLine() == "Alt = 30, Az = 270"; }, 10s)) << statusLine();
    xdotool("mousemove " + at + " click --repeat 2 --delay 120 1");
    EXPECT_TRUE(poll([&] { return statusLine() != "Alt = 30, Az = 270"; }, 10s));
    EXPECT_EQ(settledStatusLine(), single);
}

TEST_P(WindowManagerEndToEnd, UncoveringTheChartDrawsItAgain)
{
    // The first start: the general help opens over a part of the chart.
    const std::string main = startAndWait();
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(waitForLine("window\tOrlamber Help\t"));
    std::vector<std::string> helps;
    ASSERT_TRUE(poll([&] { return (helps = windowsNamed("^Orlamber Help$")).size() == 1; }));
    auto paints = [&]() -> long {
        const auto line = waitForLine("chartpaints\t", 0s);
        return line ? std::stol(line->substr(12)) : -1;
    };
    long before = -1;
    ASSERT_TRUE(poll([&] {
        before = paints();
        return before >= 0 && holds([&] { return paints() == before; }, 1000ms);
    }));

    // Moved off the main window without a change of the active window: only the uncovering is left.
    xdotool("windowmove --sync " + helps[0] + " 720 300");
    EXPECT_TRUE(poll([&] { return paints() > before; }, 10s)) << "the uncovered chart was not drawn";
}

TEST_P(WindowManagerEndToEnd, HelpFromADialogFollowsLinksAndGoesAwayWhileTheDialogStaysModal)
{
    // The first start: the general help is open beside the main window before the dialog.
    const std::string main = startAndWait();
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(poll([&] { return helpTopic() == "Orlamber"; })) << helpTopic();
    activate(main);
    const std::string title = "Orlamber - Set star parameters";
    const std::string dialog = openDialog(main, "alt+s s", title);
    ASSERT_FALSE(dialog.empty());

    type(dialog, "F1");
    ASSERT_TRUE(poll([&] { return helpTopic() == "Stars dialog"; }, 10s)) << helpTopic();
    EXPECT_FALSE(isDisabled("Orlamber Help"));
    EXPECT_TRUE(isDisabled("Orlamber"));
    const std::vector<std::string> helps = windowsNamed("^Orlamber Help$");
    ASSERT_EQ(helps.size(), 1u);
    // The topic's one link, by the keyboard; Back; the link again.
    type(helps[0], "Tab Return");
    EXPECT_TRUE(poll([&] { return helpTopic() == "Save preferences"; }, 10s)) << helpTopic();
    type(helps[0], "BackSpace");
    EXPECT_TRUE(poll([&] { return helpTopic() == "Stars dialog"; }, 10s)) << helpTopic();
    type(helps[0], "Escape");
    EXPECT_TRUE(poll([&] { return !isOpen("Orlamber Help"); }, 10s)) << "Esc left the help open";

    // The dialog still runs: the chart takes no key, the dialog takes Esc.
    EXPECT_TRUE(isOpen(title));
    const std::string view = statusLine();
    type(main, "Down");
    EXPECT_TRUE(holds([&] { return statusLine() == view; }, 700ms)) << statusLine();
    type(dialog, "Escape");
    EXPECT_TRUE(poll([&] { return !isOpen(title); }, 10s)) << "the dialog is still open";
    EXPECT_TRUE(poll([&] { return !isDisabled("Orlamber"); }, 10s));

    // Afterwards help from the main window as before.
    activate(main);
    type(main, "F1");
    EXPECT_TRUE(poll([&] { return helpTopic() == "Orlamber"; }, 10s)) << helpTopic();
    type(helps[0], "Escape");
    EXPECT_TRUE(poll([&] { return !isOpen("Orlamber Help"); }, 10s));
    type(main, "Down");
    EXPECT_TRUE(poll([&] { return statusLine() != view; }, 10s)) << "the chart takes no key";
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, WindowManagerEndToEnd, ::testing::Values(Manager::none, Manager::openbox),
                         [](const ::testing::TestParamInfo<Manager>& info) { return nameOf(info.param); });

// What only a window manager does to a dialog: minimise it, close it.
class DialogUnderAWindowManager : public WindowManagerEndToEnd {
  protected:
    // The window states (WM_STATE) of `window` from now on, as xprop reports them: "Normal", "Iconic".
    class StateWatch {
      public:
        StateWatch(const fs::path& file, const std::string& display, const std::string& window)
            : file_(file),
              spy_({"sh", "-c", "exec xprop -spy -id " + window + " WM_STATE >'" + file_.string() + "'"},
                   {"DISPLAY=" + display}, fs::path())
        {
        }
        std::vector<std::string> states() const
        {
            std::ifstream in(file_);
            std::vector<std::string> seen;
            for (std::string line; std::getline(in, line);)
                if (const auto at = line.find("window state: "); at != std::string::npos)
                    seen.push_back(line.substr(at + 14));
            return seen;
        }

      private:
        fs::path file_;
        Process spy_;
    };

    bool isMapped(const std::string& window) const
    {
        const std::vector<std::string> visible = windowsNamed(".*");
        return std::find(visible.begin(), visible.end(), window) != visible.end();
    }

    static constexpr const char* locationTitle = "Orlamber - Set location";

    // The first start, then Set > Location... from the keyboard: the dialog's window, once its controls are
    // filled (empty when something failed, which is recorded).
    std::string openLocationDialog()
    {
        writeProfile("");
        const std::string main = startAndWait();
        EXPECT_FALSE(main.empty());
        if (main.empty())
            return {};
        activate(main);
        const std::string dialog = openDialog(main, "alt+s l", locationTitle);
        const bool filled = !dialog.empty() && waitForLine("label\tLat:");
        EXPECT_TRUE(filled) << "no Location dialog";
        return filled ? dialog : std::string();
    }
};

TEST_P(DialogUnderAWindowManager, AMinimisedDialogComesBackAtOnceStillModal)
{
    const std::string title = locationTitle;
    const std::string dialog = openLocationDialog();
    ASSERT_FALSE(dialog.empty());

    StateWatch watch(scratch.path() / "states.txt", x.display(), dialog);
    ASSERT_TRUE(poll([&] { return watch.states() == std::vector<std::string>{"Normal"}; }, 10s));
    xdotool("windowminimize " + dialog);
    // Minimised, and back: two changes of the state (under load xprop may read both as the last one).
    std::vector<std::string> states;
    EXPECT_TRUE(poll(
        [&] {
            states = watch.states();
            return states.size() >= 3 && states.back() == "Normal";
        },
        10s))
        << "the dialog did not come back: " << ::testing::PrintToString(states);
    EXPECT_TRUE(holds([&] { return isMapped(dialog) && isOpen(title); }, 700ms)) << "the dialog is gone";
    // Still modal: the main window takes no input, the dialog takes its keys.
    EXPECT_TRUE(isDisabled("Orlamber"));
    EXPECT_TRUE(poll([&] { return activeTitle() == title; }, 10s)) << activeTitle();
    type(dialog, "Escape");
    EXPECT_TRUE(poll([&] { return !isOpen(title); }, 10s)) << "Esc did not reach the dialog";
    EXPECT_TRUE(poll([&] { return !isDisabled("Orlamber"); }, 10s));
}

TEST_P(DialogUnderAWindowManager, AltF4OnADialogIsCancelAndStoresNothing)
{
    const std::string title = locationTitle;
    const std::string dialog = openLocationDialog();
    ASSERT_FALSE(dialog.empty());
    const std::optional<int> before = localMinutes(waitForLine("label\tAlt = ").value_or(""));
    ASSERT_TRUE(before);

    // The next city lies in time zone -3, four hours from the default site's -7: OK would move the clock.
    type(dialog, "Down alt+F4");
    EXPECT_TRUE(poll([&] { return !isOpen(title); }, 10s)) << "the window manager did not close the dialog";
    EXPECT_TRUE(poll([&] { return !isDisabled("Orlamber"); }, 10s));
    std::this_thread::sleep_for(500ms);
    const std::optional<int> after = localMinutes(waitForLine("label\tAlt = ").value_or(""));
    ASSERT_TRUE(after);
    // A minute may pass meanwhile.
    EXPECT_LE(((*after - *before) % 1440 + 1440) % 1440, 2) << *before << " then " << *after;
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, DialogUnderAWindowManager, ::testing::Values(Manager::openbox),
                         [](const ::testing::TestParamInfo<Manager>& info) { return nameOf(info.param); });

} // namespace
