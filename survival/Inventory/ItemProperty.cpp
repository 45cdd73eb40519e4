/*
 * Keeps every kind of value as one double and tells listeners when it moves noticeably. The typed
 * setters check the property's type and then go through SetInternalValue, which checks no type
 * itself; a setter of another type does nothing and reports nothing.
 */
#include "survival/Inventory/ItemProperty.h"

#include <cmath>

#include "foundation/Definitions/DataIdReference.h"

ItemProperty::ItemProperty(const ItemPropertyDefinition& definition, double value)
    : _id(definition.Id()), _type(definition.Type()), _value(value) {}

const std::string& ItemProperty::Name() const { return DataIdReference<ItemPropertyDefinition>(_id).Name(); }

void ItemProperty::SetBoolean(bool value) {
    if (_type == ItemPropertyType::Boolean) SetInternalValue(value ? 1 : 0);
}
void ItemProperty::SetInteger(int value) {
    if (_type == ItemPropertyType::Integer) SetInternalValue(value);
}
void ItemProperty::SetFloat(float value) {
    if (_type == ItemPropertyType::Float) SetInternalValue(value);
}
void ItemProperty::SetDouble(double value) {
    if (_type == ItemPropertyType::Double) SetInternalValue(value);
}
void ItemProperty::SetItemId(int32_t id) {
    if (_type == ItemPropertyType::Item) SetInternalValue(id);
}

void ItemProperty::SetInternalValue(double value) {
    const double previous = _value;
    // Stored before the event, so listeners read the new value. Going from 10 to 10.0005 is kept
    // silently; 10 to 9 is raised.
    _value = value;
    if (std::abs(previous - value) > CHANGE_THRESHOLD) Changed.Raise(*this);
}

std::unique_ptr<ItemProperty> ItemProperty::Clone() const { return std::make_unique<ItemProperty>(_id, _type, _value); }
