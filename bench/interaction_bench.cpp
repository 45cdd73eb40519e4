// ---- interaction ----
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "character/Character/Character.h"
#include "engine/Core/Runtime.h"
#include "engine/Physics/BoxCollider.h"
#include "survival/Interaction/Interactable.h"
#include "survival/Interaction/InteractionHandler.h"

namespace {

class BenchLooker final : public Character {
public:
    engine::Transform& GetTransformOfBodyPoint(BodyPoint) const override { return GetTransform(); }
};

// One physics step's view ray and hover update among a field of interactable crates, the view moving to
// the next crate every step, so each step ends one hover and starts another.
void BM_InteractionStep(benchmark::State& state) {
    engine::Runtime runtime;
    const int count = static_cast<int>(state.range(0));
    constexpr int ROW = 40;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* crate = engine::SceneObject::Create("Crate " + std::to_string(i));
        crate->SetLayer(9);
        crate->GetTransform().SetPosition({static_cast<float>(i % ROW) * 1.5f, 0, 2 + (i / ROW) * 1.5f});
        crate->AddComponent<engine::BoxCollider>();
        crate->AddComponent<Interactable>();
    }
    engine::SceneObject* player = engine::SceneObject::Create("Player");
    player->SetActive(false);
    player->AddComponent<BenchLooker>();
    engine::SceneObject* view = engine::SceneObject::Create("View", &player->GetTransform());
    auto* handler = view->AddComponent<InteractionHandler>();
    handler->SetView(&view->GetTransform());
    player->SetActive(true);
    handler->SetInteractionEnabled(true);
    runtime.RunFrames(2, 0.02f);

    int column = 0;
    for (auto _ : state) {
        column = (column + 1) % ROW;
        view->GetTransform().SetLocalPosition({static_cast<float>(column) * 1.5f, 0, 0});
        handler->UpdateView();
        benchmark::DoNotOptimize(handler->Hoverable());
    }
    if (!handler->Hoverable()) state.SkipWithError("nothing hovered");
}
BENCHMARK(BM_InteractionStep)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
// ---- end of interaction ----
