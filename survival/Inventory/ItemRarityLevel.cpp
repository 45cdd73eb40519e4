#include "survival/Inventory/ItemRarityLevel.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Core/Runtime.h"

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

struct CommonRarityState {
    // A loaded asset is held by handle: unloading it (or a reset of the resources) makes the next
    // call look again.
    engine::Ref<ItemRarityLevel> s_CommonRarity;
    // The level made when content has none; kept for the runtime like a loaded asset.
    std::unique_ptr<ItemRarityLevel> made;
};

}  // namespace

ItemRarityLevel* ItemRarityLevel::CommonRarity() {
    CommonRarityState& state = engine::Service<CommonRarityState>();
    if (ItemRarityLevel* known = state.s_CommonRarity.Get()) return known;
    ItemRarityLevel* found = FindCommon(engine::Resources::LoadAll<ItemRarityLevel>(RARITY_LEVELS_PATH), true);
    if (!found) found = FindCommon(engine::Resources::LoadAll<ItemRarityLevel>(""), false);
    if (!found) {
        if (!state.made) state.made = CreateInstance<ItemRarityLevel>();
        found = state.made.get();
    }
    state.s_CommonRarity = found;
    return found;
}

CAMPER_DEFINE_FIELDS(ItemRarityLevel)
