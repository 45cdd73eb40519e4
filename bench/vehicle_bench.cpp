#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchDriving.h"
#include "bench/BenchRuntime.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Quat.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/RaycastVehicle.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Physics/TerrainCollider.h"
#include "engine/Physics/WheelCollider.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Input.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"

using namespace engine;

namespace {

constexpr float STEP = 0.02f;
constexpr int GRID = 129;
constexpr float FIELD = 200.0f;

// Rolling ground of gentle waves, its corner at (-100, 0, -100).
void CreateField() {
    std::vector<float> heights(GRID * GRID);
    for (int z = 0; z < GRID; ++z)
        for (int x = 0; x < GRID; ++x) {
            const float wx = FIELD * x / (GRID - 1), wz = FIELD * z / (GRID - 1);
            heights[z * GRID + x] = 0.5f + 0.4f * std::sin(wx / 7.0f) * std::cos(wz / 9.0f);
        }
    SceneObject* ground = SceneObject::Create("Field");
    ground->GetTransform().SetPosition(Vector3(-FIELD * 0.5f, 0.0f, -FIELD * 0.5f));
    auto* terrain = ground->AddComponent<TerrainCollider>();
    terrain->SetSize(Vector2(FIELD, FIELD));
    terrain->SetHeights(GRID, GRID, std::move(heights));
}

// A 2,000 kg van with four wheels, its wheels' rear pair driven.
std::vector<WheelCollider*> CreateVan(const Vector3& at) {
    SceneObject* object = SceneObject::Create("Van");
    object->GetTransform().SetPosition(at);
    object->AddComponent<BoxCollider>()->SetSize(Vector3(1.8f, 0.8f, 4.2f));
    object->AddComponent<Rigidbody>()->SetMass(2000.0f);
    object->AddComponent<RaycastVehicle>();
    std::vector<WheelCollider*> wheels;
    for (int i = 0; i < 4; ++i) {
        SceneObject* child = SceneObject::Create("Wheel" + std::to_string(i));
        child->GetTransform().SetParent(&object->GetTransform(), false);
        child->GetTransform().SetLocalPosition(Vector3(i % 2 ? 0.8f : -0.8f, -0.5f, i < 2 ? 1.5f : -1.5f));
        auto* wheel = child->AddComponent<WheelCollider>();
        wheel->SetRoles(i < 2, i >= 2, true);
        wheels.push_back(wheel);
    }
    return wheels;
}

// One fixed step of `cars` vans driving over the field.
void BM_VehicleFixedStep(benchmark::State& state) {
    auto runtime = std::make_unique<Runtime>();
    runtime->GetClock().fixedDeltaTime = STEP;
    CreateField();
    const int cars = static_cast<int>(state.range(0));
    std::vector<WheelCollider*> wheels;
    std::vector<std::pair<RaycastVehicle*, Vector3>> starts;
    for (int i = 0; i < cars; ++i) {
        const Vector3 at((i % 5) * 6.0f - 12.0f, 2.5f, (i / 5) * 10.0f - 20.0f);
        const std::vector<WheelCollider*> van = CreateVan(at);
        wheels.insert(wheels.end(), van.begin(), van.end());
        starts.emplace_back(van.front()->GetComponentInParent<RaycastVehicle>(), at);
    }
    for (WheelCollider* wheel : wheels) wheel->SetMotorTorque(300.0f);
    runtime->RunFrames(50, STEP);
    // Every few seconds of driving the vans go back to their starts, so every step measured is of vans
    // on the field rather than of vans that left it.
    int steps = 0;
    for (auto _ : state) {
        runtime->RunFrames(1, STEP);
        if (++steps % 250 == 0) {
            state.PauseTiming();
            for (auto& [vehicle, at] : starts) vehicle->Transport(at, Quat::Identity());
            runtime->RunFrames(25, STEP);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * cars);
}
BENCHMARK(BM_VehicleFixedStep)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

// One game frame at 60 a second of the driving course with the player's van at the wheel down its
// straight: the controller's drive, its fixed steps, the fuel loop, the experience routine and the
// vehicle camera, in the shipped scene.
void BM_DrivenVanFrame(benchmark::State& state) {
    constexpr float FRAME = 1.0f / 60.0f;
    BenchRuntime bench;
    Runtime& runtime = *bench.runtime;
    if (!SceneLoader::Load("Road")) {
        state.SkipWithError("the driving course did not load");
        return;
    }
    runtime.RunFrames(2, FRAME);
    Veltrum_CarController* van = Veltrum_SceneManager::Instance()->activePlayerVehicle.Get();
    if (!van) {
        state.SkipWithError("the course has no player's van");
        return;
    }
    const Vector3 start = van->GetTransform().Position();
    van->Inputs()->OverrideInputs({.throttleInput = 0.5f});
    runtime.RunFrames(300, FRAME);
    // Back to the start well before the teleporter.
    TimeDrivingFrames(state, runtime, *van, start, 800.0f);
}
BENCHMARK(BM_DrivenVanFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
