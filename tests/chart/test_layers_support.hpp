#pragma once
// Fixtures shared by the layer tests: a small star database written to a scratch file, a recording space
// that can cut a frame short, and a frame context to draw into.
#include "astronomy/simulation_clock.hpp"
#include "astronomy/star_database.hpp"
#include "chart/chart_layers.hpp"
#include "chart/projection.hpp"
#include "chart/render_context.hpp"
#include "platform/iresource.hpp"
#include "platform/local_clock.hpp"
#include "recording_presentation_space.hpp"
#include "settings/settings.hpp"
#include "test_support.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace layertest {

using Op = RecordingPresentationSpace::Op;
using Call = RecordingPresentationSpace::Call;

// A sky position in radians.
struct Sky {
    double ra = 0;
    double dec = 0;
};

inline StarRecord star(Sky at, std::int16_t magnitude)
{
    StarRecord record{};
    record.rightAscension = at.ra;
    record.declination = at.dec;
    record.magnitude = magnitude;
    return record;
}

inline DeepSkyRecord deepSky(const char* name, Sky at)
{
    DeepSkyRecord record{};
    std::memset(record.name, ' ', sizeof record.name);
    std::memcpy(record.name, name, std::min(std::strlen(name), sizeof record.name));
    record.rightAscension = at.ra;
    record.declination = at.dec;
    return record;
}

inline FigurePoint figurePoint(Sky at)
{
    return {at.ra, at.dec};
}

// The records of a star database file; load() writes them in the file's format and reads them back with
// the program's own reader.
class DatabaseBuilder {
  public:
    std::vector<StarRecord> stars;
    std::vector<FigurePoint> figures; // the end marker is added
    std::vector<DeepSkyRecord> deepSkies;

    void name(std::int32_t starIndex, const std::string& text)
    {
        names_.push_back({starIndex, static_cast<std::uint32_t>(pool_.size())});
        pool_ += text;
        pool_ += '\0';
    }

    std::unique_ptr<StarDatabase> load() const
    {
        std::vector<FigurePoint> figureList = figures;
        figureList.push_back({-2.0, 0.0});
        const std::int32_t nameCount = static_cast<std::int32_t>(names_.size());
        // The reader wants room for a name after the index even when there is none.
        const std::string pool = pool_.empty() ? std::string(4, '\0') : pool_ + std::string(2, '\0');
        const std::string file = section(bytesOf(stars)) + section(bytesOf(figureList)) +
                                 section(bytesOf(deepSkies)) +
                                 section(bytesOf(nameCount) + bytesOf(names_) + pool);
        scratch_->write("ORLM.DB", file);
        return std::make_unique<StarDatabase>((scratch_->path() / "ORLM.DB").string());
    }

  private:
    template <typename T> static std::string bytesOf(const T& value)
    {
        return std::string(reinterpret_cast<const char*>(&value), sizeof value);
    }
    template <typename T> static std::string bytesOf(const std::vector<T>& values)
    {
        std::string bytes;
        for (const T& value : values)
            bytes += bytesOf(value);
        return bytes;
    }
    static std::string section(const std::string& content)
    {
        stardb::SectionHeader header{};
        header.length = static_cast<std::uint32_t>(content.size() + sizeof header);
        header.tag[0] = stardb::sectionTag[0];
        header.tag[1] = stardb::sectionTag[1];
        return bytesOf(header) + content;
    }

    std::vector<StarNameEntry> names_;
    std::string pool_;
    std::unique_ptr<testsupport::ScratchDirectory> scratch_ =
        std::make_unique<testsupport::ScratchDirectory>();
};

// Records every call; `afterCall` sees each one as it is made (to clear the keep-drawing flag at a chosen
// point), and the blits also note which bitmap they were given.
class LayerSpace : public RecordingPresentationSpace {
  public:
    std::function<void(const Call&)> afterCall;
    std::vector<const IBitmap*> blitted;

    std::vector<Call> texts() const { return callsOf(Op::charStringAt); }

    void setColour(int index) override
    {
        after([&] { RecordingPresentationSpace::setColour(index); });
    }
    void setMix(int mix) override
    {
        after([&] { RecordingPresentationSpace::setMix(mix); });
    }
    void setPattern(int pattern) override
    {
        after([&] { RecordingPresentationSpace::setPattern(pattern); });
    }
    void setLineType(int type) override
    {
        after([&] { RecordingPresentationSpace::setLineType(type); });
    }
    void move(IPoint point) override
    {
        after([&] { RecordingPresentationSpace::move(point); });
    }
    void line(IPoint end) override
    {
        after([&] { RecordingPresentationSpace::line(end); });
    }
    void setPel(IPoint point) override
    {
        after([&] { RecordingPresentationSpace::setPel(point); });
    }
    void fullArc(int control, long multiplier) override
    {
        after([&] { RecordingPresentationSpace::fullArc(control, multiplier); });
    }
    void beginArea(int flags) override
    {
        after([&] { RecordingPresentationSpace::beginArea(flags); });
    }
    void endArea() override
    {
        after([&] { RecordingPresentationSpace::endArea(); });
    }
    void bitBlt(const IBitmap& bitmap, IPoint lowerLeft, int rop = ROP_SRCPAINT) override
    {
        blitted.push_back(&bitmap);
        after([&] { RecordingPresentationSpace::bitBlt(bitmap, lowerLeft, rop); });
    }
    void charStringAt(IPoint start, const IString& text) override
    {
        after([&] { RecordingPresentationSpace::charStringAt(start, text); });
    }

