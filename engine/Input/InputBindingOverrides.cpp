/*
 * Keeps a table from action id and binding index to a replacement path, and moves it to and from
 * JSON text and the preferences. The table lives in a store that belongs to the runtime, and a
 * change gives that store a fresh version number, which tells readers that paths they hold are
 * stale. Loading fills a separate table and swaps it in at the end, so a text that cannot be read
 * leaves the old one alone. Changing an override does not save it: SaveToPreferences has to be
 * called for that.
 */
#include "engine/Input/InputBindingOverrides.h"

#include <atomic>
#include <map>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/Content/StartupHooks.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Files/JsonText.h"
#include "engine/Input/InputControl.h"
#include "engine/Services/Preferences.h"

namespace engine {
namespace {

// Versions count on from one runtime to the next, so an action that read its controls under an
// earlier runtime's overrides reads them again.
uint64_t NextVersion() {
    // Atomic, so two callers cannot draw the same number, and static, so the count outlives any
    // one Store.
    static std::atomic<uint64_t> next{1};
    return next++;
}

struct Store {
    // The pair compares the action first and the index second, which keeps one action's bindings
    // side by side and gives SaveToJson its order.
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
    // The version moves even when the new path equals the one already stored.
    Changed();
}

// The pointer leads into the store. It holds until that entry is removed or a load replaces the
// table, so copy the string to keep it longer.
const std::string* InputBindingOverrides::Find(std::string_view actionId, size_t index) {
    const Store* store = TryStore();
    // Leaving early on an empty table also saves building the string for the key.
    if (!store || store->paths.empty()) return nullptr;
    const auto& paths = store->paths;
    const auto it = paths.find(std::pair<std::string, size_t>(actionId, index));
    return it == paths.end() ? nullptr : &it->second;
}

void InputBindingOverrides::Remove(std::string_view actionId, size_t index) {
    // Erase gives 0 for a binding without an override; the version then stays put and no action
    // reads its controls again for nothing.
    if (S().paths.erase({std::string(actionId), index}) > 0) Changed();
}

void InputBindingOverrides::RemoveForAction(std::string_view actionId) {
    const size_t removed =
        std::erase_if(S().paths, [actionId](const auto& entry) { return entry.first.first == actionId; });
    if (removed > 0) Changed();
}

void InputBindingOverrides::RemoveAll() {
    // Goes through TryStore first, so a call without a store or with an empty one returns before
    // S() is needed.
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
    // Writes one line without indentation. With the replace handler, bytes that are not UTF-8
    // become replacement characters; the default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool InputBindingOverrides::LoadFromJson(std::string_view text, std::string_view source) {
    const JsonParse parsed = ParseJson(text, kPlayerFileDepth);
    // Stays null for a text that does not parse, a value that is no object, and a "bindings" that
    // is absent or no array; one message covers them all.
    const nlohmann::json* list = nullptr;
    if (parsed && parsed.value->is_object())
        if (const auto it = parsed.value->find("bindings"); it != parsed.value->end() && it->is_array())
            list = &*it;
    if (!list) {
        Log::Error(fmt::format("The input binding overrides could not be read from {}: {}. The bindings "
                               "keep their paths.",
                               source,
                               parsed ? "they are not a JSON object with a list \"bindings\"" : parsed.error));
        return false;
    }
    std::map<std::pair<std::string, size_t>, std::string, std::less<>> loaded;
    for (const nlohmann::json& entry : *list) {
        const auto member = [&entry](const char* key) {
            // An entry that is no object, such as a bare 5, yields null for each member and so
            // fails the same check as one with members missing.
            const auto it = entry.is_object() ? entry.find(key) : entry.end();
            return it == entry.end() ? nullptr : &*it;
        };
        const nlohmann::json* action = member("action");
        const nlohmann::json* path = member("path");
        const nlohmann::json* indexValue = member("index");
        // -1 for a missing or unusable index, which the check below refuses like a negative one.
        const int32_t index = indexValue ? JsonWhole<int32_t>(*indexValue).value_or(-1) : -1;
        if (!action || !action->is_string() || index < 0 || !path || !path->is_string()) {
            Log::Warning(fmt::format("An input binding override from {} was skipped: {} is not an object with "
                                     "\"action\", \"index\" (a whole number from 0) and \"path\".",
                                     source, JsonPreview(entry)));
            continue;
        }
        const std::string& controlPath = path->get_ref<const std::string&>();
        if (!InputControl::Parse(controlPath)) {
            Log::Warning(fmt::format("An input binding override from {} was skipped: {} names no control.",
                                     source, JsonPreview(*path)));
            continue;
        }
        // Of two entries for the same action and index the later one wins: "Keyboard/J" followed
        // by "Keyboard/K" leaves "Keyboard/K".
        loaded[{action->get<std::string>(), static_cast<size_t>(index)}] = controlPath;
    }
    // An empty list is a valid text, so loading one clears the overrides.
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
    return LoadFromJson(Preferences::GetString(PREFERENCE_KEY),
                        fmt::format("the preference '{}' in '{}'", PREFERENCE_KEY, Preferences::FilePath().string()));
}

}  // namespace engine

// The player's rebinding from the last run applies before any action is read.
CAMPER_STARTUP_HOOK(InputBindingOverridesInit) {
    // The result can be dropped here: a text that fails to load is logged and leaves the table as
    // it was.
    engine::InputBindingOverrides::LoadFromPreferences();
}
