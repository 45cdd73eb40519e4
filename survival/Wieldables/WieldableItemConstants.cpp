#include "survival/Wieldables/WieldableItemConstants.h"

#include <optional>

#include "engine/Core/Runtime.h"
#include "survival/Inventory/ItemTagDefinition.h"

namespace {
// Each runtime may read another content folder, with other tags under other ids.
struct WieldableTagState {
    std::optional<int32_t> s_WieldableTag;
};
}  // namespace

int32_t WieldableItemConstants::WIELDABLE_TAG() {
    std::optional<int32_t>& known = engine::Service<WieldableTagState>().s_WieldableTag;
    if (!known) {
        const ItemTagDefinition* tag = DataDefinition<ItemTagDefinition>::GetWithName(WIELDABLE_TAG_NAME);
        known = tag ? tag->Id() : 0;
    }
    return *known;
}
