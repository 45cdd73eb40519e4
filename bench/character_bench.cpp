#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench/BenchRuntime.h"
#include "character/Camera/BodyLeanHandler.h"
#include "character/Camera/CharacterShakeHandler.h"
#include "character/Character/FPSPlayer.h"
#include "character/Damage/HealthManager.h"
#include "character/Movement/CharacterControllerMotor.h"
#include "character/Movement/PlayerMovementController.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Content/Template.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Input/TouchControls.h"
#include "engine/Math/Quat.h"
#include "engine/Physics/BoxCollider.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int BOXES = 1000;
// The player walks a circle of about this radius (m) around this point of the course's open ground.
const Vector3 LAP_CENTRE(25.0f, 0.0f, 25.0f);
constexpr float LAP_RADIUS = 5.0f;
// The course's ground is 80 × 80 around the origin; its built features lie within these bounds.
constexpr float GROUND_HALF = 40.0f;

bool OnTheCourseFeatures(const Vector3& p) {
    const bool nearTheStart = p.x > -12.0f && p.x < 13.0f && p.z > -12.0f && p.z < 16.0f;
    const bool byTheLookout = p.x > -25.0f && p.x < -15.0f && p.z > -25.0f && p.z < -15.0f;
    return nearTheStart || byTheLookout;
}

// The shipped course with 1,000 static crates scattered over its ground (seeded), leaving the built
// features and the player's lap clear, and the shipped player walking and turning round the lap.
class PlayerOnTheCourse {
public:
    PlayerOnTheCourse() {
        StartupHooks::RunAll();
        SceneLoader::Load("Course");
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> place(-GROUND_HALF + 1.0f, GROUND_HALF - 1.0f);
        std::uniform_real_distribution<float> side(0.3f, 2.0f);
        std::uniform_real_distribution<float> tall(0.2f, 2.5f);
        for (int placed = 0; placed < BOXES;) {
            const Vector3 size(side(rng), tall(rng), side(rng));
            const Vector3 centre(place(rng), size.y * 0.5f, place(rng));
            if (OnTheCourseFeatures(centre) || glm::length(centre - LAP_CENTRE) < LAP_RADIUS + 3.0f) continue;
            SceneObject* object = SceneObject::Create("Crate");
            object->SetLayer(8);  // StaticWorld
            object->GetTransform().SetPosition(centre);
            object->AddComponent<BoxCollider>()->SetSize(size);
            ++placed;
        }
        // The course brings its own player: a second one would be the one the game lets go.
        const std::vector<FPSPlayer*> players = _bench.runtime->FindObjectsOfType<FPSPlayer>();
        SceneObject* player = &players.front()->GetSceneObject();
        motor = player->GetComponent<CharacterControllerMotor>();
        motor->Teleport(LAP_CENTRE - Vector3(LAP_RADIUS, 0, 0), Quat::Identity(), true);
        controller = player->GetComponent<PlayerMovementController>();
        lean = player->GetComponent<BodyLeanHandler>();
        health = player->GetComponent<HealthManager>();
        // Forward at walking speed while the view turns: a circle of about the lap's radius.
        TouchControls::SetAxis("Vertical", 1.0f);
        TouchControls::SetAxis("Mouse X", 0.45f);
        _bench.runtime->RunFor(2.0f, FRAME);
    }
    ~PlayerOnTheCourse() { TouchControls::ReleaseAll(); }

    void Frame() { _bench.runtime->Tick(FRAME); }

    CharacterControllerMotor* motor = nullptr;
    PlayerMovementController* controller = nullptr;
    BodyLeanHandler* lean = nullptr;
    HealthManager* health = nullptr;

private:
    BenchRuntime _bench;
};

// One frame of the whole player on the course: input, look, the movement controller and its
// states, and the motor on the capsule controller.
void BM_PlayerFrame(benchmark::State& state) {
    PlayerOnTheCourse course;
    for (auto _ : state) course.Frame();
    const Vector3 v = course.motor->Velocity();
    state.counters["speed"] = glm::length(Vector3(v.x, 0, v.z));
    state.counters["state"] = static_cast<double>(course.controller->ActiveState());
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);

// The same frame with the body leaning right as it walks, so the lean's room is measured each frame
// beside the two motion mixers, the field of view, the camera height and stamina.
void BM_PlayerFrameFull(benchmark::State& state) {
    PlayerOnTheCourse course;
    for (auto _ : state) {
        if (course.lean && course.lean->LeanState() == BodyLeanState::Center) {
            state.PauseTiming();
            course.lean->SetLeanState(BodyLeanState::Right);
            state.ResumeTiming();
        }
        course.Frame();
    }
    state.counters["leaning"] = course.lean && course.lean->LeanState() != BodyLeanState::Center;
}
BENCHMARK(BM_PlayerFrameFull)->Unit(benchmark::kMicrosecond);

// One lean test: the sphere cast beside the head among the course's 1,000 crates.
void BM_CanLean(benchmark::State& state) {
    PlayerOnTheCourse course;
    TouchControls::ReleaseAll();
    for (int i = 0; i < 30; ++i) course.Frame();  // standing still
    for (auto _ : state) benchmark::DoNotOptimize(course.lean->CanLean(BodyLeanState::Right));
}
BENCHMARK(BM_CanLean);

// One hit of 30 through the health manager to the shake handler and into the head's shake motion,
// with the health given back (a few nanoseconds) so every hit counts.
void BM_DamageShake(benchmark::State& state) {
    PlayerOnTheCourse course;
    const DamageArgs hit(DamageType::Generic);
    int hits = 0;
    for (auto _ : state) {
        course.health->ReceiveDamage(30.0f, hit);
        course.health->RestoreHealth(30.0f);
        // Now and then the shakes play out, so the shared pool of 16 never runs dry.
        if (++hits == 8) {
            state.PauseTiming();
            for (int f = 0; f < 30; ++f) course.Frame();
            hits = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DamageShake);

}  // namespace
