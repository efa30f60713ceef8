// The planets, then the Sun and the Moon, as filled disks with their names above them.
#include "astronomy/simulation_clock.hpp"
#include "astronomy/solar_system.hpp"
#include "chart/chart_layers.hpp"

namespace chartlayers {
namespace {

constexpr int planetCount = 8; // bodies 0-7, Mercury to Pluto
constexpr int sunBody = 8;
constexpr int moonBody = 9;

// Disk radii as 16.16 multipliers.
constexpr long planetScreen = 3L << 16;
constexpr long planetPaper = 3200000;
constexpr long sunMoonScreen = 5L << 16;
constexpr long sunMoonPaper = 4000000;

constexpr int planetSlot = Settings::slotPlanets;
constexpr int sunSlot = Settings::slotSun;
constexpr int moonSlot = Settings::slotMoon;

class BodyPainter {
  public:
    explicit BodyPainter(RenderContext& context)
        : context_(context), space_(*context.hps), julianDate_(context.clock->julianDate())
    {
    }

    // The body's disk, and its name centred above it. `nameColour` (a colour slot), when given, is set
    // between the two.
    void draw(int body, long screenMultiplier, long paperMultiplier, int nameColour = -1)
    {
        double rightAscension = 0;
        double declination = 0;
        bodies_.position(body, julianDate_, rightAscension, declination);
        int x = 0;
        int y = 0;
        // Disks beyond the window's edge are still drawn: part of one may reach inside.
        if (chart::project(context_, rightAscension, declination, x, y) == -1)
            return;
        const long multiplier = context_.printing ? paperMultiplier : screenMultiplier;
        space_.move({x, y});
        space_.setMix(FM_OVERPAINT);
        space_.fullArc(DRO_OUTLINEFILL, multiplier);
        if (nameColour >= 0)
            space_.setColour(context_.settings->colour(nameColour));

        const IString name = bodies_.name(body);
        const ITextBox box = space_.queryTextBox(name);
        const int width = box.topRight.x - box.topLeft.x;
        const int radius = static_cast<int>(multiplier >> 16);
        space_.setMix(context_.mix);
        space_.charStringAt({x - width / 2, y + radius + context_.labelGap}, name);
    }

  private:
    RenderContext& context_;
    IPresentationSpace& space_;
    SolarSystem bodies_;
    double julianDate_;
};

} // namespace

void drawSolarSystem(RenderContext& context)
{
    const Settings& settings = *context.settings;
    if (!settings.showSolarSystem())
        return;
    IPresentationSpace& space = *context.hps;
    BodyPainter painter(context);
    space.setPattern(PATSYM_SOLID);

    space.setColour(settings.colour(planetSlot));
    for (int body = 0; body < planetCount && context.keepDrawing(); ++body)
        painter.draw(body, planetScreen, planetPaper);

    // The Sun is drawn even when the planets were cut short.
    space.setColour(settings.colour(sunSlot));
    painter.draw(sunBody, sunMoonScreen, sunMoonPaper);

    if (context.keepDrawing()) {
        space.setColour(settings.colour(moonSlot));
        // On paper the Moon's name is printed in the planets' colour.
        painter.draw(moonBody, sunMoonScreen, sunMoonPaper, context.printing ? planetSlot : -1);
    }
}

} // namespace chartlayers
