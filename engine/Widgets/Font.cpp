/*
 * Turns the names of a regular and a bold font file into glyph atlases on first request and keeps
 * them. Regular and Bold each pass their own name, atlas and tried flag to the shared Load, which
 * remembers a failure as well as a success. SetFiles frees both atlases, so pointers obtained
 * earlier must not be used after it.
 */
#include "engine/Widgets/Font.h"

#include <fmt/format.h>

#include "engine/Content/ContentRoot.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Files/RelativePath.h"

namespace engine {

CAMPER_DEFINE_FIELDS(Font)
CAMPER_REGISTER_TYPE(Font)

namespace {
struct DefaultFont {
    Font font;
};
}  // namespace

Font& Font::Default() { return Service<DefaultFont>().font; }

void Font::SetFiles(std::string regular, std::string bold) {
    _regularFile = std::move(regular);
    _boldFile = std::move(bold);
    _regular.reset();
    _bold.reset();
    _triedRegular = _triedBold = false;
}

std::filesystem::path Font::Resolve(std::string_view name) {
    if (name.empty()) return {};
    // "a.ttf" becomes a path in the system folder, while "fonts/a.ttf" goes on to the content
    // folder. "." and ".." hold no slash but name folders, so they take the second route too.
    if (name.find('/') == std::string_view::npos && name != "." && name != "..")
        return std::filesystem::path(SYSTEM_FONT_FOLDER) / std::string(name);
    const RelativePath relative = RelativePath::Normalize(name);
    if (!relative) return {};
    return ContentRoot::Path() / relative.path;
}

const FontAtlas* Font::Load(const std::string& name, std::unique_ptr<FontAtlas>& atlas, bool& tried) const {
    if (atlas) return atlas.get();
    if (tried) return nullptr;
    // Set before the attempt, so after a failure later calls return null without reading or
    // logging again, until SetFiles clears the flag.
    tried = true;
    const std::filesystem::path file = Resolve(name);
    if (file.empty()) {
        Log::Error(fmt::format("The font file '{}' is not a file name or a path inside the content folder.", name), this);
        return nullptr;
    }
    auto loaded = std::make_unique<FontAtlas>();
    std::string error;
    if (!loaded->Load(file, error)) {
        Log::Error(fmt::format("The font '{}' {}.", file.string(), error), this);
        return nullptr;
    }
    atlas = std::move(loaded);
    return atlas.get();
}

const FontAtlas* Font::Regular() const { return Load(_regularFile, _regular, _triedRegular); }

const FontAtlas* Font::Bold() const {
    if (_boldFile.empty()) return nullptr;
    return Load(_boldFile, _bold, _triedBold);
}

}  // namespace engine
