// The real program on a real X server (Xvfb started here), driven with xdotool. A test agent preloaded
// into the program writes what it shows (window titles and geometry, label texts) into a file that
// these tests read.
#include "end_to_end_support.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using endtoend::EndToEnd;

TEST_F(EndToEnd, WithoutTheStarDatabaseTheProgramEndsWithCode1AfterItsBox)
{
    start();
    const auto box = waitForLine("label\tCannot open star database file \"ORLM.DB\".  Program terminating.");
    ASSERT_TRUE(box) << "no box";
    std::vector<std::string> boxes;
    for (int i = 0; i < 100 && boxes.empty(); ++i) {
        boxes = windowsNamed("^Orlamber$");
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(boxes.size(), 1u);
    // Nothing but the box: no main window, no status line.
    for (const std::string& line : snapshot())
        EXPECT_EQ(line.find("Alt = "), std::string::npos) << line;

    type(boxes[0], "Return");
    const auto status = program->waitForExit(20s);
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(*status, 1);
}

TEST_F(EndToEnd, WithoutTheHelpFileTheProgramSaysSoAndRunsWithoutHelp)
{
    for (const char* name : {"ORLM.DB", "ORLM.CTY"})
        fs::copy_file(fs::path(ORLM_RUN_DIR) / name, scratch.path() / name);
    start();
    ASSERT_TRUE(waitForLine("label\tCannot open help file \"ORLM.HLP\".  Help disabled.")) << "no box";
    std::vector<std::string> boxes;
    for (int i = 0; i < 100 && boxes.empty(); ++i) {
        boxes = windowsNamed("^Orlamber Help$");
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(boxes.size(), 1u);
    // The box comes before the main window.
    EXPECT_FALSE(geometryOf("Orlamber"));
    type(boxes[0], "Return");

    ASSERT_TRUE(waitForLine("label\tAlt = 90, Az = 180  -  Local time: "));
    // A first start, but there is no general help to open.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(geometryOf("Orlamber Help"));
    std::vector<std::string> mains = windowsNamed("^Orlamber$");
    ASSERT_EQ(mains.size(), 1u);
    type(mains[0], "Down");
    EXPECT_TRUE(waitForLine("label\tAlt = 89, Az = 180  -  Local time: "));
}

TEST_F(EndToEnd, TheRealProgramAnswersItsKeys)
{
    copyDataFiles();
    start();

    ASSERT_TRUE(waitForLine("label\tAlt = 90, Az = 180  -  Local time: ")) << "no status line";
    // The first start opens the general help beside the main window.
    EXPECT_TRUE(waitForLine("window\tOrlamber Help\t"));
    std::vector<std::string> mains = windowsNamed("^Orlamber$");
    ASSERT_EQ(mains.size(), 1u);
    const std::string main = mains[0];

    type(main, "z Right");
    EXPECT_TRUE(waitForLine("label\tAlt = 90, Az = 181  -  Local time: "));
    type(main, "n Down");
    EXPECT_TRUE(waitForLine("label\tAlt = 89, Az = 0  -  Local time: "));

    const auto normal = geometryOf("Orlamber");
    ASSERT_TRUE(normal);
    type(main, "ctrl+f");
    // Full screen: the chart alone fills the screen, so the frame is larger than it.
    bool larger = false;
    for (int i = 0; i < 100 && !larger; ++i) {
        if (const auto g = geometryOf("Orlamber")) {
            std::istringstream in(*g);
            int gx, gy, w, h;
            in >> gx >> gy >> w >> h;
            larger = w > 1024 && h > 768 && gx <= 0 && gy < 0;
        }
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(larger) << geometryOf("Orlamber").value_or("none");
    type(main, "ctrl+f");
    bool back = false;
    for (int i = 0; i < 100 && !back; ++i) {
        back = geometryOf("Orlamber") == normal;
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(back);

    // Still answering: one more key.
    type(main, "Up");
    EXPECT_TRUE(waitForLine("label\tAlt = 90, Az = 0  -  Local time: "));

    // The right button opens the pop-up menu; the click that closes it does not recentre the view, the
    // next click does.
    xdotool("mousemove --sync 200 200 click 3");
    ASSERT_TRUE(waitForLine("window\t\t200 200 ")) << "no pop-up menu at the pointer";
    xdotool("mousemove --sync 80 120 click 1");
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(waitForLine("window\t\t200 200 ", 0s)) << "the pop-up menu is still open";
    EXPECT_TRUE(waitForLine("label\tAlt = 90, Az = 0  -  Local time: ", 0s));
    xdotool("click 1");
    for (int i = 0; i < 100 && waitForLine("label\tAlt = 90, Az = 0  -  Local time: ", 0s); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(waitForLine("label\tAlt = 90, Az = 0  -  Local time: ", 0s)) << "the click did not recentre";

    // Close, and OK.
    type(main, "F3");
    ASSERT_TRUE(waitForLine("label\tDo you wish to end Orlamber?"));
    std::string question;
    for (int i = 0; i < 100 && question.empty(); ++i) {
        for (const std::string& id : windowsNamed("^Orlamber$"))
            if (id != main)
                question = id;
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_FALSE(question.empty());
    type(question, "Return");
    const auto status = program->waitForExit(30s);
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(*status, 0);

    std::ifstream profile(scratch.path() / "ORLM.INI");
    std::stringstream text;
    text << profile.rdbuf();
    EXPECT_NE(text.str().find("STARTUPS=1"), std::string::npos) << text.str();
}

// Minutes since midnight of the status line's local time ("... Local time: 2026/12/21 9:05 PM").
std::optional<int> statusMinutes(const std::string& line)
{
    const std::string caption = "Local time: ";
    const auto at = line.find(caption);
    if (at == std::string::npos)
        return std::nullopt;
    std::istringstream in(line.substr(at + caption.size()));
    std::string date, clock, half;
    in >> date >> clock >> half;
    const auto colon = clock.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    int hours = std::stoi(clock.substr(0, colon)) % 12;
    if (half == "PM")
        hours += 12;
    return hours * 60 + std::stoi(clock.substr(colon + 1));
}

TEST_F(EndToEnd, ANewSiteFromTheLocationDialogMovesTheChartsClock)
{
    const std::string main = startFirstTime();
    ASSERT_FALSE(main.empty());
    const auto before = waitForLine("label\tAlt = 90, Az = 180  -  Local time: ");
    ASSERT_TRUE(before);

    // Set, Location... from the menu with the keyboard.
    type(main, "alt+s l");
    ASSERT_TRUE(waitForLine("window\tOrlamber - Set location\t")) << "no location dialog";
    const std::vector<std::string> dialogs = waitForWindowsNamed("^Orlamber - Set location$");
    ASSERT_EQ(dialogs.size(), 1u);
    // The default site, Pelko, Colorado (time zone -7), is preselected; the next city lies in time zone -3.
    ASSERT_TRUE(waitForLine("label\tLat:"));
    type(dialogs[0], "Down Return");
    for (int i = 0; i < 100 && waitForLine("window\tOrlamber - Set location\t", 0s); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(waitForLine("window\tOrlamber - Set location\t", 0s)) << "the dialog is still open";

    const std::optional<int> from = statusMinutes(*before);
    ASSERT_TRUE(from);
    // Four hours later on the status line (a minute or two may pass meanwhile).
    bool moved = false;
    std::string last;
    for (int i = 0; i < 200 && !moved; ++i) {
        if (const auto line = waitForLine("label\tAlt = 90, Az = 180  -  Local time: ", 0s)) {
            last = *line;
            if (const auto now = statusMinutes(*line)) {
                const int shift = ((*now - *from) % 1440 + 1440) % 1440;
                moved = shift >= 240 && shift <= 243;
            }
        }
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(moved) << *before << " then " << last;
}

// Needs the private spooler of scripts/test_printing (its queue "PDF", the default, writes into
// ORLM_SPOOLER_OUT); CTest runs it there under the label "spooler".
TEST_F(EndToEnd, FilePrintFromTheKeyboardPrintsOnePageOnTheDefaultQueue)
{
    const char* out = std::getenv("ORLM_SPOOLER_OUT");
    if (!out || !std::getenv("CUPS_SERVER"))
        GTEST_SKIP() << "needs the test spooler: run scripts/test_printing";
    const fs::path outFolder(out);
    auto pdfs = [&] {
        std::set<fs::path> files;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(outFolder, error))
            if (entry.path().extension() == ".pdf")
                files.insert(entry.path());
        return files;
    };
    const std::set<fs::path> before = pdfs();

    const std::string main = startFirstTime();
    ASSERT_FALSE(main.empty());

    // File, Print... with the keyboard; the default queue is preselected and Enter prints.
    type(main, "alt+f p");
    ASSERT_TRUE(waitForLine("window\tOrlamber - Print star chart\t")) << "no print dialog";
    ASSERT_TRUE(waitForLine("label\tSelect printer"));
    const std::vector<std::string> dialogs = waitForWindowsNamed("^Orlamber - Print star chart$");
    ASSERT_EQ(dialogs.size(), 1u);
    type(dialogs[0], "Return");

    // One PDF, written whole (poppler reads it), and no second one after it.
    fs::path pdf;
    for (int i = 0; i < 1200 && pdf.empty(); ++i) {
        for (const fs::path& file : pdfs())
            if (!before.count(file) &&
                std::system(("pdfinfo '" + file.string() + "' >/dev/null 2>&1").c_str()) == 0)
                pdf = file;
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(pdf.empty()) << "no PDF in " << outFolder;
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(pdfs().size(), before.size() + 1);
    EXPECT_FALSE(waitForLine("window\tOrlamber - Print", 0s)) << "a print dialog is still open";

    // The page for a person to look at, beside the other printed pages in the build folder.
    const fs::path png = fs::path(ORLM_RUN_DIR).parent_path() / "printed-page-end-to-end";
    EXPECT_EQ(std::system(
                  ("pdftoppm -r 60 -png -singlefile '" + pdf.string() + "' '" + png.string() + "'").c_str()),
              0);

    // The queue is remembered in the profile at once.
    std::ifstream profile(scratch.path() / "ORLM.INI");
    std::stringstream text;
    text << profile.rdbuf();
    EXPECT_NE(text.str().find("LASTPNTR=PDF"), std::string::npos) << text.str();
}

} // namespace
