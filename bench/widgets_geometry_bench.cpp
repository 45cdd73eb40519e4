#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Widgets/ImageGeometry.h"

using namespace engine;

namespace {

// A framed panel sprite: a 64-pixel region of a 256-pixel sheet with 12-pixel borders.
SpriteFrame Panel() {
    SpriteFrame frame;
    frame.uvMin = {0.25f, 0.25f};
    frame.uvMax = {0.5f, 0.5f};
    frame.sizePixels = {64.0f, 64.0f};
    frame.borderPixels = Vector4{12.0f};
    frame.borderUv = Vector4{12.0f / 256.0f};
    frame.pixelsPerUnit = 1.0f;
    return frame;
}

// Builds the geometry of N images of different sizes into one reused buffer each, as a canvas
// rebuilding every image in a frame would.
void Run(benchmark::State& state, const ImageSettings& base, bool varyAmount) {
    const int n = static_cast<int>(state.range(0));
    const SpriteFrame frame = Panel();
    std::vector<WidgetGeometry> geometry(n);
    size_t triangles = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            ImageSettings settings = base;
            if (varyAmount) settings.fillAmount = static_cast<float>(i % 97) / 97.0f;
            const Vector2 min{static_cast<float>(i % 40), static_cast<float>(i % 23)};
            BuildImageGeometry(frame, min, min + Vector2{20.0f + i % 300, 10.0f + i % 200}, Color::White,
                               settings, geometry[i]);
            triangles += geometry[i].indices.size() / 3;
        }
        benchmark::DoNotOptimize(triangles);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["per_image"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SlicedGeometry(benchmark::State& state) {
    ImageSettings settings;
    settings.type = ImageType::Sliced;
    Run(state, settings, false);
}

void BM_RadialFill(benchmark::State& state) {
    ImageSettings settings;
    settings.type = ImageType::Filled;
    settings.fillMethod = FillMethod::Radial360;
    Run(state, settings, true);
}

}  // namespace

BENCHMARK(BM_SlicedGeometry)->Arg(1000);
BENCHMARK(BM_RadialFill)->Arg(1000);
