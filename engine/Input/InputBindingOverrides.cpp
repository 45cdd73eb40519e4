#include "engine/Input/InputBindingOverrides.h"

#include <atomic>
#include <map>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Content/StartupHooks.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Input/InputControl.h"
#include "engine/Services/Preferences.h"

namespace engine {
namespace {

// Versions count on from one runtime to the next, so an action that read its controls under an
// earlier runtime's overrides reads them again.
uint64_t NextVersion() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

struct Store {
    std::map<std::pair<std::string, size_t>, std::string, std::less<>> paths;
    uint64_t version = NextVersion();
};

Store& S() { return Service<Store>(); }
// Actions of static lifetime read the overrides while the program ends, after every runtime.
const Store* TryStore() {
    return FindService<Store>();
}

void Changed() {
    S().version = NextVersion();
}

}  // namespace

void InputBindingOverrides::Set(std::string_view actionId, size_t index, std::string path) {
    S().paths[{std::string(actionId), index}] = std::move(path);
    Changed();
}

const std::string* InputBindingOverrides::Find(std::string_view actionId, size_t index) {
    const Store* store = TryStore();
    if (!store || store->paths.empty()) return nullptr;
    const auto& paths = store->paths;
    const auto it = paths.find(std::pair<std::string, size_t>(actionId, index));
    return it == paths.end() ? nullptr : &it->second;
}

void InputBindingOverrides::Remove(std::string_view actionId, size_t index) {
    if (S().paths.erase({std::string(actionId), index}) > 0) Changed();
}

void InputBindingOverrides::RemoveForAction(std::string_view actionId) {
    const size_t removed =
        std::erase_if(S().paths, [actionId](const auto& entry) { return entry.first.first == actionId; });
    if (removed > 0) Changed();
}

void InputBindingOverrides::RemoveAll() {
    const Store* store = TryStore();
    if (!store || store->paths.empty()) return;
    S().paths.clear();
    Changed();
}

size_t InputBindingOverrides::Count() {
    const Store* store = TryStore();
    return store ? store->paths.size() : 0;
}

uint64_t InputBindingOverrides::Version() {
    // Without overrides no action needs to read again; versions start at 1.
    const Store* store = TryStore();
    return store ? store->version : 0;
}

std::string InputBindingOverrides::SaveToJson() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [key, path] : S().paths)
        list.push_back({{"action", key.first}, {"index", key.second}, {"path", path}});
    nlohmann::ordered_json json;
    json["bindings"] = std::move(list);
    return json.dump();
}

bool InputBindingOverrides::LoadFromJson(std::string_view text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("bindings") ||
        !json["bindings"].is_array()) {
        Log::Error(
            "The input binding overrides could not be read: they are not a JSON object with a list "
            "\"bindings\". The bindings keep their paths.");
        return false;
    }
    std::map<std::pair<std::string, size_t>, std::string, std::less<>> loaded;
    for (const nlohmann::json& entry : json["bindings"]) {
        const bool usable = entry.is_object() && entry.contains("action") && entry["action"].is_string() &&
                            entry.contains("index") && entry["index"].is_number_unsigned() &&
                            entry.contains("path") && entry["path"].is_string();
        if (!usable) {
            Log::Warning(
                fmt::format("An input binding override was skipped: {} is not an object with "
                            "\"action\", \"index\" and \"path\".",
                            entry.dump()));
            continue;
        }
        const std::string path = entry["path"].get<std::string>();
        if (!InputControl::Parse(path)) {
            Log::Warning(fmt::format("An input binding override was skipped: '{}' names no control.", path));
            continue;
        }
        loaded[{entry["action"].get<std::string>(), entry["index"].get<size_t>()}] = path;
    }
    S().paths = std::move(loaded);
    Changed();
    return true;
}

bool InputBindingOverrides::SaveToPreferences() {
    Preferences::SetString(PREFERENCE_KEY, SaveToJson());
    return Preferences::Save();
}

bool InputBindingOverrides::LoadFromPreferences() {
    if (!Preferences::HasKey(PREFERENCE_KEY)) return true;
    return LoadFromJson(Preferences::GetString(PREFERENCE_KEY));
}

}  // namespace engine

// The player's rebinding from the last run applies before any action is read.
CAMPER_STARTUP_HOOK(InputBindingOverridesInit) {
    engine::InputBindingOverrides::LoadFromPreferences();
}
