/*
 * Turns a designer's rule into a live property: the id is resolved to its definition, whose type
 * decides how GetValue reads the range. An id without a definition yields no property, though
 * GetValue still answers with x.
 */
#include "survival/Inventory/ItemPropertyGenerator.h"

#include <cmath>

#include "engine/Math/Random.h"
#include "survival/Inventory/ItemProperty.h"

std::unique_ptr<ItemProperty> ItemPropertyGenerator::GenerateItemProperty() const {
    const ItemPropertyDefinition* definition = Property().Def();
    if (!definition) return nullptr;
    return std::make_unique<ItemProperty>(*definition, GetValue());
}

double ItemPropertyGenerator::GetValue() const {
    const ItemPropertyDefinition* definition = Property().Def();
    const ItemPropertyType type = definition ? definition->Type() : ItemPropertyType::Boolean;
    switch (type) {
        case ItemPropertyType::Integer: {
            if (!_useRandomValue) return _valueRange.x;
            // Both ends lose their fraction before the draw, and the upper one is excluded: a
            // range of 2.7 to 5.9 gives 2, 3 or 4.
            const int low = static_cast<int>(std::trunc(_valueRange.x));
            const int high = static_cast<int>(std::trunc(_valueRange.y));
            if (low == high) return low;
            return engine::Random::Range(low, high);
        }
        case ItemPropertyType::Float:
        case ItemPropertyType::Double:
            return _useRandomValue ? engine::Random::Range(_valueRange.x, _valueRange.y) : _valueRange.x;
        case ItemPropertyType::Boolean:
        case ItemPropertyType::Item:
            break;
    }
    return _valueRange.x;
}
