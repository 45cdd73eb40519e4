#pragma once

#include <memory>

#include "engine/Content/FieldMacros.h"
#include "engine/Math/Types.h"
#include "foundation/Definitions/DataIdReference.h"
#include "survival/Inventory/ItemPropertyDefinition.h"

class ItemProperty;

// The designer's rule for one property every new item of a kind gets: which property, and a fixed
// value (range x) or a random one from the range.
class ItemPropertyGenerator {
public:
    CAMPER_RECORD(ItemPropertyGenerator, _itemPropertyId, _useRandomValue, _valueRange)

    ItemPropertyGenerator() = default;
    explicit ItemPropertyGenerator(const ItemPropertyDefinition* property)
        : _itemPropertyId(property ? property->Id() : 0) {}
    ItemPropertyGenerator(int32_t propertyId, bool useRandomValue, engine::Vector2 valueRange)
        : _itemPropertyId(propertyId), _useRandomValue(useRandomValue), _valueRange(valueRange) {}

    DataIdReference<ItemPropertyDefinition> Property() const { return _itemPropertyId; }

    // A new property of the registered definition with a value from GetValue; null when no
    // property definition has the id.
    std::unique_ptr<ItemProperty> GenerateItemProperty() const;
    // By the property's type: Boolean and Item take x; Integer a random whole number from x up to,
    // not including, y (or x alone); Float and Double a random value from x to y, both included.
    double GetValue() const;

private:
    int32_t _itemPropertyId = 0;
    bool _useRandomValue = false;
    engine::Vector2 _valueRange{0, 0};
};
