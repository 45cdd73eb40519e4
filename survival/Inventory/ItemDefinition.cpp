/*
 * Answers questions about one item kind and searches the list of all kinds. Action lookups cover
 * the kind's own list and then the base list of its category, while data and properties come from
 * the kind alone. The type lookups here compare the dynamic type, so a class derived from the
 * asked one does not match. The two searches walk the whole definition list on each call.
 */
#include "survival/Inventory/ItemDefinition.h"

#include "engine/Content/Serialization.h"

#include <algorithm>

CAMPER_REGISTER_TYPE(ItemDefinition)

engine::Color ItemDefinition::Color() const { return Rarity()->Color(); }

ItemRarityLevel* ItemDefinition::Rarity() const {
    // Fills the mutable field on the first read, so even Color() can change this object although
    // both methods are const.
    if (!_rarity) _rarity = ItemRarityLevel::CommonRarity();
    return _rarity.Get();
}

const std::vector<engine::Ref<ItemAction>>* ItemDefinition::BaseActions() const {
    const ItemCategoryDefinition* category = ParentGroup();
    return category ? &category->BaseActions() : nullptr;
}

std::vector<engine::Ref<ItemAction>> ItemDefinition::GetAllActions() const {
    const auto* base = BaseActions();
    if (!base || base->empty()) return _actions;
    if (_actions.empty()) return *base;
    // Own actions A and B with base action C give A, B, C; an action present in both lists appears
    // twice.
    std::vector<engine::Ref<ItemAction>> all = _actions;
    all.insert(all.end(), base->begin(), base->end());
    return all;
}

bool ItemDefinition::HasActionOfType(std::type_index type) const {
    auto exactly = [&](const engine::Ref<ItemAction>& action) {
        const ItemAction* a = action.Get();
        // Empty references are skipped first, since typeid on a dereferenced null pointer throws
        // std::bad_typeid.
        return a && std::type_index(typeid(*a)) == type;
    };
    if (std::any_of(_actions.begin(), _actions.end(), exactly)) return true;
    const auto* base = BaseActions();
    return base && std::any_of(base->begin(), base->end(), exactly);
}

bool ItemDefinition::HasDataOfType(std::type_index type) const {
    return std::any_of(_data.begin(), _data.end(), [&](const engine::Ref<ItemData>& data) {
        const ItemData* d = data.Get();
        return d && std::type_index(typeid(*d)) == type;
    });
}

bool ItemDefinition::HasProperty(int32_t propertyId) const {
    return std::any_of(_properties.begin(), _properties.end(),
                       [&](const ItemPropertyGenerator& g) { return g.Property().Id() == propertyId; });
}

std::optional<std::vector<ItemDefinition*>> ItemDefinition::GetAllItemsWithTag(const ItemTagDefinition* tag) {
    // An invalid question gives nullopt, while a valid tag that no kind carries gives an empty
    // list. Without the test for 0, kinds whose own tag id is 0 would all match.
    if (!tag || tag->Id() == 0) return std::nullopt;
    std::vector<ItemDefinition*> found;
    for (ItemDefinition* definition : Definitions())
        if (definition->Tag().Id() == tag->Id()) found.push_back(definition);
    return found;
}

std::optional<std::vector<ItemDefinition*>> ItemDefinition::GetAllItemsWithProperty(
    const ItemPropertyDefinition* property) {
    if (!property || property->Id() == 0) return std::nullopt;
    std::vector<ItemDefinition*> found;
    for (ItemDefinition* definition : Definitions())
        if (definition->HasProperty(property->Id())) found.push_back(definition);
    return found;
}

CAMPER_DEFINE_FIELDS(ItemDefinition)
CAMPER_DEFINE_FIELDS(GroupMemberDefinition<ItemDefinition, ItemCategoryDefinition>)
