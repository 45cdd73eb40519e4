#pragma once

#include <cstdint>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "foundation/Definitions/DataIdReference.h"
#include "survival/Inventory/ItemRestriction.h"
#include "survival/Inventory/ItemTagDefinition.h"

// Admits only items whose tag is listed, or only those whose tag is not. An empty list admits all.
class ItemTagRestriction final : public ItemRestriction {
    CAMPER_FIELDS(ItemTagRestriction, ItemRestriction, _tags, _allowType)

public:
    enum class AllowType : uint8_t { OnlyWithTags = 0, OnlyWithoutTags = 1 };

    ItemTagRestriction() = default;
    ItemTagRestriction(AllowType allowType, std::vector<DataIdReference<ItemTagDefinition>> tags)
        : _tags(std::move(tags)), _allowType(allowType) {}

    const std::vector<DataIdReference<ItemTagDefinition>>& Tags() const { return _tags; }
    // Throws std::out_of_range for an allow type outside the enumeration.
    int GetAllowedAddAmount(const IItem& item, int count) const override;

private:
    std::vector<DataIdReference<ItemTagDefinition>> _tags;
    AllowType _allowType = AllowType::OnlyWithTags;
};
