// Whole frames drawn from a small star database of the test's own, pinned pel for pel (image space) and call
// for call (recording space), on screen and on paper, for a sequence of views, sites, times and window sizes.
// The sequence moves in time only, in view only and in size only from frame to frame, and comes back to its
// first frame, so that anything a frame keeps for the next is seen to give what a fresh frame gives.
//
// A deliberate change of what a frame draws changes the pins: run the test with ORLM_PRINT_FRAME_PINS=1 to
// print the table of the new ones, look at the frames (ORLM_SAVE_FRAMES=folder writes each as a PNG), and
// replace the table.
#include "test_layers_support.hpp"

#include "chart/chart_window.hpp"
#include "platform/image_space.hpp"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>

using namespace layertest;

namespace {

constexpr int backgroundSlot = Settings::slotBackground;
constexpr int scrollBarWidth = 16;

// FNV-1a, 64 bits.
class Hash {
  public:
    void add(std::uint64_t value)
    {
        for (int i = 0; i < 8; ++i) {
            value_ ^= (value >> (8 * i)) & 0xFF;
            value_ *= 0x100000001B3ull;
        }
    }
    void add(const std::string& text)
    {
        for (unsigned char c : text) {
            value_ ^= c;
            value_ *= 0x100000001B3ull;
        }
        add(text.size());
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

// A fixed pseudo-random sequence, the same on every machine.
class Sequence {
  public:
    double next()
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 53);
    }

  private:
    std::uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

// Stars all over the sky (in front of the viewer and behind, inside the window and beyond it), from magnitude
// -1.50 to past the limit, some named; figures through them with breaks; deep-sky objects with names of every
// length; and the positions where the arithmetic has edges: the poles, right ascension 0 and 2 pi, a position
// that is no number.
std::unique_ptr<StarDatabase> fixtureDatabase()
{
    constexpr double twoPi = 2 * std::numbers::pi;
    Sequence random;
    DatabaseBuilder builder;
    std::vector<StarRecord> stars;
    for (int i = 0; i < 3000; ++i) {
        const double ra = random.next() * twoPi;
        const double dec = std::asin(2 * random.next() - 1);
        stars.push_back(star({ra, dec}, static_cast<std::int16_t>(-150 + random.next() * 950)));
    }
    stars.push_back(star({0.0, std::numbers::pi / 2}, 120));
    stars.push_back(star({1.0, -std::numbers::pi / 2}, 130));
    stars.push_back(star({0.0, 0.3}, 140));
    stars.push_back(star({twoPi, -0.2}, 150));
    stars.push_back(star({std::numeric_limits<double>::quiet_NaN(), 0.1}, 160));
    std::stable_sort(stars.begin(), stars.end(),
                     [](const StarRecord& a, const StarRecord& b) { return a.magnitude < b.magnitude; });
    builder.stars = stars;
    for (int i = 0; i < static_cast<int>(stars.size()); i += 37)
        builder.name(i, i % 2 ? "Star" + std::to_string(i) : "Named " + std::to_string(i));
    builder.name(static_cast<int>(stars.size()) - 1, "Faintest");

    for (int figure = 0; figure < 120; ++figure) {
        const int length = 2 + static_cast<int>(random.next() * 5);
        for (int k = 0; k < length; ++k) {
            const StarRecord& s = stars[static_cast<std::size_t>(random.next() * 2000)];
            builder.figures.push_back(figurePoint({s.rightAscension, s.declination}));
        }
        builder.figures.push_back(figurePoint({-1.0, 0.0}));
    }

    const char* names[] = {"M1", "M31", "NGC7000", "IC434", "        ", "M42 ", "ABCDEFGH", "X"};
    for (int i = 0; i < 160; ++i) {
        const double ra = random.next() * twoPi;
        const double dec = std::asin(2 * random.next() - 1);
        builder.deepSkies.push_back(deepSky(names[i % 8], {ra, dec}));
    }
    return builder.load();
}

struct Site {
    const char* latitude;
    const char* longitude;
    const char* zone;
    double zoneHours;
    double longitudeDegrees;
};

constexpr Site boulder{"40:01", "-105:16", "-7:00", -7.0, -105.27};
constexpr Site capeTown{"-33:55", "18:25", "2:00", 2.0, 18.42};
constexpr Site northPole{"90:00", "0:00", "0:00", 0.0, 0.0};
constexpr Site southPole{"-90:00", "0:00", "0:00", 0.0, 0.0};
constexpr Site equator{"0:00", "30:00", "2:00", 2.0, 30.0};

struct Instant {
    long day;
    long seconds;
};

constexpr Instant evening{2460375, 21 * 3600 + 7 * 60};
constexpr Instant minuteLater{2460375, 21 * 3600 + 8 * 60};
constexpr Instant hourLater{2460375, 22 * 3600 + 7 * 60};
constexpr Instant summerNight{2460500, 3 * 3600};

struct View {
    int altitude;
    int azimuth;
    double zoom;
};

constexpr View south{30, 180, 1.0};

enum class Variant { everything, fewer, groundAndGridsOff };

struct FrameCase {
    const char* name;
    Site site;
    Instant at;
    View view;
    int width;
    int height;
    Variant variant = Variant::everything;
};

// In this order, each frame drawn on the context of the one before.
const FrameCase frameCases[] = {
    {"south", boulder, evening, south, 800, 450},
    {"southMinuteLater", boulder, minuteLater, south, 800, 450},
    {"southHourLater", boulder, hourLater, south, 800, 450},
    {"southSummer", boulder, summerNight, south, 800, 450},
    {"zenith", boulder, evening, {90, 0, 1.0}, 800, 450},
    {"east", boulder, evening, {0, 90, 1.0}, 800, 450},
    {"belowHorizon", boulder, evening, {-30, 0, 1.0}, 800, 450},
    {"nadir", boulder, evening, {-90, 0, 1.0}, 800, 450},
    {"widest", boulder, evening, {30, 180, 0.44}, 800, 450},
    {"narrowest", boulder, evening, {30, 180, 7.59}, 800, 450},
    {"capeTown", capeTown, evening, {45, 300, 2.0}, 800, 450},
    {"capeTownMinuteLater", capeTown, minuteLater, {45, 300, 2.0}, 800, 450},
    {"northPole", northPole, evening, south, 800, 450},
    {"southPole", southPole, summerNight, {60, 90, 1.0}, 800, 450},
    {"equator", equator, evening, {10, 359, 1.0}, 800, 450},
    {"southOtherSize", boulder, evening, south, 801, 449},
    {"southFewer", boulder, evening, south, 800, 450, Variant::fewer},
    {"southGroundAndGridsOff", boulder, evening, south, 800, 450, Variant::groundAndGridsOff},
    {"southFullHd", boulder, evening, south, 1920, 1080},
    {"southAgain", boulder, evening, south, 800, 450},
};

enum class SpaceKind { image, recording };

// What the recording shows of a frame, with the bitmap of each blit (the calls give only its size).
class GuardRecording : public RecordingPresentationSpace {
  public:
    explicit GuardRecording(const std::array<IBitmap, 8>& bitmaps) : bitmaps_(bitmaps) {}
    void bitBlt(const IBitmap& bitmap, IPoint lowerLeft, int rop = ROP_SRCPAINT) override
    {
        RecordingPresentationSpace::bitBlt(bitmap, lowerLeft, rop);
        blitted_.push_back(static_cast<int>(&bitmap - bitmaps_.data()));
    }
    std::uint64_t hash() const
    {
        Hash h;
        h.add(transcript());
        for (int index : blitted_)
            h.add(static_cast<std::uint64_t>(index));
        return h.value();
    }

