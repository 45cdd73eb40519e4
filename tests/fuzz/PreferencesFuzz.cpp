#include <cstddef>
#include <cstdint>

#include "engine/Services/Preferences.h"
#include "tests/fuzz/FuzzSupport.h"

// Preferences.json, read on first use; then every key the file names asked for as each type.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzing::Text(data, size);
    fuzzing::Run run;
    fuzzing::Write(fuzzing::DataFolder() / "Preferences.json", text);
    engine::Preferences::Reload();
    for (const std::string& key : fuzzing::ObjectKeys(text, 16)) {
        (void)engine::Preferences::HasKey(key);
        (void)engine::Preferences::GetInt(key, 7);
        (void)engine::Preferences::GetFloat(key, 0.5f);
        (void)engine::Preferences::GetString(key, "none");
    }
    return 0;
}
