#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The folder that holds everything the game writes for the player (preferences, saves, photos).
// PERSISTENT_DATA_DIR overrides it, so tests and scripted runs write where they choose; otherwise it
// is $XDG_DATA_HOME/camper or ~/.local/share/camper. The environment is read on every call.
class PersistentData {
public:
    static std::filesystem::path Folder();
    // Creates the folder if needed; false (logged) when it cannot be made.
    static bool EnsureFolder();
    // `relative`, in one spelling (RelativePath), joined under the folder. Throws std::invalid_argument for
    // an empty or absolute path, or one with a ".." component, so a name can never reach outside the folder.
    static std::filesystem::path PathFor(std::string_view relative);
};

}  // namespace engine
