#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "character/Character/Character.h"
#include "character/Damage/HealthManager.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "survival/Sleep/CharacterSleepController.h"
#include "survival/Vitals/EnergyManager.h"
#include "survival/Vitals/HungerManager.h"
#include "survival/Vitals/ThirstManager.h"

using namespace engine;

namespace {

constexpr float STEP = 0.02f;

class BenchCharacter : public Character {
public:
    Transform& GetTransformOfBodyPoint(BodyPoint) const override { return GetTransform(); }
};

// One started character with health, a sleep controller and the three stats, all at half.
class VitalsCharacter {
public:
    VitalsCharacter() {
        std::filesystem::create_directories(_dataDir);
        setenv("PERSISTENT_DATA_DIR", _dataDir.c_str(), 1);
        _runtime = std::make_unique<Runtime>();
        SceneObject* root = SceneObject::Create("player");
        root->SetActive(false);
        root->AddComponent<BenchCharacter>();
        root->AddComponent<HealthManager>();
        root->AddComponent<CharacterSleepController>();
        hunger = root->AddComponent<HungerManager>();
        thirst = root->AddComponent<ThirstManager>();
        energy = root->AddComponent<EnergyManager>();
        root->SetActive(true);
        _runtime->RunFrames(1, STEP);
    }
    ~VitalsCharacter() {
        _runtime.reset();
        std::filesystem::remove_all(_dataDir);
    }

    HungerManager* hunger = nullptr;
    ThirstManager* thirst = nullptr;
    EnergyManager* energy = nullptr;

private:
    std::string _dataDir = "/tmp/camper_survival_bench_" + std::to_string(getpid());
    std::unique_ptr<Runtime> _runtime;
};

void BM_VitalsStep(benchmark::State& state) {
    VitalsCharacter player;
    for (auto _ : state) {
        // Held at half, so every step takes the same path: neither hurting nor healing.
        player.hunger->SetHunger(50);
        player.thirst->SetThirst(50);
        player.energy->SetEnergy(50);
        player.hunger->Tick(STEP);
        player.thirst->Tick(STEP);
        player.energy->Tick(STEP);
        benchmark::DoNotOptimize(player.energy->Energy());
    }
}
BENCHMARK(BM_VitalsStep);

}  // namespace
