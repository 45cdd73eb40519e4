#pragma once

#include "survival/Vitals/IEnergyManagerCC.h"
#include "survival/Vitals/VitalStatBehaviour.h"

// The character's energy, falling with time and faster with speed. Rest raises it: its step runs backwards while napping or sleeping.
// Nothing is saved: it starts full on every run.
class EnergyManager : public VitalStatBehaviour, public IEnergyManagerCC {
    CAMPER_FIELDS(EnergyManager, VitalStatBehaviour, _energy, _maxEnergy)

public:
    EnergyManager() : VitalStatBehaviour(RestRates{-15.0f, -45.0f}, _energy, _maxEnergy) {}

    float Energy() const override { return StatValue(); }
    void SetEnergy(float value) override { SetStatValue(value); }
    float MaxEnergy() const override { return StatMax(); }
    void SetMaxEnergy(float value) override { SetStatMax(value); }

private:
    float _energy = 100.0f;
    float _maxEnergy = 100.0f;
};
