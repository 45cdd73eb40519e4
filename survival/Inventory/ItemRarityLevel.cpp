#include "survival/Inventory/ItemRarityLevel.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"

CAMPER_REGISTER_TYPE(ItemRarityLevel)

namespace {

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

ItemRarityLevel* FindCommon(const std::vector<ItemRarityLevel*>& levels, bool ignoreCase) {
    for (ItemRarityLevel* level : levels) {
        const bool match = ignoreCase ? ContainsIgnoringCase(level->Name(), ItemRarityLevel::COMMON_RARITY_NAME)
                                      : level->Name().find(ItemRarityLevel::COMMON_RARITY_NAME) != std::string::npos;
        if (match) return level;
    }
    return levels.empty() ? nullptr : levels.front();
}

// The level made when content has none; kept for the run like a loaded asset.
std::unique_ptr<ItemRarityLevel>& MadeCommon() {
    static std::unique_ptr<ItemRarityLevel> made;
    return made;
}

}  // namespace

ItemRarityLevel* ItemRarityLevel::CommonRarity() {
    if (s_CommonRarity) return s_CommonRarity;
    // The cache points into the resources, so it goes when they go.
    [[maybe_unused]] static const int token = engine::Resources::AddResetListener([] {
        s_CommonRarity = nullptr;
        MadeCommon().reset();
    });
    s_CommonRarity = FindCommon(engine::Resources::LoadAll<ItemRarityLevel>(RARITY_LEVELS_PATH), true);
    if (!s_CommonRarity) s_CommonRarity = FindCommon(engine::Resources::LoadAll<ItemRarityLevel>(""), false);
    if (!s_CommonRarity) {
        MadeCommon() = CreateInstance<ItemRarityLevel>();
        s_CommonRarity = MadeCommon().get();
    }
    return s_CommonRarity;
}

CAMPER_DEFINE_FIELDS(ItemRarityLevel)
