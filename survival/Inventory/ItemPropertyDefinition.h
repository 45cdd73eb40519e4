#pragma once

#include <string>

#include "foundation/Definitions/DataDefinition.h"
#include "survival/Inventory/ItemPropertyType.h"

// A kind of value items can carry (durability, ammunition, an attachment), in "ItemProperties".
class ItemPropertyDefinition final : public DataDefinition<ItemPropertyDefinition> {
    CAMPER_FIELDS(ItemPropertyDefinition, DataDefinition<ItemPropertyDefinition>, _propertyName, _propertyType)

public:
    const std::string& Name() const override { return _propertyName; }
    void SetName(std::string name) override {
        _propertyName = std::move(name);
        NameChanged();
    }
    ItemPropertyType Type() const { return _propertyType; }
    void SetType(ItemPropertyType type) { _propertyType = type; }

private:
    // The property's name as designers and screens show it.
    std::string _propertyName;
    // How the stored double is read; a plain on/off flag until a designer says otherwise.
    ItemPropertyType _propertyType = ItemPropertyType::Boolean;
};
