#pragma once
// The chart's layers in the order a frame and a printed page draw them, and a check that a recording holds
// them in that order, each whole as it draws alone.
#include "chart/chart_window.hpp"
#include "recording_presentation_space.hpp"
#include "settings/settings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace layerorder {

// Every layer switched on, with Orion and Sirius low in the south-west and the Moon's and planets' part of
// the sky in view.
inline void showEveryLayer(Settings& s)
{
    s.setView(20, 215, 1.0);
    s.zoomBy(0.5);
    s.setShowHorizon(true);
    s.setShowDeepSky(true);
    s.setShowDeepSkyNames(true);
    s.setShowStarNames(true);
    s.setShowConstellationLines(true);
    s.setShowConstellationNames(true);
    s.setShowAltAzGrid(true);
    s.setShowCelestialGrid(true);
    s.setShowSolarSystem(true);
}

using Layer = void (ChartWindow::*)(RenderContext&);
using Switch = bool (Settings::*)(bool);

struct LayerCase {
    const char* name;
    Layer draw;
    Switch show; // nullptr: the layer has no switch of its own
};

// The frame's order.
inline const LayerCase layers[] = {
    {"horizon", &ChartWindow::drawHorizon, &Settings::setShowHorizon},
    {"deep sky", &ChartWindow::drawDeepSky, &Settings::setShowDeepSky},
    {"stars", &ChartWindow::drawStars, nullptr},
    {"constellations", &ChartWindow::drawConstellations, nullptr},
    {"alt/az grid", &ChartWindow::drawAltAzGrid, &Settings::setShowAltAzGrid},
    {"equatorial grid", &ChartWindow::drawEquatorialGrid, &Settings::setShowCelestialGrid},
    {"solar system", &ChartWindow::drawSolarSystem, &Settings::setShowSolarSystem},
};
constexpr int layerCount = static_cast<int>(std::size(layers));

// What each layer draws alone, one line a call.
using Drawings = std::vector<std::string>[layerCount];

inline std::vector<std::string> lines(const RecordingPresentationSpace& space)
{
    std::vector<std::string> result;
    for (const RecordingPresentationSpace::Call& call : space.calls())
        result.push_back(call.describe());
    return result;
}

// Expects `drawn`, from call `at` on, to be the layers `shown` in order, each whole as `alone` has it: where
// the last of them ends, or npos after a failure.
inline std::size_t matchLayers(const std::vector<std::string>& drawn, std::size_t at, const Drawings& alone,
                               const std::vector<int>& shown, const char* what)
{
    for (int i : shown) {
        const std::vector<std::string>& layer = alone[i];
        if (at + layer.size() > drawn.size()) {
            ADD_FAILURE() << "the " << what << " ends before " << layers[i].name;
            return std::string::npos;
        }
        const auto start = drawn.begin() + static_cast<std::ptrdiff_t>(at);
        const auto differ = std::mismatch(layer.begin(), layer.end(), start);
        if (differ.first != layer.end()) {
            ADD_FAILURE() << layers[i].name << " is not what the " << what << " draws next: call "
                          << at + static_cast<std::size_t>(differ.first - layer.begin()) << " is \""
                          << *differ.second << "\", the layer's is \"" << *differ.first << "\"";
            return std::string::npos;
        }
        at += layer.size();
    }
    return at;
}

} // namespace layerorder
