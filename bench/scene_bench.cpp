#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "app/CampRun.h"
#include "app/HeadlessAct.h"
#include "character/Character/Player.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Content/StartupHooks.h"
#include "engine/Content/Template.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/Input.h"
#include "engine/Input/TouchControls.h"
#include "engine/Math/Random.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/MeshRenderer.h"
#include "engine/Rendering/RenderBackend.h"

using namespace engine;

namespace {

// The camp's own pickups and a shipped interactable, cycled through the extra things.
const char* const PICKUPS[] = {"Pickups/CannedBeans", "Pickups/FirewoodAndRope", "Pickups/Hatchet"};
const char* const INTERACTABLE = "Samples/Interactables/SupplyChest";
// The walk circles the camp's middle; the extras stand in the ring outside it, on the 40 m ground.
constexpr float CLEAR_RADIUS = 7.0f;
constexpr float OUTER_RADIUS = 19.0f;

glm::vec3 SpotInTheCamp() {
    const float angle = Random::Range(0.0f, 6.2831853f);
    const float radius = Random::Range(CLEAR_RADIUS, OUTER_RADIUS);
    return {radius * std::cos(angle), 0.15f, radius * std::sin(angle)};
}

// A static rock: a collider the character and the view ray meet, and a mesh the draw list culls.
void AddProp(Material* material) {
    SceneObject* rock = SceneObject::Create("Bench Rock");
    rock->GetTransform().SetPosition(SpotInTheCamp());
    rock->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    SceneObject* visual = SceneObject::Create("Visual", &rock->GetTransform());
    visual->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    auto* renderer = visual->AddComponent<MeshRenderer>();
    renderer->SetMesh("Cube");
    renderer->SetSharedMaterial(material);
}

// Props, interactables and pickups in equal shares; false when shipped content is missing.
bool SpreadExtras(int count) {
    Material* material = Resources::Load<Material>("Materials/Rock");
    const Template* chest = Resources::Load<Template>(INTERACTABLE);
    const Template* pickups[3] = {};
    for (int i = 0; i < 3; ++i) pickups[i] = Resources::Load<Template>(PICKUPS[i]);
    if (!material || !chest || !pickups[0] || !pickups[1] || !pickups[2]) return false;
    for (int i = 0; i < count; ++i) {
        switch (i % 3) {
            case 0:
                AddProp(material);
                break;
            case 1:
                Instantiate(*chest, SpotInTheCamp(), glm::quat(1, 0, 0, 0));
                break;
            default:
                Instantiate(*pickups[(i / 3) % 3], SpotInTheCamp(), glm::quat(1, 0, 0, 0));
                break;
        }
    }
    return true;
}

// One whole headless frame of the camp as the headless run plays it (physics, the character and its
// states, the view ray, the inventory, footsteps through the null audio back end, the null renderer's
// draw list), with the player walking a slow circle round the camp's middle; `extra` more things stand
// around it.
void BM_SceneFrame(benchmark::State& state, int extra) {
    Runtime runtime("Boot");
    NullRenderBackend renderer;
    runtime.SetRenderBackend(&renderer);
    Random::Seed(7);
    // The managers the hooks make belong to a runtime: each run of the benchmark has a new one.
    StartupHooks::RunAll();
    if (!SceneLoader::Load(CAMP_SCENE)) {
        state.SkipWithError("the camp scene does not load");
        return;
    }
    if (!SpreadExtras(extra)) {
        state.SkipWithError("shipped props are missing");
        return;
    }
    runtime.RunFrames(2, HEADLESS_FRAME_TIME);
    Player* player = Player::LocalPlayer();
    if (!player) {
        state.SkipWithError("the camp has no player");
        return;
    }
    // A circle some 7 m across at walking speed, inside the cleared middle and through the camp's own pickups.
    TouchControls::SetAxis(Input::VERTICAL, 1.0f);
    TouchControls::SetAxis(Input::MOUSE_X, 0.7f);
    // Up to walking speed, and every frame's lists at their steady size.
    runtime.RunFrames(60, HEADLESS_FRAME_TIME);
    for (auto _ : state) runtime.Tick(HEADLESS_FRAME_TIME);
    TouchControls::ReleaseAll();
    state.counters["drawn"] = static_cast<double>(renderer.RenderersDrawn());
    state.counters["updating"] = static_cast<double>(runtime.UpdatingBehaviourCount());
}

[[maybe_unused]] const bool s_registered = [] {
    benchmark::RegisterBenchmark("BM_SceneFrame", BM_SceneFrame, 0)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SceneFrame/1000", BM_SceneFrame, 1000)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
