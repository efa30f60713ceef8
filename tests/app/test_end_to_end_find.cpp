// The real program on Xvfb, found from the menu with the keyboard: View, Find, Star..., a typed name and
// Enter turn the view to where the star stands.
#include "app_test_support.hpp"
#include "astronomy/simulation_clock.hpp"
#include "chart/projection.hpp"
#include "end_to_end_support.hpp"
#include "settings/settings.hpp"

#include <gtest/gtest.h>

namespace {

using endtoend::EndToEnd;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// "Alt = 45, Az = 270  -  Local time: ..." as altitude and azimuth.
std::optional<std::pair<int, int>> statusDirection(const std::string& line)
{
    int altitude = 0, azimuth = 0;
    if (std::sscanf(line.c_str(), "label\tAlt = %d, Az = %d", &altitude, &azimuth) != 2)
        return std::nullopt;
    return std::make_pair(altitude, azimuth);
}

TEST_F(EndToEnd, FindingAStarTurnsTheViewToWhereItStands)
{
    const std::string main = startFirstTime();
    ASSERT_FALSE(main.empty());

    // View, Find, Star...: the Find items have no mnemonics, so the arrows go there.
    type(main, "alt+v Down Right Down Return");
    ASSERT_TRUE(waitForLine("window\tOrlamber - Find star\t")) << "no find dialog";
    const std::vector<std::string> dialogs = waitForWindowsNamed("^Orlamber - Find star$");
    ASSERT_EQ(dialogs.size(), 1u);
    // Typing a name in the list selects it; Enter finds it.
    xdotool("windowfocus --sync " + dialogs[0]);
    xdotool("type --delay 60 Sirius");
    type(dialogs[0], "Return");
    for (int i = 0; i < 100 && waitForLine("window\tOrlamber - Find star\t", 0s); ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(waitForLine("window\tOrlamber - Find star\t", 0s)) << "the dialog is still open";

    // Where Sirius stands now for the program's default site and clock.
    const StarDatabase& database = apptest::starDatabase();
    int sirius = 0;
    while (sirius < database.nameCount() && database.starName(sirius) != "Sirius")
        ++sirius;
    ASSERT_LT(sirius, database.nameCount());
    const StarRecord* star = database.namedStar(sirius);
    Settings site;
    {
        // The defaults of an empty profile, as the program started with.
        testsupport::ScratchDirectory empty;
        site.load();
    }
    SimulationClock clock(site.timeZone(), site.longitude(), site.daylightSaving());
    int altitude = 0, azimuth = 0;
    ASSERT_TRUE(chart::directionOf(clock.siderealTime(), site.latitude(), star->rightAscension,
                                   star->declination, altitude, azimuth));

    std::optional<std::pair<int, int>> shown;
    std::string last;
    for (int i = 0; i < 200; ++i) {
        if (const auto line = waitForLine("label\tAlt = ", 0s)) {
            last = *line;
            shown = statusDirection(*line);
            if (shown && *shown != std::make_pair(90, 180))
                break;
        }
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(shown) << last;
    // A minute may pass between the program's look-up and this one.
    EXPECT_NEAR(shown->first, altitude, 1) << last;
    EXPECT_NEAR(shown->second, azimuth, 1) << last;
}

} // namespace
