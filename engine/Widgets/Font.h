#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Rendering/FontAtlas.h"

namespace engine {

// A typeface for interface text: a regular and an optional bold TrueType file, rasterised when first
// drawn. A file is named either by a bare file name, looked up among the system's DejaVu fonts (the
// fonts-dejavu-core package), or by a path relative to the content folder; anything else (rooted, or
// leaving the folder) is refused.
class Font final : public DataAsset {
    CAMPER_FIELDS(Font, DataAsset, _regularFile, _boldFile)

public:
    static constexpr std::string_view SYSTEM_FONT_FOLDER = "/usr/share/fonts/truetype/dejavu";

    // DejaVu Sans and DejaVu Sans Bold, kept by the runtime; what text without a font uses.
    static Font& Default();

    void SetFiles(std::string regular, std::string bold);
    // Null when the file cannot be used (one error in the log per font and face).
    const FontAtlas* Regular() const;
    const FontAtlas* Bold() const;

    // Where a named file is; empty when the name is refused.
    static std::filesystem::path Resolve(std::string_view name);

private:
    const FontAtlas* Load(const std::string& name, std::unique_ptr<FontAtlas>& atlas, bool& tried) const;

    std::string _regularFile = "DejaVuSans.ttf";
    std::string _boldFile = "DejaVuSans-Bold.ttf";
    mutable std::unique_ptr<FontAtlas> _regular;
    mutable std::unique_ptr<FontAtlas> _bold;
    mutable bool _triedRegular = false;
    mutable bool _triedBold = false;
};

}  // namespace engine
