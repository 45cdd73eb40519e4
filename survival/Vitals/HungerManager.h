#pragma once

#include "survival/Vitals/IHungerManagerCC.h"
#include "survival/Vitals/VitalStatBehaviour.h"

// The character's hunger, falling with time and faster with speed. Eating raises it.
// Nothing is saved: it starts full on every run.
class HungerManager : public VitalStatBehaviour, public IHungerManagerCC {
    CAMPER_FIELDS(HungerManager, VitalStatBehaviour, _hunger, _maxHunger)

public:
    HungerManager() : VitalStatBehaviour(RestRates{3.0f, 9.0f}, _hunger, _maxHunger) {}

    float Hunger() const override { return StatValue(); }
    void SetHunger(float value) override { SetStatValue(value); }
    float MaxHunger() const override { return StatMax(); }
    void SetMaxHunger(float value) override { SetStatMax(value); }

private:
    float _hunger = 100.0f;
    float _maxHunger = 100.0f;
};
