#pragma once

#include <string>
#include <string_view>

namespace engine {

// Small typed settings by key (volume, sensitivity, last slot), kept in "Preferences.json" in the
// persistent data folder. Loaded on first use; setters change memory only and Save() writes the file.
// The store follows the persistent folder: when PERSISTENT_DATA_DIR changes, unsaved changes are
// dropped and the next use loads the new folder's file. Main thread only.
class Preferences {
public:
    static void SetInt(std::string_view key, int value);
    // A stored float or string gives `defaultValue`.
    static int GetInt(std::string_view key, int defaultValue = 0);
    // A non-finite value is refused (logged): the file could not hold it.
    static void SetFloat(std::string_view key, float value);
    // A stored int converts; a stored string gives `defaultValue`.
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetString(std::string_view key, std::string_view value);
    // A stored number gives `defaultValue`.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes every key atomically; false (logged) when the file cannot be written.
    static bool Save();
    // Forgets the in-memory state, unsaved changes included; the next use loads the file again.
    static void Reload();
};

}  // namespace engine
