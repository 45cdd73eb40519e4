#include <cstddef>
#include <cstdint>

#include "engine/Services/SavedGames.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "tests/fuzz/FuzzSupport.h"

// The saved-games stand-in's copy of the player state: the input is both its header
// ("<name>.meta.json", read when the game is opened) and its data (handed to the player state), as
// loading the state from the cloud reads them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzing::Text(data, size);
    fuzzing::Run run;
    const std::string name(PlayerLocalData::CLOUD_SAVE_NAME);
    fuzzing::Write(fuzzing::CloudFolder() / (name + ".meta.json"), text);
    fuzzing::Write(fuzzing::CloudFolder() / (name + ".data"), text);
    engine::SavedGames::SignIn(nullptr);
    run.Frames(2);
    PlayerLocalData::LoadFromCloud(nullptr, nullptr);
    // Open, then read: each answers a frame after its call.
    run.Frames(4);
    return 0;
}
