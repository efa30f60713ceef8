#pragma once
// What the chart window tests share: a small star database, a shown frame with the chart as its client,
// and a way to run the event loop until something has happened.
#include "astronomy/star_database.hpp"
#include "astronomy/star_records.hpp"
#include "chart/chart_window.hpp"
#include "platform/iframe_window.hpp"
#include "platform/ihandler.hpp"
#include "resources/resource_ids.hpp"
#include "settings/settings.hpp"
#include "test_support.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace charttest {

using testsupport::pumpUntil;

template <typename T> std::string bytesOf(const std::vector<T>& values)
{
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

inline std::string section(const std::string& content)
{
    stardb::SectionHeader header{};
    header.length = static_cast<std::uint32_t>(content.size() + sizeof header);
    std::memcpy(header.tag, stardb::sectionTag, 2);
    return std::string(reinterpret_cast<const char*>(&header), sizeof header) + content;
}

// A few bright stars of Orion and Canis Major, one figure line and one named star.
inline std::string smallDatabase()
{
    std::vector<StarRecord> stars{{1.7677, -0.2917, -146, {}},
                                  {1.5497, 0.1293, 50, {}},
                                  {1.3724, -0.1431, 13, {}},
                                  {1.4187, 0.1108, 164, {}}};
    std::vector<FigurePoint> figures{{1.5497, 0.1293}, {1.3724, -0.1431}, {-2.0, 0.0}};
    DeepSkyRecord nebula{};
    std::memset(nebula.name, ' ', sizeof nebula.name);
    std::memcpy(nebula.name, "M42", 3);
    nebula.rightAscension = 1.4637;
    nebula.declination = -0.0954;
    std::vector<DeepSkyRecord> deepSky{nebula};
    std::vector<StarNameEntry> names{{0, 0}};
    const std::string pool("Sirius\0(Alpha CMa)\0", 19);
    const std::int32_t nameCount = 1;
    const std::string nameSection =
        std::string(reinterpret_cast<const char*>(&nameCount), sizeof nameCount) + bytesOf(names) + pool;
    return section(bytesOf(stars)) + section(bytesOf(figures)) + section(bytesOf(deepSky)) +
           section(nameSection);
}

// Counts the status-line commands that reach the frame.
class CommandCounter : public ICommandHandler {
  public:
    std::atomic<int> statusLineCommands{0};

  protected:
    bool command(ICommandEvent& event) override
    {
        if (event.commandId() == 127)
            ++statusLineCommands;
        return false;
    }
};

enum class PaintThread { on, off };

// The observing site of the chart tests: Boulder, Colorado.
inline void setBoulder(Settings& settings)
{
    settings.setLongitude("-105:16");
    settings.setLatitude("40:01");
    settings.setTimeZone("-7:00");
}

// A frame with the chart window as its client, shown at `size`. Construct the chart with build(); its
// first frame is requested (the constructor refreshes it) once the event loop runs.
struct ChartFixture {
    testsupport::ScratchDirectory scratch;
    std::unique_ptr<StarDatabase> database;
    Settings settings;
    IFrameWindow frame{"Chart test"};
    CommandCounter commands;
    std::unique_ptr<ChartWindow> chart;

    // `databaseFile`: a star database to read instead of the small one.
    explicit ChartFixture(PaintThread paintThread = PaintThread::on, const std::string& databaseFile = {})
    {
        if (databaseFile.empty()) {
            scratch.write("chart.db", smallDatabase());
            database = std::make_unique<StarDatabase>("chart.db");
        } else {
            database = std::make_unique<StarDatabase>(databaseFile);
        }
        setBoulder(settings);
        if (paintThread == PaintThread::off)
            settings.disablePaintThread();
        commands.handleEventsFor(&frame);
    }

    ~ChartFixture()
    {
        chart.reset();
        commands.stopHandlingEventsFor(&frame);
    }

    ChartWindow& build(const ISize& size = ISize(400, 300), ChartWindow::FrameHook hook = {})
    {
        chart = std::make_unique<ChartWindow>(0x8008, &frame, database.get(), &settings);
        if (hook)
            chart->setFrameHook(std::move(hook));
        frame.setClient(chart.get());
        frame.show();
        frame.moveSizeTo(frame.frameRectFor(IRectangle(IPoint(50, 50), size)));
        pumpUntil([&] { return chart->isVisible() && chart->size() == size; });
        return *chart;
    }
};

// The printing-progress dialog's part in a print job: the continue flag and the window that hears the job's
// end.
class ProgressWindow : public ICommandHandler {
  public:
    IFrameWindow frame{"Printing..."};
    std::atomic<int> continuePrinting{1};
    std::atomic<int> ended{0};

    ProgressWindow() { handleEventsFor(&frame); }
    ~ProgressWindow() override { stopHandlingEventsFor(&frame); }

  protected:
    bool command(ICommandEvent& event) override
    {
        if (event.commandId() != resources::command::printJobEnded)
            return false;
        ++ended;
        return true;
    }
};

} // namespace charttest
