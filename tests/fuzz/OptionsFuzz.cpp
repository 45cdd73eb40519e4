#include <cstddef>
#include <cstdint>

#include "foundation/Options/AudioOptions.h"
#include "foundation/Options/GameplayOptions.h"
#include "foundation/Options/GraphicsOptions.h"
#include "foundation/Options/InputOptions.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The set's start-up with the input as its saved file, which also applies it; then the file read again
// as reverting edits does, and the set written back as saving does.
template <class Set>
void Load(std::string_view text) {
    fuzzing::Write(UserOptionsUtility::GetSavePath<Set>(), text);
    Set::CreateInstance();
    Set* set = Set::Instance();
    if (!set) return;
    (void)set->LoadFromFile();
    (void)set->ToFileText();
}

}  // namespace

// The four option files under "Options" in the persistent data folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzing::Text(data, size);
    fuzzing::Run run;
    Load<AudioOptions>(text);
    Load<GameplayOptions>(text);
    Load<GraphicsOptions>(text);
    Load<InputOptions>(text);
    return 0;
}
