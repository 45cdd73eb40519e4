/*
 * Times the building of a draw list from many mesh renderers seen by one camera. The scene is
 * seeded and stays still, so each pass culls and sorts the same input, and the drawn count is read
 * from the last pass.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Core/Runtime.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Random.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/DrawList.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/MeshRenderer.h"

using namespace engine;

namespace {

// Culling and sorting N mesh renderers scattered all around a camera (about half ahead of it, inside
// its view), with a handful of materials; no GPU work.
void BM_BuildDrawList(benchmark::State& state) {
    Runtime runtime;
    Random::Seed(7);
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<Material> materials[4] = {Material::Create("A"), Material::Create("B"), Material::Create("C"),
                                              Material::Create("D")};
    materials[3]->SetRenderQueue(3000);
    Camera* camera = SceneObject::Create("Eye")->AddComponent<Camera>();
    camera->SetFieldOfView(90.0f);
    camera->SetFarClipPlane(200.0f);
    const char* meshes[] = {"Cube", "Sphere", "Cylinder"};
    for (int i = 0; i < n; ++i) {
        MeshRenderer* renderer = SceneObject::Create("Prop")->AddComponent<MeshRenderer>();
        renderer->SetMesh(meshes[i % 3]);
        // The renderers are given a bare pointer; the array above keeps ownership and outlives the
        // timed loop.
        renderer->SetSharedMaterial(materials[i % 4].get());
        // Ahead within the view, or anywhere behind.
        const float z = Random::Range(1.0f, 100.0f);
        // At 90 degrees the view's half-width equals the depth, so 0.9 of it stays inside: at z =
        // 10, x lies within 9 and y within 4.5.
        const float spread = z * 0.9f;
        glm::vec3 position(Random::Range(-spread, spread), Random::Range(-spread * 0.5f, spread * 0.5f), z);
        // Mirrors every odd renderer through the origin, where the camera was left, which puts it
        // behind.
        if (i % 2) position = -position;
        renderer->GetTransform().SetPosition(position);
    }
    DrawList list;
    // An untimed first build, so the list's storage has grown before timing starts.
    list.Build(*camera, 16.0f / 9.0f);
    for (auto _ : state) {
        list.Build(*camera, 16.0f / 9.0f);
        benchmark::DoNotOptimize(list.Items().data());
    }
    state.counters["drawn"] = static_cast<double>(list.RenderersDrawn());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BuildDrawList)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

