#pragma once

#include <filesystem>

namespace engine {

// The folder that holds the game's content ("assets/"). Resources live in its "Resources" folder.
// The environment variable CAMPER_CONTENT_DIR overrides the built-in location; tests set their own.
class ContentRoot {
public:
    static const std::filesystem::path& Path();
    static std::filesystem::path ResourcesPath() { return Path() / "Resources"; }
    // An empty path goes back to the default.
    static void Set(const std::filesystem::path& root);
};

}  // namespace engine
