#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/BenchRuntime.h"
#include "character/Camera/CharacterShakeHandler.h"
#include "character/Character/Character.h"
#include "character/Character/FPSPlayer.h"
#include "character/Motion/AdditiveShakeMotion.h"
#include "character/Motion/MotionBehaviour.h"
#include "character/Motion/MotionMixer.h"
#include "character/Motion/ShakeEvents.h"
#include "character/Motion/Spring3D.h"
#include "character/Movement/CharacterControllerMotor.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Input/TouchControls.h"
#include "engine/Math/Quat.h"

namespace {

// One motion spring over one 60 fps frame (a single sub-step). The target swings every 64 frames so
// the spring never comes to rest and every call integrates.
void BM_Spring3DEvaluate(benchmark::State& state) {
    Spring3D spring;
    unsigned frame = 0;
    for (auto _ : state) {
        spring.SetTargetValue((++frame & 64u) ? glm::vec3(0.1f, -0.05f, 0.02f)
                                              : glm::vec3(-0.1f, 0.05f, 0.0f));
        benchmark::DoNotOptimize(spring.Evaluate(1.0f / 60.0f));
    }
}
BENCHMARK(BM_Spring3DEvaluate);

// A spring motion of the bench's own, for a head with fewer motions than asked for.
class SwingMotion final : public IMixedMotion {
public:
    float Multiplier() const override { return 1.0f; }
    void SetMultiplier(float) override {}
    void UpdateMotion(float) override {
        _position.SetTargetValue((++_frame & 64u) ? glm::vec3(0.01f, -0.02f, 0.0f)
                                                  : glm::vec3(-0.01f, 0.02f, 0.0f));
    }
    glm::vec3 GetPosition(float deltaTime) override { return _position.Evaluate(deltaTime); }
    glm::quat GetRotation(float) override { return glm::quat(1, 0, 0, 0); }

private:
    Spring3D _position;
    unsigned _frame = 0;
};

// The shipped player walking and turning on the course, with its head mixer holding the first
// `count` of its motions (topped up with swing motions when it has fewer).
class WalkingHead {
public:
    explicit WalkingHead(int count) {
        engine::StartupHooks::RunAll();
        engine::SceneLoader::Load("Course");
        // The course brings its own player: a second one would be the one the game lets go.
        FPSPlayer* player = _bench.runtime->FindObjectsOfType<FPSPlayer>().front();
        player->GetComponent<CharacterControllerMotor>()->Teleport(engine::Vector3(20, 0, 25),
                                                                   engine::Quat::Identity(), true);
        engine::TouchControls::SetAxis("Vertical", 1.0f);
        engine::TouchControls::SetAxis("Mouse X", 0.45f);
        _bench.runtime->RunFor(1.0f, FRAME);
        mixer = dynamic_cast<MotionMixer*>(player->HeadMotionMixer());
        own = mixer->MotionCount();
        for (int i = own; i < count; ++i)
            mixer->AddMixedMotion(_swings.emplace_back(std::make_unique<SwingMotion>()).get());
        // The motions past `count` leave; being components, they leave when disabled.
        auto motions = mixer->GetSceneObject().GetComponents<MotionBehaviour>();
        for (size_t i = static_cast<size_t>(count); i < motions.size(); ++i) motions[i]->SetEnabled(false);
    }
    ~WalkingHead() {
        for (auto& swing : _swings) mixer->RemoveMixedMotion(swing.get());
        engine::TouchControls::ReleaseAll();
    }
    void Frame() { _bench.runtime->Tick(FRAME); }

    static constexpr float FRAME = 1.0f / 60.0f;
    MotionMixer* mixer = nullptr;
    int own = 0;

private:
    BenchRuntime _bench;
    std::vector<std::unique_ptr<SwingMotion>> _swings;
};

// One physics step of the head mixer (every motion updated, its springs integrated and summed) and one
// interpolated frame. The world runs a frame, untimed, every 32 steps, so the motions keep following
// a walking, turning player instead of settling.
void BM_HeadMixerStep(benchmark::State& state) {
    WalkingHead head(static_cast<int>(state.range(0)));
    const float step = engine::Time::FixedDeltaTime();
    unsigned i = 0;
    for (auto _ : state) {
        if ((++i & 31u) == 0) {
            state.PauseTiming();
            head.Frame();
            state.ResumeTiming();
        }
        head.mixer->UpdateMotions(true, step);
        head.mixer->UpdateInterpolation();
    }
    state.counters["motions"] = head.mixer->MotionCount();
    state.counters["shipped"] = head.own;
}
BENCHMARK(BM_HeadMixerStep)->Arg(12)->Unit(benchmark::kMicrosecond);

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
