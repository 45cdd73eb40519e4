#pragma once

#include <optional>
#include <vector>

#include "foundation/Definitions/DataIdReference.h"
#include "survival/Inventory/ItemCategoryDefinition.h"
#include "survival/Inventory/ItemRestriction.h"

// Admits only members of the listed categories. No list at all admits everything; an empty list
// admits nothing.
class ItemCategoryRestriction final : public ItemRestriction {
public:
    using Categories = std::vector<DataIdReference<ItemCategoryDefinition>>;

    ItemCategoryRestriction() = default;
    explicit ItemCategoryRestriction(std::optional<Categories> categories) : _validCategories(std::move(categories)) {}

    const std::optional<Categories>& ValidTags() const { return _validCategories; }
    int GetAllowedAddAmount(const IItem& item, int count) const override;

    // Written out: a missing "_validCategories" means no list, which differs from an empty one.
    void ReadFields(const nlohmann::json& json, engine::ReadContext& context) override;
    void WriteFields(nlohmann::json& json, engine::WriteContext& context) const override;
    void CopyFieldsFrom(const engine::Object& source, engine::CopyContext& context) override;

private:
    std::optional<Categories> _validCategories;
};
