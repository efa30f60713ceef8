// The image space's hot paths on a full-HD chart: star blits, grid pels, the ground area, and the clear that
// starts every frame, measured side by side so that their ratios show.
#include "platform/image_space.hpp"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int width = 1920;
constexpr int height = 1080;

// Deterministic positions spread over the whole window, some hanging over its edges.
std::vector<IPoint> positions(int count, int margin)
{
    std::vector<IPoint> points;
    points.reserve(count);
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int i = 0; i < count; ++i) {
        const int x = static_cast<int>(next() % (width + 2 * margin)) - margin;
        const int y = static_cast<int>(next() % (height + 2 * margin)) - margin;
        points.push_back({x, y});
    }
    return points;
}

// The brightest star symbol: a white 3 by 3 block with white pels two steps out, on black.
IBitmap starSymbol()
{
    const std::uint8_t K = CLR_BLACK, W = CLR_WHITE;
    return IBitmap(5, 5, {K, K, W, K, K, //
                          K, W, W, W, K, //
                          W, W, W, W, W, //
                          K, W, W, W, K, //
                          K, K, W, K, K});
}

void starBlits(benchmark::State& state)
{
    auto space = makeImageSpace(width, height);
    const IBitmap star = starSymbol();
    const auto at = positions(15000, 4);
    for (auto _ : state) {
        for (const IPoint p : at)
            space->bitBlt(star, {p.x - 2, p.y - 2}, ROP_SRCPAINT);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(at.size()));
}
BENCHMARK(starBlits)->Name("blit_15000_stars")->Unit(benchmark::kMicrosecond);

void gridPels(benchmark::State& state)
{
    auto space = makeImageSpace(width, height);
    space->setColour(CLR_DARKCYAN);
    space->setMix(FM_OR);
    const auto at = positions(20000, 0);
    for (auto _ : state) {
        for (const IPoint p : at)
            space->setPel(p);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(at.size()));
}
BENCHMARK(gridPels)->Name("pel_20000")->Unit(benchmark::kMicrosecond);

// The ground: the lower half of the window under a gently curved horizon, dotted, with its boundary.
void groundArea(benchmark::State& state)
{
    auto space = makeImageSpace(width, height);
    space->setColour(CLR_GREEN);
    space->setMix(FM_OVERPAINT);
    space->setPattern(PATSYM_DENSE6);
    std::vector<IPoint> horizon;
    for (int i = 0; i <= 90; ++i) {
        const int x = i * (width - 1) / 90;
        const int bulge = (i - 45) * (i - 45) / 45;
        horizon.push_back({x, height / 2 + 22 - bulge});
    }
    for (auto _ : state) {
        space->beginArea(BA_BOUNDARY | BA_ALTERNATE);
        space->move(horizon.front());
        for (std::size_t i = 1; i < horizon.size(); ++i)
            space->line(horizon[i]);
        space->line({width - 1, 0});
        space->line({0, 0});
        space->endArea();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(groundArea)->Name("area_half_window")->Unit(benchmark::kMicrosecond);

// What every frame begins with: the window filled with the background colour.
void clearImage(benchmark::State& state)
{
    auto space = makeImageSpace(width, height);
    for (auto _ : state) {
        space->fillRect(IRectangle(0, 0, width, height), CLR_BLACK);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(clearImage)->Name("clear_1920x1080")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
