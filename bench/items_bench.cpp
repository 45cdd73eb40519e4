// ---- player state ----
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Core/Runtime.h"
#include "foundation/PlayerData/PlayerLocalData.h"

namespace {

// One setter and the whole-file rewrite it causes, on a played state of a realistic size.
void BM_PlayerStateRewrite(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "camper-bench-player-state";
    std::filesystem::create_directories(folder);
    setenv("PERSISTENT_DATA_DIR", folder.c_str(), 1);
    engine::Runtime runtime;
    PlayerLocalData::Unload();
    for (int i = 0; i < 8; ++i) {
        PlayerLocalData::SavePlayerPosition("Scene" + std::to_string(i), {1, 2, 3}, {1, 0, 0, 0});
        PlayerLocalData::AddPlayerVehicle(i);
    }
    PlayerLocalData::SaveInventoryJson(R"([{"itemId":1,"stackCount":3},{"itemId":2,"stackCount":12}])");
    int32_t value = 0;
    for (auto _ : state) PlayerLocalData::SetCurrentSessionTime(++value);
    PlayerLocalData::Unload();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    unsetenv("PERSISTENT_DATA_DIR");
}
BENCHMARK(BM_PlayerStateRewrite)->Unit(benchmark::kMicrosecond);

// The same state turned into its file text alone: what the rewrite costs before the disk.
void BM_PlayerStateToJson(benchmark::State& state) {
    PlayerLocalData data;
    for (int i = 0; i < 8; ++i) {
        data.playerPositions.push_back({"Scene" + std::to_string(i), 1, 2, 3, 0, 0, 0});
        data.playerVehicles.push_back(std::make_shared<PlayerLocalData::PlayerVehicle>());
    }
    data.savedInventoryJson = R"([{"itemId":1,"stackCount":3},{"itemId":2,"stackCount":12}])";
    for (auto _ : state) benchmark::DoNotOptimize(data.ToJson());
}
BENCHMARK(BM_PlayerStateToJson)->Unit(benchmark::kMicrosecond);

}  // namespace
// ---- end of player state ----
