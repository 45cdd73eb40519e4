#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/Content/ImageAsset.h"
#include "engine/Content/Template.h"
#include "engine/Core/Ref.h"
#include "foundation/Definitions/DataIdReference.h"
#include "foundation/Definitions/GroupMemberDefinition.h"
#include "survival/Inventory/ItemAction.h"
#include "survival/Inventory/ItemData.h"
#include "survival/Inventory/ItemPropertyGenerator.h"
#include "survival/Inventory/ItemRarityLevel.h"
#include "survival/Inventory/ItemTagDefinition.h"

class ItemCategoryDefinition;
class ItemPropertyDefinition;

// One kind of item (an apple, a hatchet), in "Items", listed under an item category. Live items
// refer to it by id.
class ItemDefinition final : public GroupMemberDefinition<ItemDefinition, ItemCategoryDefinition> {
    using Base = GroupMemberDefinition<ItemDefinition, ItemCategoryDefinition>;
    CAMPER_FIELDS(ItemDefinition, Base, _itemName, _icon, _description, _longDescription, _pickup, _stackPickup,
                  _weight, _stackSize, _tag, _rarity, _actions, _properties, _data, marketPriceSC)

public:
    static constexpr std::string_view WEIGHT_UNIT = "KG";

    const std::string& Name() const override { return _itemName; }
    void SetName(std::string name) override {
        _itemName = std::move(name);
        NameChanged();
    }
    std::string Description() const override { return _description; }
    engine::ImageAsset* Icon() const override { return _icon.Get(); }
    // The colour of the item's rarity.
    engine::Color Color() const override;

    // The short description stands in for an empty long one.
    const std::string& LongDescription() const { return _longDescription.empty() ? _description : _longDescription; }
    // Common when none is assigned (and then remembered).
    ItemRarityLevel* Rarity() const;

    engine::Template* Pickup() const { return _pickup.Get(); }
    engine::Template* StackPickup() const { return _stackPickup.Get(); }
    int StackSize() const { return _stackSize; }
    float Weight() const { return _weight; }
    DataIdReference<ItemTagDefinition> Tag() const { return _tag; }
    const std::vector<engine::Ref<ItemAction>>& Actions() const { return _actions; }
    int MarketPriceSC() const { return marketPriceSC; }

    const std::vector<engine::Ref<ItemData>>& GetAllData() const { return _data; }
    const std::vector<ItemPropertyGenerator>& GetPropertyGenerators() const { return _properties; }

    // The own actions, then the category's base actions.
    std::vector<engine::Ref<ItemAction>> GetAllActions() const;
    // An own action, or else a base action of the category, of exactly that type.
    bool HasActionOfType(std::type_index type) const;
    // The first own action that is a T (or derives from it), else the first such base action.
    template <class T>
    T* GetActionOfType() const;
    // Own actions only, of exactly type T.
    template <class T>
    bool TryGetItemAction(T*& action) const;

    bool HasDataOfType(std::type_index type) const;
    template <class T>
    T* GetDataOfType() const {
        for (const auto& data : _data)
            if (T* typed = dynamic_cast<T*>(data.Get())) return typed;
        return nullptr;
    }
    template <class T>
    bool TryGetDataOfType(T*& data) const {
        data = GetDataOfType<T>();
        return data != nullptr;
    }

    bool HasProperty(int32_t propertyId) const;

    // Null when the tag is missing or has id 0.
    static std::optional<std::vector<ItemDefinition*>> GetAllItemsWithTag(const ItemTagDefinition* tag);
    static std::optional<std::vector<ItemDefinition*>> GetAllItemsWithProperty(const ItemPropertyDefinition* property);
    template <class T>
    static bool GetAllItemsWithAction(std::vector<ItemDefinition*>& definitions, std::vector<T*>& actions);

    // For content made in code (tools and tests).
    void SetWeight(float weight) { _weight = weight; }
    void SetStackSize(int stackSize) { _stackSize = stackSize; }
    void SetTag(DataIdReference<ItemTagDefinition> tag) { _tag = tag; }
    void SetDescriptions(std::string description, std::string longDescription) {
        _description = std::move(description);
        _longDescription = std::move(longDescription);
    }
    void SetRarity(ItemRarityLevel* rarity) { _rarity = rarity; }
    void SetActions(std::vector<engine::Ref<ItemAction>> actions) { _actions = std::move(actions); }
    void SetPropertyGenerators(std::vector<ItemPropertyGenerator> generators) { _properties = std::move(generators); }
    void SetData(std::vector<engine::Ref<ItemData>> data) { _data = std::move(data); }

private:
    const std::vector<engine::Ref<ItemAction>>* BaseActions() const;

    std::string _itemName;
    engine::Ref<engine::ImageAsset> _icon;
    std::string _description;
    // The text of the item's detail view; empty shows the short description.
    std::string _longDescription;
    // Made in the world when one item is dropped.
    engine::Ref<engine::Template> _pickup;
    // Made when a stack of two or more is dropped.
    engine::Ref<engine::Template> _stackPickup;
    // Kilograms per item; 1 keeps an unweighed kind from being free to carry.
    float _weight = 1.0f;
    // The largest stack count; 1 means every item stands alone.
    int _stackSize = 1;
    DataIdReference<ItemTagDefinition> _tag;
    // Unset reads as common.
    mutable engine::Ref<ItemRarityLevel> _rarity;
    std::vector<engine::Ref<ItemAction>> _actions;
    // The properties every new item of this kind gets, in this order.
    std::vector<ItemPropertyGenerator> _properties;
    std::vector<engine::Ref<ItemData>> _data;
    // The market screen's price, in soft currency.
    int marketPriceSC = 0;
};

#include "survival/Inventory/ItemCategoryDefinition.h"

template <class T>
T* ItemDefinition::GetActionOfType() const {
    for (const auto& action : _actions)
        if (T* typed = dynamic_cast<T*>(action.Get())) return typed;
    if (const auto* base = BaseActions())
        for (const auto& action : *base)
            if (T* typed = dynamic_cast<T*>(action.Get())) return typed;
    return nullptr;
}

template <class T>
bool ItemDefinition::TryGetItemAction(T*& action) const {
    for (const auto& own : _actions) {
        ItemAction* candidate = own.Get();
        if (candidate && typeid(*candidate) == typeid(T)) {
            action = static_cast<T*>(candidate);
            return true;
        }
    }
    action = nullptr;
    return false;
}

template <class T>
bool ItemDefinition::GetAllItemsWithAction(std::vector<ItemDefinition*>& definitions, std::vector<T*>& actions) {
    definitions.clear();
    actions.clear();
    for (ItemDefinition* definition : Definitions()) {
        T* action = nullptr;
        if (!definition->TryGetItemAction(action)) continue;
        definitions.push_back(definition);
        actions.push_back(action);
    }
    return !definitions.empty();
}
