#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/Audio/AudioClip.h"
#include "engine/Core/Runtime.h"
#include "foundation/Audio/AudioManager.h"

using namespace engine;

namespace {

// A runtime with the shipped audio manager (its mixer and groups) on the null back end; the option
// files go to a throw-away folder, never the player's.
struct AudioWorld {
    AudioWorld() {
        const auto folder = std::filesystem::temp_directory_path() / "camper-audio-bench";
        std::filesystem::create_directories(folder);
        setenv("PERSISTENT_DATA_DIR", folder.c_str(), 1);
        runtime = std::make_unique<Runtime>();
        AudioManager::LoadOrCreateInstance();
        manager = AudioManager::Instance();
        clip = AudioClip::Create("Step", 0.35f);
        runtime->Tick(1.0f / 60);
    }
    ~AudioWorld() {
        clip.reset();
        runtime.reset();
        unsetenv("PERSISTENT_DATA_DIR");
    }

    std::unique_ptr<Runtime> runtime;
    AudioManager* manager = nullptr;
    std::unique_ptr<AudioClip> clip;
};

// N one-shots at points through the spatial pool: hand-out, stop, set up, start and the play's record.
void BM_PlayClipAtPoint(benchmark::State& state) {
    AudioWorld world;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < n; ++i) world.manager->PlayClipAtPoint(world.clip.get(), glm::vec3(i, 0, 0));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlayClipAtPoint)->Arg(1000);

// N lends of a spatial source to one of two objects (feet and hands), without a clip so only the pool
// works: each hand-out takes the source back from the object its slot lent it to before (the release)
// and lends it to the other one (the get).
void BM_PoolGetRelease(benchmark::State& state) {
    AudioWorld world;
    Transform* holders[] = {&SceneObject::Create("Feet")->GetTransform(),
                            &SceneObject::Create("Hands")->GetTransform()};
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < n; ++i) world.manager->PlayClipAtTransformDelayed(nullptr, *holders[i & 1], 0.0f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PoolGetRelease)->Arg(1000);

}  // namespace
