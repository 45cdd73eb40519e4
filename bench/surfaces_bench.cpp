#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Content/Resources.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Ray.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/PhysicsMaterial.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Surfaces/MeshRendererSurfaceIdentity.h"
#include "foundation/Surfaces/SurfaceManager.h"

namespace {

// The shipped surfaces, their manager and the audio service, in a runtime of their own.
struct SurfaceWorld {
    engine::Runtime runtime;
    SurfaceManager* manager = nullptr;
    SurfaceWorld() {
        AudioManager::LoadOrCreateInstance();
        SurfaceManager::Init();
        manager = SurfaceManager::Instance();
    }
    engine::BoxCollider* Floor(const char* material) {
        auto* box = engine::SceneObject::Create("Floor")->AddComponent<engine::BoxCollider>();
        box->GetTransform().SetPosition({0, -0.5f, 0});
        box->GetTransform().SetLocalScale({20, 1, 20});
        box->SetMaterial(engine::Resources::Load<engine::PhysicsMaterial>(material));
        return box;
    }
};

// A hit on a collider whose material is mapped: the common case of every step and shot.
void BM_SurfaceFromHit_Material(benchmark::State& state) {
    SurfaceWorld world;
    engine::RaycastHit hit;
    hit.collider = world.Floor("Physics/Gravel");
    if (!world.manager || !world.manager->GetSurfaceFromHit(hit)) state.SkipWithError("no surface");
    for (auto _ : state) benchmark::DoNotOptimize(world.manager->GetSurfaceFromHit(hit));
}
BENCHMARK(BM_SurfaceFromHit_Material)->Name("BM_SurfaceFromHit/Material");

// A hit on a 10,000-triangle mesh of eight sub-meshes, whose sub-mesh surface the identity answers;
// the triangle changes every time so no answer is remembered from the last.
void BM_SurfaceFromHit_Mesh(benchmark::State& state) {
    SurfaceWorld world;
    constexpr int COLUMNS = 100, ROWS = 50, SUB_MESHES = 8;
    std::vector<engine::Vector3> vertices;
    for (int z = 0; z <= ROWS; ++z)
        for (int x = 0; x <= COLUMNS; ++x) vertices.emplace_back(x, 0, z);
    std::vector<int> triangles;
    for (int z = 0; z < ROWS; ++z)
        for (int x = 0; x < COLUMNS; ++x) {
            const int a = z * (COLUMNS + 1) + x, row = COLUMNS + 1;
            for (int i : {a, a + row, a + row + 1, a, a + row + 1, a + 1}) triangles.push_back(i);
        }
    const int triangleCount = static_cast<int>(triangles.size() / 3);
    auto* mesh = engine::SceneObject::Create("Deck")->AddComponent<engine::MeshCollider>();
    mesh->SetMesh(vertices, triangles);
    mesh->SetSubMeshes(std::vector<int>(SUB_MESHES, triangleCount * 3 / SUB_MESHES));
    std::vector<DataIdReference<SurfaceDefinition>> surfaces;
    for (int s = 0; s < SUB_MESHES; ++s) surfaces.emplace_back(2 + s % 4);
    mesh->GetSceneObject().AddComponent<MeshRendererSurfaceIdentity>()->SetMaterialSurfaceData(surfaces);

    engine::RaycastHit hit;
    hit.collider = mesh;
    hit.triangleIndex = triangleCount - 1;
    if (!world.manager || !world.manager->GetSurfaceFromHit(hit)) state.SkipWithError("no surface");
    int triangle = 0;
    for (auto _ : state) {
        triangle = (triangle + 7919) % triangleCount;
        hit.triangleIndex = triangle;
        benchmark::DoNotOptimize(world.manager->GetSurfaceFromHit(hit));
    }
    state.counters["triangles"] = triangleCount;
}
BENCHMARK(BM_SurfaceFromHit_Mesh)->Name("BM_SurfaceFromHit/Mesh10000");

// What a footstep does: the ground probe, then the surface's pooled particles and its sound through the
// audio service (null back end). Game time moves past the sound's cooldown each step, and every few
// steps, out of the timing, frames run so the copies go back to their pool as they do in play.
void BM_Footstep(benchmark::State& state) {
    SurfaceWorld world;
    world.Floor("Physics/Gravel");
    world.runtime.Tick(1.0f / 60.0f);
    constexpr uint32_t GROUND_MASK = 115201u;
    const engine::Ray probe({0, 0.3f, 0}, {0, -1, 0});
    int steps = 0;
    for (auto _ : state) {
        world.runtime.GetClock().time += 0.31;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(probe, hit, 0.3f, GROUND_MASK, engine::QueryTriggerInteraction::Ignore))
            benchmark::DoNotOptimize(world.manager->SpawnEffectFromHit(hit, SurfaceEffectType::HardFootstep, 0.5f));
        if (++steps % 4 == 0) {
            state.PauseTiming();
            for (int f = 0; f < 3; ++f) world.runtime.Tick(1.0f / 3.0f);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Footstep);

}  // namespace
