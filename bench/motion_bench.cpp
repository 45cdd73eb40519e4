#include <benchmark/benchmark.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "character/Camera/CharacterShakeHandler.h"
#include "character/Character/Character.h"
#include "character/Motion/AdditiveShakeMotion.h"
#include "character/Motion/MotionMixer.h"
#include "character/Motion/ShakeEvents.h"
#include "character/Motion/Spring3D.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"

namespace {

// One motion spring over one 60 fps frame (a single sub-step). The target swings every 64 frames so
// the spring never comes to rest and every call integrates.
void BM_Spring3DEvaluate(benchmark::State& state) {
    Spring3D spring;
    unsigned frame = 0;
    for (auto _ : state) {
        spring.SetTargetValue((++frame & 64u) ? glm::vec3(0.1f, -0.05f, 0.02f) : glm::vec3(-0.1f, 0.05f, 0.0f));
        benchmark::DoNotOptimize(spring.Evaluate(1.0f / 60.0f));
    }
}
BENCHMARK(BM_Spring3DEvaluate);

}  // namespace

namespace {

// A character whose body points are all its own transform.
class BenchCharacter : public Character {
public:
    engine::Transform& GetTransformOfBodyPoint(BodyPoint) const override { return GetTransform(); }
};

// A shake broadcast to `range(0)` characters with a shake handler each, spread in a line so that half
// of them lie within the radius. The pool of 16 is drained after the first few broadcasts, as in a burst
// of explosions, so the steady state is the broadcast and the refused requests of those in reach.
void BM_ShakeBroadcast(benchmark::State& state) {
    auto runtime = std::make_unique<engine::Runtime>();
    auto shake = engine::DataAsset::CreateInstance<ShakeMotionData>();
    shake->LoadFromJson({{"_positionShake", {{"Duration", 0.2}, {"XAmplitude", 0.5}}},
                         {"_rotationShake", {{"Duration", 0.3}, {"XAmplitude", 1}, {"YAmplitude", 1}}}});
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::SceneObject* root = engine::SceneObject::Create("character");
        root->SetActive(false);
        root->GetTransform().SetPosition({0, 0, 20.0f * static_cast<float>(i) / static_cast<float>(count)});
        root->AddComponent<BenchCharacter>();
        root->AddComponent<MotionMixer>()->SetTargetTransform(&root->GetTransform());
        auto* motion = root->AddComponent<AdditiveShakeMotion>();
        root->AddComponent<CharacterShakeHandler>()->SetShakeMotions(motion, motion);
        root->SetActive(true);
    }
    runtime->RunFrames(2, 1.0f / 60.0f);
    if (ShakeEvents::ReceiverCount() != count) state.SkipWithError("the handlers did not register");
    for (auto _ : state) ShakeEvents::DoShake(glm::vec3(0), shake.get(), 10.0f, 1.0f);
}
BENCHMARK(BM_ShakeBroadcast)->Arg(100);

}  // namespace
