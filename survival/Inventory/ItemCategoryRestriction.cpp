/*
 * Limits additions to items whose definition belongs to a listed category, comparing category ids.
 * The optional list has three states (absent, empty, filled), and the hand-written read, write and
 * copy methods carry all three.
 */
#include "survival/Inventory/ItemCategoryRestriction.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(ItemCategoryRestriction)

int ItemCategoryRestriction::GetAllowedAddAmount(const IItem& item, int count) const {
    if (!_validCategories) return count;
    const ItemDefinition* definition = item.Definition();
    const ItemCategoryDefinition* category = definition ? definition->ParentGroup() : nullptr;
    // Once a list exists, an item without a definition or category is refused.
    if (!category) return 0;
    const int32_t id = category->Id();
    return std::any_of(_validCategories->begin(), _validCategories->end(), [&](const auto& c) { return c.Id() == id; })
               ? count
               : 0;
}

void ItemCategoryRestriction::ReadFields(const nlohmann::json& json, engine::ReadContext& context) {
    ItemRestriction::ReadFields(json, context);
    auto it = json.find("_validCategories");
    if (it == json.end() || it->is_null()) {
        // Reset explicitly, since the object may already hold a list from before this read.
        _validCategories.reset();
        return;
    }
    // Read into a local first, so that a saved [] ends up as a present but empty list.
    Categories categories;
    engine::ReadField(json, "_validCategories", categories, context);
    _validCategories = std::move(categories);
}

void ItemCategoryRestriction::WriteFields(nlohmann::json& json, engine::WriteContext& context) const {
    ItemRestriction::WriteFields(json, context);
    if (_validCategories)
        engine::WriteField(json, "_validCategories", *_validCategories, context);
    else
        json["_validCategories"] = nullptr;
}

void ItemCategoryRestriction::CopyFieldsFrom(const engine::Object& source, engine::CopyContext& context) {
    ItemRestriction::CopyFieldsFrom(source, context);
    _validCategories = static_cast<const ItemCategoryRestriction&>(source)._validCategories;
}
