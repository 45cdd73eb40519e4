#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Math/Types.h"
#include "survival/Inventory/ItemData.h"

// What consuming the item does to the vitals; every read draws anew from its range.
class VitalsData final : public ItemData {
    CAMPER_FIELDS(VitalsData, ItemData, _healthChange, _hungerChange, _thirstChange)

public:
    float HealthChange() const;
    float HungerChange() const;
    float ThirstChange() const;

    void SetHealthChange(engine::Vector2 range) { _healthChange = range; }
    void SetHungerChange(engine::Vector2 range) { _hungerChange = range; }
    void SetThirstChange(engine::Vector2 range) { _thirstChange = range; }

private:
    // Health points gained (negative: lost), minimum and maximum; none by default.
    engine::Vector2 _healthChange{0, 0};
    // Hunger points restored, minimum and maximum (vitals run 0 to 100).
    engine::Vector2 _hungerChange{0, 0};
    // Thirst points restored, minimum and maximum.
    engine::Vector2 _thirstChange{0, 0};
};
