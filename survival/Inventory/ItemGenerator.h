#pragma once

#include <cstdint>
#include <memory>

#include "engine/Content/FieldMacros.h"
#include "foundation/Definitions/DataIdReference.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemCategoryDefinition.h"
#include "survival/Inventory/ItemDefinition.h"

enum class ItemGenerationMethod : int32_t { Specific = 0, Random = 1, RandomFromCategory = 2 };

// The designer's rule for the items of a start-up inventory or a pickup: which kind (a given one, any,
// or any of a category) and how many.
class ItemGenerator {
public:
    ItemGenerator() = default;
    ItemGenerator(ItemGenerationMethod method, DataIdReference<ItemDefinition> item,
                  DataIdReference<ItemCategoryDefinition> category, int minCount, int maxCount);

    // Specific: the referenced kind; Random: a random member of a random category;
    // RandomFromCategory: a random member of the referenced category. Throws std::out_of_range for a
    // method outside the enumeration.
    ItemDefinition* GetItemDefinition() const;
    // Null when no kind could be picked.
    std::shared_ptr<Item> GenerateItem() const;
    // A count from the minimum to the maximum, both included; null for a count of 0 or no definition.
    std::shared_ptr<Item> CreateItem(ItemDefinition* definition) const;

    // Reading raises both counts to at least 1.
    void ReadFields(const nlohmann::json& json, engine::ReadContext& context);
    void WriteFields(nlohmann::json& json, engine::WriteContext& context) const;
    void CopyFieldsFrom(const ItemGenerator& other, engine::CopyContext& context);

private:
    void OnAfterDeserialize();

    ItemGenerationMethod _method = ItemGenerationMethod::Specific;
    DataIdReference<ItemDefinition> _item;
    DataIdReference<ItemCategoryDefinition> _category;
    int _minCount = 1;
    int _maxCount = 1;
};