  private:
    const std::array<IBitmap, 8>& bitmaps_;
    std::vector<int> blitted_;
};

std::uint64_t imageHash(const IImageSpace& space)
{
    Hash h;
    const ISize size = space.size();
    h.add(static_cast<std::uint64_t>(size.width) << 32 | static_cast<std::uint64_t>(size.height));
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            h.add(space.pixel({x, y}));
    return h.value();
}

// One medium's frames, drawn one after the other on one context as the chart or a print job draws them.
class FrameSequence {
  public:
    FrameSequence(Medium medium, SpaceKind kind, const StarDatabase& database)
        : medium_(medium), kind_(kind), database_(database)
    {
        context_.printing = medium == Medium::paper ? 1 : 0;
        context_.mix = medium == Medium::paper ? FM_OVERPAINT : FM_OR;
    }

    // The frame's hash.
    std::uint64_t draw(const FrameCase& c, const char* saveFolder)
    {
        computer_.set(c.at.day, c.at.seconds);
        // Every frame from the same settings, as the chart takes its snapshot: the zoom multiplies.
        settings_ = Settings();
        settings_.setShowConstellationLines(true);
        settings_.setShowConstellationNames(true);
        settings_.setShowSolarSystem(true);
        settings_.setShowDeepSky(true);
        settings_.setLatitude(c.site.latitude);
        settings_.setLongitude(c.site.longitude);
        settings_.setTimeZone(c.site.zone);
        settings_.setView(c.view.altitude, c.view.azimuth, c.view.zoom);
        const bool fewer = c.variant == Variant::fewer;
        settings_.setLimitingMagnitude(fewer ? 450 : 700);
        settings_.setBrightestStarSize(fewer ? 5 : 7);
        settings_.setDimmestStarSize(fewer ? 2 : 1);
        settings_.setShowStarNames(!fewer);
        settings_.setFullConstellationNames(fewer);
        settings_.setShowDeepSkyNames(!fewer);
        const bool groundAndGrids = c.variant != Variant::groundAndGridsOff;
        settings_.setShowHorizon(groundAndGrids);
        settings_.setShowAltAzGrid(groundAndGrids);
        settings_.setShowCelestialGrid(groundAndGrids);
        clock_ = SimulationClock(c.site.zoneHours, c.site.longitudeDegrees, 0);
        clock_.stop();

        // On paper the page is a square.
        const int width = c.width;
        const int height = medium_ == Medium::paper ? c.width : c.height;
        double perRadianX = 0, perRadianY = 0;
        ChartWindow::displayScales(IDeviceCaps{width + scrollBarWidth, height, 3780, 3780}, scrollBarWidth,
                                   perRadianX, perRadianY);
        context_.scaleX = settings_.zoom() * perRadianX;
        context_.scaleY = settings_.zoom() * perRadianY;
        context_.width = width;
        context_.height = height;

        if (kind_ == SpaceKind::image) {
            std::unique_ptr<IImageSpace> image = makeImageSpace(width, height);
            drawOn(*image);
            if (saveFolder)
                image->savePng(std::string(saveFolder) + "/" +
                               (medium_ == Medium::paper ? "paper_" : "screen_") + c.name + ".png");
            return imageHash(*image);
        }
        GuardRecording recording(bitmaps_);
        drawOn(recording);
        return recording.hash();
    }

