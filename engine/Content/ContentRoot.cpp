/*
 * Picks the content folder: the path passed to Set if it is not empty, otherwise the default.
 */
#include "engine/Content/ContentRoot.h"

#include <cstdlib>

namespace engine {
namespace {
std::filesystem::path& Override() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path DefaultRoot() {
    if (const char* env = std::getenv("CAMPER_CONTENT_DIR"); env && *env) return env;
    return CAMPER_ASSETS_DIR;
}
}  // namespace

const std::filesystem::path& ContentRoot::Path() {
    // Computed once, so a later change to the environment variable goes unnoticed.
    static std::filesystem::path defaultRoot = DefaultRoot();
    return Override().empty() ? defaultRoot : Override();
}

void ContentRoot::Set(const std::filesystem::path& root) { Override() = root; }

}  // namespace engine
