#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Content/FieldMacros.h"
#include "foundation/Definitions/DataIdReference.h"
#include "survival/Inventory/ItemContainer.h"
#include "survival/Inventory/ItemPropertyDefinition.h"
#include "survival/Inventory/ItemTagDefinition.h"

// The designer's description of one start-up container: its name, size and what it admits.
class ContainerGenerator {
public:
    std::string Name;
    // Slots; reading raises it to at least 1.
    int MaxSize = 1;
    std::vector<DataIdReference<ItemTagDefinition>> RequiredTags;
    std::vector<DataIdReference<ItemPropertyDefinition>> RequiredProperties;

    std::unique_ptr<ItemContainer> GenerateContainer(IInventory* inventory) const;
    // A tag restriction for the required tags, then a property restriction for the required
    // properties, each only when its list is not empty.
    std::vector<std::unique_ptr<ItemRestriction>> GetAllRestrictions() const;

    void ReadFields(const nlohmann::json& json, engine::ReadContext& context);
    void WriteFields(nlohmann::json& json, engine::WriteContext& context) const;
    void CopyFieldsFrom(const ContainerGenerator& other, engine::CopyContext& context);
};
