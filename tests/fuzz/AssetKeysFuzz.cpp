#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Content/AssetCatalog.h"
#include "engine/Files/JsonText.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr size_t MAX_KEYS = 4;

// The keys the file lists, as the game would ask for them.
std::vector<std::string> ListedKeys(std::string_view text) {
    std::vector<std::string> keys;
    const engine::JsonParse parsed = engine::ParseJson(text, engine::kContentFileDepth);
    if (!parsed || !parsed.value->is_object()) return keys;
    const auto entries = parsed.value->find("entries");
    if (entries == parsed.value->end() || !entries->is_array()) return keys;
    for (const auto& entry : *entries) {
        if (keys.size() == MAX_KEYS) break;
        if (entry.is_object() && entry.contains("key") && entry["key"].is_string())
            keys.push_back(entry["key"].get<std::string>());
    }
    return keys;
}

}  // namespace

// The content keys file (AssetKeys.json). Each listed key is loaded, instantiated and opened as a
// scene; the content holds one template and one scene named "Fuzz" for keys to reach.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzing::Text(data, size);
    fuzzing::Run run;
    const auto& content = fuzzing::ContentFolder();
    fuzzing::Write(content / "AssetKeys.json", text);
    fuzzing::Write(content / "Resources" / "Fuzz.json", R"({"$type": "Template", "root": {"name": "Fuzz"}})");
    fuzzing::Write(content / "Scenes" / "Catalogue.json", R"({"scenes": [{"name": "Fuzz", "id": 1}]})");
    fuzzing::Write(content / "Scenes" / "Fuzz.json", R"({"objects": []})");
    (void)engine::AssetCatalog::HasKey("Fuzz");
    std::vector<engine::AsyncHandle> handles;
    for (const std::string& key : ListedKeys(text)) {
        handles.push_back(engine::AssetCatalog::LoadAssetAsync(key));
        handles.push_back(engine::AssetCatalog::InstantiateAsync(key));
        (void)engine::AssetCatalog::LoadSceneAsync(key, engine::LoadSceneMode::Additive);
    }
    run.Frames(3);
    for (engine::AsyncHandle& handle : handles) engine::AssetCatalog::Release(handle);
    run.Frames(1);
    return 0;
}
