#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "survival/Inventory/ItemPropertyDefinition.h"
#include "survival/Inventory/ItemPropertyType.h"

// One typed value of a live item (its durability, the magazine's ammunition, an attachment's item
// id). Every type is kept as a double; each typed setter acts only on a property of its own type.
class ItemProperty {
public:
    // Changes smaller than this are stored without notice, so float jitter raises nothing.
    static constexpr double CHANGE_THRESHOLD = 0.001;

    ItemProperty() = default;
    ItemProperty(const ItemPropertyDefinition& definition, double value);
    ItemProperty(int32_t id, ItemPropertyType type, double value) : _id(id), _type(type), _value(value) {}
    ItemProperty(const ItemProperty&) = delete;
    ItemProperty& operator=(const ItemProperty&) = delete;

    int32_t Id() const { return _id; }
    ItemPropertyType Type() const { return _type; }
    // The name of the property definition under the id; empty when none has it.
    const std::string& Name() const;

    bool Boolean() const { return _value > 0; }
    void SetBoolean(bool value);
    int Integer() const { return static_cast<int>(_value); }
    void SetInteger(int value);
    float Float() const { return static_cast<float>(_value); }
    void SetFloat(float value);
    double Double() const { return _value; }
    void SetDouble(double value);
    int32_t ItemId() const { return static_cast<int32_t>(_value); }
    void SetItemId(int32_t id);

    void SetInternalValue(double value);
    // Same id, type and value; no listeners.
    std::unique_ptr<ItemProperty> Clone() const;

    engine::Event<ItemProperty&> Changed;

    // The saved form: {"_id", "_type", "_value"}.
    CAMPER_RECORD(ItemProperty, _id, _type, _value)

private:
    int32_t _id = 0;
    ItemPropertyType _type = ItemPropertyType::Boolean;
    double _value = 0;
};
