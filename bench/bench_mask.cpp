// The rubbing steps' erase mask: one touch move on a 512 x 512 mask, that
// is placing the move's erasers, drawing them into the render texture and
// knowing how much is left (goal: 0.5 ms or less a move). The share left is
// checked against a full read-back of the texture at the end (it must match
// within 1 %; the counters report both).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Kitchen/EraseMask.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"

using namespace stage;

namespace {

constexpr int kSide = 512;

// A fresh opaque mask.
void fill(EraseMask& mask) {
    mask.create(LayerColor::create(Color4B(240, 200, 120, 255), kSide, kSide), kSide, kSide);
    AutoreleasePool::instance().drain();
}

// The finger's path: rows across the mask, `step` units a move.
Vec2 pathPoint(long i, float step, float rowGap) {
    const long perRow = static_cast<long>((kSide + 60) / step);
    const long row = i / perRow, col = i % perRow;
    const float x = (row % 2 ? kSide + 30 - col * step : -30 + col * step);
    const float y = std::fmod(10 + row * rowGap, static_cast<float>(kSide));
    return Vec2(x, y);
}

void report(benchmark::State& state, const EraseMask& mask) {
    const double running = static_cast<double>(mask.pixelsLeft());
    const double full = static_cast<double>(mask.countPixelsLeft());
    const double total = static_cast<double>(mask.pixelsTotal());
    state.counters["share_left"] = running / total;
    state.counters["full_count_share"] = full / total;
    state.counters["error_pct"] = std::abs(running - full) / total * 100.0;
    if (std::abs(running - full) > 0.01 * total) state.SkipWithError("the running count left the full count");
}

// The brushes (egg wash, sauce): pooled erasers one per 15 units, radius 36.
void BM_EraseMaskBrushMove(benchmark::State& state) {
    Director::getInstance()->reset();
    const float step = static_cast<float>(state.range(0));
    EraseMask mask;
    fill(mask);
    mask.setRadius(36);
    mask.resetTrail();
    long i = 0;
    for (auto _ : state) {
        mask.beginMove();
        mask.placeAlong(pathPoint(i++, step, 48));
        mask.stamp();
        benchmark::DoNotOptimize(mask.shareLeft());
        if (i % 400 == 0) {
            state.PauseTiming();
            report(state, mask);
            fill(mask);
            mask.resetTrail();
            state.ResumeTiming();
        }
    }
    report(state, mask);
    Director::getInstance()->reset();
}
BENCHMARK(BM_EraseMaskBrushMove)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

// The mould: one eraser of radius 75 stamped at the finger every move.
void BM_EraseMaskMouldMove(benchmark::State& state) {
    Director::getInstance()->reset();
    EraseMask mask;
    fill(mask);
    mask.setRadius(75);
    long i = 0;
    for (auto _ : state) {
        mask.placeEraser(pathPoint(i++, 12, 110));
        mask.stamp();
        benchmark::DoNotOptimize(mask.shareLeft());
        if (i % 400 == 0) {
            state.PauseTiming();
            report(state, mask);
            fill(mask);
            state.ResumeTiming();
        }
    }
    report(state, mask);
    Director::getInstance()->reset();
}
BENCHMARK(BM_EraseMaskMouldMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
