#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Rendering/DisplaySettings.h"
#include "engine/Rendering/FontAtlas.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/EventData.h"
#include "engine/Widgets/GraphicRaycaster.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/Text.h"
#include "engine/Widgets/TextLayout.h"
#include "engine/Widgets/UiImage.h"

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

// A 1280 x 720 screen-space canvas with `images` images spread over it (or all in its middle) and
// `texts` labels of about 10 characters: a busy inventory screen.
class UiScene {
public:
    UiScene(int images, int texts, bool overlapping) {
        DisplaySettings::SetResolution(1280, 720, FullScreenMode::Windowed);
        Scene& scene = _runtime.CreateScene("Ui");
        SceneObject* root = SceneObject::Create("Canvas", scene);
        canvas = root->AddComponent<Canvas>();
        raycaster = root->AddComponent<GraphicRaycaster>();
        for (int i = 0; i < images; ++i) {
            SceneObject* o = SceneObject::Create("Slot", &root->GetTransform());
            auto* image = o->AddComponent<UiImage>();
            image->GetRectTransform().SetSizeDelta({40, 40});
            const Vector2 at = overlapping ? Vector2(0.0f) : Vector2(static_cast<float>(i % 30) * 42 - 620, static_cast<float>(i / 30) * 20 - 340);
            image->GetRectTransform().SetAnchoredPosition(at);
            this->images.push_back(image);
        }
        for (int i = 0; i < texts; ++i) {
            SceneObject* o = SceneObject::Create("Label", &root->GetTransform());
            auto* text = o->AddComponent<Text>();
            text->GetRectTransform().SetSizeDelta({120, 24});
            text->GetRectTransform().SetAnchoredPosition({static_cast<float>(i % 10) * 125 - 560, static_cast<float>(i / 10) * 30 - 300});
            text->SetText("Beans x" + std::to_string(100 + i));
            labels.push_back(text);
        }
        Canvas::ForceUpdateCanvases();
    }

    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    std::vector<UiImage*> images;
    std::vector<Text*> labels;

private:
    Runtime _runtime;
};

// Every image's colour and every label's text change, then the canvas is brought up to date: the
// worst frame, where the whole batch is made again.
void BM_CanvasRebuild(benchmark::State& state) {
    UiScene ui(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) / 10, false);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        const float shade = static_cast<float>(frame % 2);
        for (UiImage* image : ui.images) image->SetColor({shade, 1.0f, 1.0f, 1.0f});
        for (size_t i = 0; i < ui.labels.size(); ++i) ui.labels[i]->SetText("Beans x" + std::to_string(frame + static_cast<int>(i)));
        Canvas::ForceUpdateCanvases();
        benchmark::DoNotOptimize(ui.canvas->Batch().vertices.data());
    }
    if (ui.canvas->RebuildCount() < static_cast<uint64_t>(frame)) state.SkipWithError("the canvas was not rebuilt");
}
BENCHMARK(BM_CanvasRebuild)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same canvas with nothing changed: what every quiet frame pays.
void BM_CanvasUnchanged(benchmark::State& state) {
    UiScene ui(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) / 10, false);
    const uint64_t rebuilds = ui.canvas->RebuildCount();
    for (auto _ : state) Canvas::ForceUpdateCanvases();
    if (ui.canvas->RebuildCount() != rebuilds) state.SkipWithError("the canvas was rebuilt");
}
BENCHMARK(BM_CanvasUnchanged)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One pointer position through the raycaster over images all stacked at that point: every one is hit.
void BM_GraphicRaycast(benchmark::State& state) {
    UiScene ui(static_cast<int>(state.range(0)), 0, true);
    PointerEventData pointer;
    pointer.position = {640, 360};
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        hits.clear();
        ui.raycaster->Raycast(pointer, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    if (hits.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("not every image was hit");
}
BENCHMARK(BM_GraphicRaycast)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
