// Frames that project the same directions as the frame before reuse their unit vectors: whatever a frame
// asks for, in whatever order, each answer is the one a first projection gives.
#include "chart/projection.hpp"

#include "astronomy/simulation_clock.hpp"
#include "platform/local_clock.hpp"
#include "settings/settings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace {

constexpr long march5th2024 = 2460375;

enum class Frame { equatorial, horizontal };

struct Direction {
    Frame frame;
    double longitude;
    double latitude;
};

struct Answer {
    int result;
    int x;
    int y;
    bool operator==(const Answer&) const = default;
};

struct Moment {
    int hour;
    int viewAzimuth;
};

class Sky {
  public:
    explicit Sky(Moment moment) : computer(march5th2024, 12 * 3600), clock(-7.0, -105.27, 0)
    {
        settings.setLatitude("40:01");
        clock.stop();
        set(moment);
        context.width = 1920;
        context.height = 1080;
        context.scaleX = 700.0;
        context.scaleY = 700.0;
    }

    void set(Moment moment)
    {
        settings.setView(30, moment.viewAzimuth, 1.0);
        clock.set(IDate(march5th2024), ITime(moment.hour, 7), -7.0, -105.27, 0);
        clock.stop();
    }

    // One frame: the matrices, then every direction in turn.
    std::vector<Answer> frame(const std::vector<Direction>& directions)
    {
        chart::buildMatrices(context);
        std::vector<Answer> answers;
        for (const Direction& d : directions) {
            Answer a{0, -1, -1};
            a.result = d.frame == Frame::equatorial
                           ? chart::project(context, d.longitude, d.latitude, a.x, a.y)
                           : chart::projectHorizontal(context, d.longitude, d.latitude, a.x, a.y);
            answers.push_back(a);
        }
        return answers;
    }

    platform::TestClockSource computer;
    Settings settings;
    SimulationClock clock;
    std::atomic<int> keepDrawing{1};
    RenderContext context{&settings, &clock, &keepDrawing};
};

// The answers of a thread that has projected nothing before, each direction in a frame of its own.
std::vector<Answer> firstAnswers(const std::vector<Direction>& directions, Moment moment)
{
    std::vector<Answer> answers;
    std::thread fresh([&] {
        Sky sky(moment);
        for (const Direction& d : directions)
            answers.push_back(sky.frame({d}).front());
    });
    fresh.join();
    return answers;
}

// Stars over the southern evening sky and points of the altitude-azimuth grid, interleaved as the layers ask.
std::vector<Direction> southernSky(int count)
{
    std::vector<Direction> directions;
    for (int i = 0; i < count; ++i) {
        directions.push_back({Frame::equatorial, 1.5 + 0.013 * (i % 97), -0.4 + 0.011 * (i % 89)});
        if (i % 5 == 0)
            directions.push_back({Frame::horizontal, 2.5 + 0.02 * (i % 31), 0.017 * (i % 50)});
    }
    return directions;
}

} // namespace

TEST(ProjectionSequence, EveryFrameGetsTheAnswersOfAFirstProjection)
{
    const std::vector<Direction> usual = southernSky(400);
    std::vector<Direction> changed = usual;
    changed[100].latitude += 0.05;                                         // one star moved
    changed[200].longitude = std::nextafter(changed[200].longitude, 10.0); // by the least amount
    changed.insert(changed.begin() + 300, {Frame::equatorial, 2.0, 0.1});  // one more: the rest shift
    changed[350].frame = changed[350].frame == Frame::equatorial ? Frame::horizontal : Frame::equatorial;
    changed.push_back({Frame::equatorial, std::numeric_limits<double>::quiet_NaN(), 0.2});
    const std::vector<Direction> shorter(usual.begin(), usual.begin() + 150);
    // Longer than any frame the chart draws: the directions beyond are computed as they come.
    const std::vector<Direction> huge = southernSky(60000);

    const std::vector<const std::vector<Direction>*> frames = {&usual,   &usual, &changed, &usual,
                                                               &shorter, &usual, &huge,    &huge};
    const Moment evening{21, 180};
    Sky sky(evening);
    int index = 0;
    for (const std::vector<Direction>* directions : frames) {
        SCOPED_TRACE(index++);
        const std::vector<Answer> got = sky.frame(*directions);
        const std::vector<Answer> expected = firstAnswers(*directions, evening);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i], expected[i]) << "direction " << i;
        }
    }

    // The sky turns and the view moves on between frames: the answers follow.
    for (const Moment later : {Moment{23, 180}, Moment{23, 200}}) {
        sky.set(later);
        const std::vector<Answer> expected = firstAnswers(usual, later);
        EXPECT_EQ(sky.frame(usual), expected);
        EXPECT_NE(expected, firstAnswers(usual, evening));
    }
}
