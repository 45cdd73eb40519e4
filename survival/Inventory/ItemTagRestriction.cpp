/*
 * Decides by tag whether a container takes an item, and answers all or nothing: the full count or
 * 0, not a part of it.
 */
#include "survival/Inventory/ItemTagRestriction.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "survival/Inventory/ItemDefinition.h"

CAMPER_REGISTER_TYPE(ItemTagRestriction)

int ItemTagRestriction::GetAllowedAddAmount(const IItem& item, int count) const {
    if (_tags.empty()) return count;
    const ItemDefinition* definition = item.Definition();
    // An item without a definition is tested as tag 0.
    const int32_t tag = definition ? definition->Tag().Id() : 0;
    const bool listed = std::any_of(_tags.begin(), _tags.end(), [&](const auto& t) { return t.Id() == tag; });
    switch (_allowType) {
        case AllowType::OnlyWithTags: return listed ? count : 0;
        case AllowType::OnlyWithoutTags: return listed ? 0 : count;
    }
    // Reached only with a non-empty list, when the stored value matches neither enumerator, such
    // as 2.
    throw std::out_of_range("ItemTagRestriction: the allow type is outside AllowType");
}

CAMPER_DEFINE_FIELDS(ItemTagRestriction)
