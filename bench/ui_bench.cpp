#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Rendering/FontAtlas.h"
#include "engine/Widgets/TextLayout.h"

using namespace engine;

namespace {

// N labels of 40 characters laid out in one frame through one reused layout, as a canvas of item
// names and counts would: centred, wrapping in a box a little narrower than the text.
void BM_TextLayout(benchmark::State& state) {
    FontAtlas font;
    std::string error;
    if (!font.Load(FontAtlas::DEFAULT_FONT, error)) {
        state.SkipWithError(("no font: " + error).c_str());
        return;
    }
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> labels;
    for (int i = 0; i < n; ++i) labels.push_back("Tinned beans, x" + std::to_string(1000 + i) + " (best before: 2031.)");
    TextSettings settings;
    settings.font = &font;
    settings.size = 18.0f;
    settings.alignX = TextAlignX::Center;
    settings.alignY = TextAlignY::Middle;
    settings.wrap = true;
    TextLayout layout;
    size_t quads = 0;
    for (auto _ : state) {
        for (const std::string& label : labels) {
            layout.Build(label, settings, {240.0f, 60.0f});
            quads += layout.Quads().size();
        }
        benchmark::DoNotOptimize(quads);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TextLayout)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
