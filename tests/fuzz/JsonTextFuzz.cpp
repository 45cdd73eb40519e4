#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/Files/AtomicFile.h"
#include "engine/Files/JsonText.h"
#include "tests/fuzz/FuzzSupport.h"

// Text turned into JSON at both nesting limits and previewed as a log line would show it, then the
// same bytes read as a file the player holds (moved aside when broken) and as a content file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzing::Text(data, size);
    for (int depth : {engine::kPlayerFileDepth, engine::kContentFileDepth}) {
        const engine::JsonParse parsed = engine::ParseJson(text, depth);
        if (parsed) (void)engine::JsonPreview(*parsed.value);
    }
    fuzzing::Run run;
    (void)engine::AtomicFile::ReadJson(fuzzing::Write(fuzzing::DataFolder() / "Player.json", text));
    (void)engine::ReadContentJson(fuzzing::Write(fuzzing::ContentFolder() / "Content.json", text));
    return 0;
}
