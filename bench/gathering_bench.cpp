/*
 * Times how long the gauge's FindTree takes to pick one tree out of many that share a definition.
 * The setup places the trees, shows the gauge for that definition and runs two frames; the timed
 * loop then repeats one search from a player who never moves.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Content/Resources.h"
#include "engine/Core/Runtime.h"
#include "engine/Physics/BoxCollider.h"
#include "survival/Gathering/Gatherable.h"
#include "survival/Gathering/GatherableDefinition.h"
#include "survival/Gathering/TreeHealthIndicatorUI.h"

namespace {

// The health gauge's search for the tree to show, in a forest of gatherables of which 30 stand
// within its reach around the player (some behind, so the view test counts), the rest far off.
void BM_FindTree(benchmark::State& state) {
    engine::Runtime runtime;
    auto* pine = static_cast<GatherableDefinition*>(
        engine::Resources::AddManual("Gathering/BenchPine", std::make_unique<GatherableDefinition>()));
    constexpr int NEAR = 30;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        glm::vec3 position;
        if (i < NEAR) {
            // Steps of 12 degrees close a full circle over 30 trees while the radius grows from
            // 1.5 to just under 5. Tree 15 gets 180 degrees and radius 3.25, so z is -3.25.
            const float angle = glm::radians(12.0f * static_cast<float>(i));
            const float radius = 1.5f + 3.5f * static_cast<float>(i) / NEAR;
            position = {radius * std::sin(angle), 0.0f, radius * std::cos(angle)};
        } else {
            const int far = i - NEAR;
            // Rows of 40, outside the ring: tree 999 has far = 969, column 9, row 24, so x = -55
            // and z = 130.
            position = {-100.0f + static_cast<float>(far % 40) * 5.0f, 0.0f, 10.0f + static_cast<float>(far / 40) * 5.0f};
        }
        engine::SceneObject* tree = engine::SceneObject::Create("Tree " + std::to_string(i));
        // Kept inactive until layer, position, collider and definition are all set.
        tree->SetActive(false);
        tree->SetLayer(15);
        tree->GetTransform().SetPosition(position);
        tree->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 3.0f, 0.6f});
        tree->AddComponent<Gatherable>()->SetDefinition(pine);
        tree->SetActive(true);
    }
    engine::SceneObject* player = engine::SceneObject::Create("Player");
    auto* gauge = engine::SceneObject::Create("Gauge")->AddComponent<TreeHealthIndicatorUI>();
    gauge->ShowIndicator({pine});
    runtime.RunFrames(2, 0.02f);

    for (auto _ : state) benchmark::DoNotOptimize(gauge->FindTree(player->GetTransform()));
    // A search that finds nothing would still give a timing, so it is reported as an error.
    if (!gauge->FindTree(player->GetTransform())) state.SkipWithError("no tree found");
}
BENCHMARK(BM_FindTree)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
