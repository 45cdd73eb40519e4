#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Small typed settings by key (volume, sensitivity, last slot), kept in "Preferences.json" in the
// persistent data folder. Loaded on first use; setters change memory only and Save() writes the file.
// The store follows the persistent folder: when PERSISTENT_DATA_DIR changes, unsaved changes are
// dropped and the next use loads the new folder's file. A file that is not a JSON object is moved aside.
// A value a getter cannot use (another type, a number beyond the type) gives the caller's default and
// stays in the file; the first such read of each key after a load logs one warning naming the file and
// the key. Main thread only.
class Preferences {
public:
    static void SetInt(std::string_view key, int value);
    // A stored float, string or number beyond an int gives `defaultValue`.
    static int GetInt(std::string_view key, int defaultValue = 0);
    // A non-finite value is refused (logged): the file could not hold it.
    static void SetFloat(std::string_view key, float value);
    // A stored int converts; a stored string or a number beyond a float gives `defaultValue`.
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static void SetString(std::string_view key, std::string_view value);
    // A stored number gives `defaultValue`.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // The file in the persistent data folder, for log lines that name where a value came from.
    static std::filesystem::path FilePath();
    // Writes every key atomically; false (logged) when the file cannot be written.
    static bool Save();
    // Forgets the in-memory state, unsaved changes included; the next use loads the file again.
    static void Reload();
};

}  // namespace engine
