#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The player's rebinding: a path per (action, binding index) that replaces the binding's own path. Kept
// apart from the actions, so overrides read at start-up apply to actions loaded later, and written to the
// preference "rebinds" as JSON:
//
//     {"bindings": [{"action": "Player/Jump", "index": 0, "path": "Keyboard/J"}]}
class InputBindingOverrides {
public:
    static constexpr std::string_view PREFERENCE_KEY = "rebinds";

    // Paths are not checked here; InputAction::ApplyBindingOverride checks them.
    static void Set(std::string_view actionId, size_t index, std::string path);
    // Null when the binding has no override.
    static const std::string* Find(std::string_view actionId, size_t index);
    static void Remove(std::string_view actionId, size_t index);
    static void RemoveForAction(std::string_view actionId);
    // Every binding goes back to its default path.
    static void RemoveAll();
    static size_t Count();
    // Grows on every change, so actions know when to read their paths again.
    static uint64_t Version();

    // Sorted by action and index, so the same overrides always give the same text.
    static std::string SaveToJson();
    // Replaces every override with those of the text. A text that is not such JSON (nested deeper than a
    // player's file may be, too) changes nothing and gives false (logged); an entry that is not usable, or
    // whose path names no control, is skipped (logged). `source` says in the log where the text came from.
    static bool LoadFromJson(std::string_view json, std::string_view source = "the text given");
    // Writes the preference and saves the preferences file; false (logged) when it cannot be written.
    static bool SaveToPreferences();
    // Loads the preference when it is set; true when there was nothing to load or it loaded.
    static bool LoadFromPreferences();
};

}  // namespace engine