  private:
    template <typename F> void after(F&& call)
    {
        call();
        if (afterCall)
            afterCall(calls().back());
    }
};

// The symbol bitmaps as the chart loads them.
inline std::array<IBitmap, 8> symbolBitmaps()
{
    std::array<IBitmap, 8> bitmaps;
    IResourceLibrary resources;
    for (unsigned long i = 0; i < bitmaps.size(); ++i)
        bitmaps[i] = resources.loadBitmap(133 + i);
    return bitmaps;
}

enum class Medium { screen, paper };

inline void PrintTo(Medium medium, std::ostream* out)
{
    *out << (medium == Medium::paper ? "paper" : "screen");
}

// One frame's context on a recording space: a window of `width` x `height` units at `scale` units per
// radian, drawn with a fixed computer clock (8 April 2024, 18:00 at time zone 0).
struct Frame {
    platform::TestClockSource computerClock{2460409, 18 * 3600};
    Settings settings;
    SimulationClock clock{0.0, 0.0, 0};
    std::atomic<int> keepDrawing{1};
    RenderContext context{&settings, &clock, &keepDrawing};
    LayerSpace space;
    std::array<IBitmap, 8> bitmaps = symbolBitmaps();

    explicit Frame(Medium medium = Medium::screen, int width = 200, int height = 200, double scale = 100)
    {
        clock.stop();
        context.hps = &space;
        context.width = width;
        context.height = height;
        context.scaleX = scale;
        context.scaleY = scale;
        context.printing = medium == Medium::paper ? 1 : 0;
        context.mix = medium == Medium::paper ? FM_OVERPAINT : FM_OR;
        context.labelGap = 3;
        lookAtPole();
    }

    bool paper() const { return context.printing != 0; }

    // The view looks at the north celestial pole: right ascension 0 points up, 90 degrees to the right, and
    // a point's distance from the centre is its polar distance times the scale.
    void lookAtPole()
    {
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::memcpy(context.equatorialToView, identity, sizeof identity);
    }

    // The view looks at `centre`, north up.
    void lookAt(Sky centre)
    {
        const double ca = std::cos(centre.ra), sa = std::sin(centre.ra);
        const double cd = std::cos(centre.dec), sd = std::sin(centre.dec);
        const double rows[9] = {-ca * sd, -sa * sd, cd, -sa, ca, 0, ca * cd, sa * cd, sd};
        std::memcpy(context.equatorialToView, rows, sizeof rows);
    }

    // The view direction in whole degrees, with both matrices built from it as a frame does.
    void view(int altitude, int azimuth)
    {
        settings.setView(altitude, azimuth, 1.0);
        chart::buildMatrices(context);
    }

    // With lookAtPole: the sky position that lands `dx`, `dy` units from the window's centre.
    Sky offset(double dx, double dy) const
    {
        const double across = dx / context.scaleX;
        const double up = dy / context.scaleY;
        // Right ascensions in 0..2 pi: a negative one would end a constellation figure.
        double ra = std::atan2(across, up);
        if (ra < 0)
            ra += 2 * std::numbers::pi;
        return {ra, std::numbers::pi / 2 - std::hypot(across, up)};
    }

    // The window point of a sky position, and whether it lies inside (1), outside (0) or behind (-1).
    struct Projected {
        IPoint point;
        int result = -1;
    };
    Projected project(Sky at) const
    {
        Projected p;
        p.result = chart::project(context, at.ra, at.dec, p.point.x, p.point.y);
        return p;
    }
    IPoint horizonPoint(double azimuthDegrees, double altitudeDegrees = 0) const
    {
        IPoint p;
        chart::projectHorizontal(context, azimuthDegrees * chart::pi / 180, altitudeDegrees * chart::pi / 180,
                                 p.x, p.y);
        return p;
    }

    // Clears the keep-drawing flag after the `count`th call that `matches`.
    void stopAfter(std::function<bool(const Call&)> matches, int count = 1)
    {
        auto seen = std::make_shared<int>(0);
        space.afterCall = [this, matches, count, seen](const Call& call) {
            if (matches(call) && ++*seen == count)
                keepDrawing = 0;
        };
    }
};

inline std::function<bool(const Call&)> opIs(Op op)
{
    return [op](const Call& call) { return call.op == op; };
}

inline std::vector<IString> textsOf(const std::vector<Call>& calls)
{
    std::vector<IString> texts;
    for (const Call& call : calls)
        texts.push_back(call.text);
    return texts;
}

} // namespace layertest
