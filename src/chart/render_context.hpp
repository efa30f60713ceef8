#pragma once
// What one frame hands to every drawing layer: the screen frame and the printed page each build one.
#include <atomic>

class IPresentationSpace;
class Settings;
class SimulationClock;

class RenderContext {
  public:
    // `printing` starts at 0; the owner of the frame fills the rest before the layers run.
    RenderContext(const Settings* frameSettings, SimulationClock* frameClock, std::atomic<int>* keepDrawing)
        : settings(frameSettings), clock(frameClock), keepDrawingFlag(keepDrawing)
    {
    }

    // Whether the layers may go on: the flag is cleared from another thread to cut a frame short.
    bool keepDrawing() const { return keepDrawingFlag->load() != 0; }

    const Settings* settings;
    SimulationClock* clock;
    // Drawing units per radian of angular distance, zoom included.
    double scaleX = 0.0;
    double scaleY = 0.0;
    IPresentationSpace* hps = nullptr;
    std::atomic<int>* keepDrawingFlag;
    int printing = 0;
    // The drawing area; its centre is the chart's centre.
    int width = 0;
    int height = 0;
    // Foreground mix of the layers: FM_OR on screen, FM_OVERPAINT on paper.
    int mix = 0;
    // Distance in drawing units between an object and its label.
    int labelGap = 0;
    // Row-major 3x3 matrices, written only by buildMatrices.
    double equatorialToView[9] = {};
    double horizonToView[9] = {};
};
