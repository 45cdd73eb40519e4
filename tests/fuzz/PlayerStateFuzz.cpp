#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "foundation/PlayerData/PlayerLocalData.h"
#include "tests/fuzz/FuzzSupport.h"

// The player's state as the cloud copy hands it over (text) and as the start of a session reads it
// (PlayerData.json). What the game writes of a state it took must read back as the same state: a file
// it refuses next time would cost the player the progress in it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzing::Text(data, size);
    fuzzing::Run run;
    std::string problem;
    if (std::optional<PlayerLocalData> taken = PlayerLocalData::FromJson(text, problem)) {
        const std::string written = taken->ToJson();
        std::optional<PlayerLocalData> again = PlayerLocalData::FromJson(written, problem);
        if (!again || !problem.empty() || again->ToJson() != written) {
            std::fprintf(stderr, "fuzz: the written state does not read back (%s):\n%s\n", problem.c_str(),
                         written.c_str());
            std::abort();
        }
    }
    fuzzing::Write(fuzzing::DataFolder() / PlayerLocalData::FILE_NAME, text);
    (void)PlayerLocalData::GetJson();
    return 0;
}
