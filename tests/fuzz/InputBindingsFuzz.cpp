#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/Input/InputBindingOverrides.h"
#include "tests/fuzz/FuzzSupport.h"

// The player's saved rebinding (the preference "rebinds"). What was taken must save as text that loads
// back to the same overrides, or the next start would lose them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Run run;
    if (!engine::InputBindingOverrides::LoadFromJson(fuzzing::Text(data, size))) return 0;
    const std::string saved = engine::InputBindingOverrides::SaveToJson();
    if (!engine::InputBindingOverrides::LoadFromJson(saved) ||
        engine::InputBindingOverrides::SaveToJson() != saved) {
        std::fprintf(stderr, "fuzz: the saved overrides do not load back:\n%s\n", saved.c_str());
        std::abort();
    }
    return 0;
}
