#pragma once

#include "survival/Vitals/IThirstManagerCC.h"
#include "survival/Vitals/VitalStatBehaviour.h"

// The character's thirst, falling with time and faster with speed. Drinking raises it.
// Nothing is saved: it starts full on every run.
class ThirstManager : public VitalStatBehaviour, public IThirstManagerCC {
    CAMPER_FIELDS(ThirstManager, VitalStatBehaviour, _thirst, _maxThirst)

public:
    ThirstManager() : VitalStatBehaviour(RestRates{3.0f, 9.0f}, _thirst, _maxThirst) {}

    float Thirst() const override { return StatValue(); }
    void SetThirst(float value) override { SetStatValue(value); }
    float MaxThirst() const override { return StatMax(); }
    void SetMaxThirst(float value) override { SetStatMax(value); }

private:
    float _thirst = 100.0f;
    float _maxThirst = 100.0f;
};
