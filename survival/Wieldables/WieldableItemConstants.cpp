#include "survival/Wieldables/WieldableItemConstants.h"

#include <optional>

#include "engine/Content/Resources.h"
#include "survival/Inventory/ItemTagDefinition.h"

namespace {
std::optional<int32_t> s_WieldableTag;
}  // namespace

int32_t WieldableItemConstants::WIELDABLE_TAG() {
    // A reset of the resources (another content folder) may bring other tags with other ids.
    [[maybe_unused]] static const int resetToken = engine::Resources::AddResetListener([] { s_WieldableTag.reset(); });
    if (!s_WieldableTag) {
        const ItemTagDefinition* tag = DataDefinition<ItemTagDefinition>::GetWithName(WIELDABLE_TAG_NAME);
        s_WieldableTag = tag ? tag->Id() : 0;
    }
    return *s_WieldableTag;
}