  private:
    // A screen frame as ChartWindow::drawFrame draws it; a page has no clear.
    void drawOn(IPresentationSpace& space)
    {
        context_.hps = &space;
        context_.labelGap = space.fontMetrics().maxDescender;
        chart::buildMatrices(context_);
        if (medium_ == Medium::screen) {
            chartlayers::drawScreenLayers(context_, database_, bitmaps_, settings_.colour(backgroundSlot));
            return;
        }
        chartlayers::drawHorizon(context_);
        chartlayers::drawDeepSky(context_, database_, bitmaps_);
        chartlayers::drawStars(context_, database_, bitmaps_);
        chartlayers::drawConstellations(context_, database_);
        chartlayers::drawAltAzGrid(context_);
        chartlayers::drawEquatorialGrid(context_);
        chartlayers::drawSolarSystem(context_);
    }

    Medium medium_;
    SpaceKind kind_;
    const StarDatabase& database_;
    platform::TestClockSource computer_{evening.day, evening.seconds};
    Settings settings_;
    SimulationClock clock_{0.0, 0.0, 0};
    std::atomic<int> keepDrawing_{1};
    RenderContext context_{&settings_, &clock_, &keepDrawing_};
    std::array<IBitmap, 8> bitmaps_ = symbolBitmaps();
};

struct Pin {
    const char* frame;
    std::uint64_t screenImage;
    std::uint64_t screenRecording;
    std::uint64_t paperImage;
    std::uint64_t paperRecording;
};

// Drawn by the chart as it was before its frames were made faster.
const Pin pins[] = {
    {"south", 0xce3ccdc9305f9aedull, 0x4ebe6bc343529807ull, 0x42edbe73dc77b7b4ull, 0xb0ee11f4482880a7ull},
    {"southMinuteLater", 0xc2ce441178ce829aull, 0x1ea85698f542ad4dull, 0x2d30791260b55029ull,
     0x96f838a0b4207004ull},
    {"southHourLater", 0xc4cfd01718748c5dull, 0x5a15a8705e0a6026ull, 0xb45ab7f98b6d4fecull,
     0xc255d57416e688b8ull},
    {"southSummer", 0x8e3b49698e063deaull, 0x75ceeac6de90e909ull, 0x3c8b0f8fa45848f9ull,
     0xcd5088a97dcd36b8ull},
    {"zenith", 0xe8bda91b618608ccull, 0x26bcc1d1963d237cull, 0x5163be237ba6feddull, 0x9cef7f823e20107eull},
    {"east", 0x7f256f3b91345df0ull, 0x30d8c9b433f25b36ull, 0x47dfabc38fcc40dcull, 0x290db7246cd9df08ull},
    {"belowHorizon", 0x359d3a2206d5a2a8ull, 0xf64abc978fcb86abull, 0x4b0332be24856a3full,
     0x9883ca674bf8cc37ull},
    {"nadir", 0xbc88f724071ac23full, 0x1e7200fd535c187aull, 0x854d3e7dbf0aa9a1ull, 0x67348536da5d74c6ull},
    {"widest", 0xb257ca6ce9c0d3dfull, 0x698ec848bae99ff8ull, 0x308823b2eaef9af9ull, 0x766c28da41d69900ull},
    {"narrowest", 0xaafaa42d53e61566ull, 0xee771f356ce1ecadull, 0x8d2ab5fdcdb4db75ull, 0x3e21bdf9620abb11ull},
    {"capeTown", 0x5303d0731d63d508ull, 0xdec4a4bba4ebe32full, 0x39b6b6f7a5d7a9bfull, 0x85caaf8061db1eb2ull},
    {"capeTownMinuteLater", 0x8e334b4dfab4f4b7ull, 0x12e46d1e5d73458bull, 0x3a1141f8798d6a82ull,
     0x0a9f94f8c6c16612ull},
    {"northPole", 0x2d5243a7848c323full, 0xec959526479f57ddull, 0xff4500fec4881408ull, 0xb6d3d3c65a18bec1ull},
    {"southPole", 0x72c3886b36922214ull, 0x1b54a5d47073346aull, 0x7c361a88cc3311f1ull, 0x73ba404734f43423ull},
    {"equator", 0xbe1ebf0ff495e027ull, 0x459e19bbb369f46full, 0x564d7a634d3ca61bull, 0x8bdd61127d425ab5ull},
    {"southOtherSize", 0x1f6276928287ff87ull, 0x41cbbf0916bed31dull, 0xf37cf0345056bef0ull,
     0x0c7fe14d3b648bc0ull},
    {"southFewer", 0xf229e171c75f62ecull, 0x558e08a780ae5bcaull, 0xfb754310929f0ba5ull,
     0xd6cc7de2c6c784acull},
    {"southGroundAndGridsOff", 0x4b961610cb562d8full, 0xf04bb0d5775e29d2ull, 0xcca62742f2f522bcull,
     0x97cac231137050a8ull},
    {"southFullHd", 0x9dad1be56a29d492ull, 0x87f59a519fcd7a1cull, 0x6beaeb457e0b5296ull,
     0xbc09eb24bd53425cull},
    {"southAgain", 0xce3ccdc9305f9aedull, 0x4ebe6bc343529807ull, 0x42edbe73dc77b7b4ull,
     0xb0ee11f4482880a7ull},
};

TEST(FrameGuard, FramesArePelForPelAsPinned)
{
    const std::unique_ptr<StarDatabase> database = fixtureDatabase();
    const char* saveFolder = std::getenv("ORLM_SAVE_FRAMES");
    const bool print = std::getenv("ORLM_PRINT_FRAME_PINS") != nullptr;

    // hashes[frame][medium * 2 + kind]
    std::map<std::string, std::array<std::uint64_t, 4>> hashes;
    for (Medium medium : {Medium::screen, Medium::paper}) {
        for (SpaceKind kind : {SpaceKind::image, SpaceKind::recording}) {
            FrameSequence sequence(medium, kind, *database);
            for (const FrameCase& c : frameCases) {
                const int column = (medium == Medium::paper ? 2 : 0) + (kind == SpaceKind::recording ? 1 : 0);
                hashes[c.name][column] = sequence.draw(c, kind == SpaceKind::image ? saveFolder : nullptr);
            }
        }
    }

    if (print) {
        for (const FrameCase& c : frameCases) {
            const auto& h = hashes[c.name];
            std::printf("    {\"%s\", 0x%016" PRIx64 "ull, 0x%016" PRIx64 "ull, 0x%016" PRIx64
                        "ull, 0x%016" PRIx64 "ull},\n",
                        c.name, h[0], h[1], h[2], h[3]);
        }
    }

    // The sequence ends where it began.
    EXPECT_EQ(hashes["southAgain"], hashes["south"]);
    const char* columns[] = {"screen image", "screen recording", "paper image", "paper recording"};
    ASSERT_EQ(std::size(pins), std::size(frameCases));
    for (const Pin& pin : pins) {
        SCOPED_TRACE(pin.frame);
        ASSERT_TRUE(hashes.count(pin.frame));
        const std::array<std::uint64_t, 4> expected = {pin.screenImage, pin.screenRecording, pin.paperImage,
                                                       pin.paperRecording};
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(hashes[pin.frame][column], expected[column]) << columns[column];
    }
}

} // namespace
