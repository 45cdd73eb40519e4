/*
 * Turns definition names into ids on first request and keeps them in a state object fetched from
 * the runtime's services, so later calls skip the search by name.
 */
#include "survival/Wieldables/WieldableItemConstants.h"

#include <optional>

#include "engine/Core/Runtime.h"
#include "survival/Inventory/ItemPropertyDefinition.h"
#include "survival/Inventory/ItemTagDefinition.h"

namespace {
// Each runtime may read another content folder, with other definitions under other ids.
struct WieldableConstantsState {
    std::optional<int32_t> s_Durability;
    std::optional<int32_t> s_AmmoInMagazine;
    std::optional<int32_t> s_WieldableTag;
};

template <class Definition>
int32_t IdOf(std::optional<int32_t>& known, std::string_view name) {
    // An empty optional means not looked up yet, while a stored 0 means looked up and not found. A
    // missing name is therefore searched once, and a definition added afterwards goes unnoticed by
    // this state.
    if (!known) {
        const Definition* definition = DataDefinition<Definition>::GetWithName(name);
        known = definition ? definition->Id() : 0;
    }
    return *known;
}
}  // namespace

int32_t WieldableItemConstants::DURABILITY() {
    return IdOf<ItemPropertyDefinition>(engine::Service<WieldableConstantsState>().s_Durability,
                                        DURABILITY_NAME);
}

int32_t WieldableItemConstants::AMMO_IN_MAGAZINE() {
    return IdOf<ItemPropertyDefinition>(engine::Service<WieldableConstantsState>().s_AmmoInMagazine,
                                        AMMO_IN_MAGAZINE_NAME);
}

int32_t WieldableItemConstants::WIELDABLE_TAG() {
    return IdOf<ItemTagDefinition>(engine::Service<WieldableConstantsState>().s_WieldableTag,
                                   WIELDABLE_TAG_NAME);
}
