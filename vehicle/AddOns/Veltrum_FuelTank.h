#pragma once

#include "engine/Content/EventChannel.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "vehicle/Controller/Veltrum_Component.h"

// The van's tank. While the engine runs it burns fuel by the engine's speed, a tick every third of a
// second of game time; running dry stops the engine (unless told not to) and raises the out-of-fuel
// event. Refills never take it past a full tank.
class Veltrum_FuelTank final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_FuelTank, Veltrum_Component, fuelTankCapacity, fuelTankCapacityDefault,
                  fuelConsumption, stopEngine, _onOutOfFuelScriptableEvent)

public:
    // Seconds of scaled game time between two ticks of the fuel loop.
    static constexpr float TICK = 0.33f;
    // Litres a tick's burn figure stands for.
    static constexpr float LITRES_PER_BURN = 0.0001f;

    // A full tank.
    void Refill();
    // A quarter of a full tank, also when it held more.
    void RefillQuarter();
    // Adds this frame's share of `amountOfFuel` litres a second, up to a full tank.
    void Refill(float amountOfFuel);
    bool IsTankFull() const { return fuelTankCapacity == fuelTankCapacityDefault; }
    float GetMaxCapacity() const { return fuelTankCapacityDefault; }
    void Reload() {}

    // Litres in the tank now.
    float FuelTankCapacity() const { return fuelTankCapacity; }
    void SetFuelTankCapacity(float litres);
    float FuelTankCapacityDefault() const { return fuelTankCapacityDefault; }
    float FuelTankFillAmount() const { return fuelTankFillAmount; }
    float CurrentFuelConsumption() const { return currentFuelConsumption; }
    bool StopEngine() const { return stopEngine; }
    void SetStopEngine(bool value) { stopEngine = value; }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    engine::Routine FuelLoop();
    void Tick();

    // Litres in the tank now.
    float fuelTankCapacity = 60.0f;
    // Litres of a full tank; above 0.
    float fuelTankCapacityDefault = 60.0f;
    // Share of a full tank, refreshed by each tick before its burn.
    float fuelTankFillAmount = 1.0f;
    // Scales the burn: litres a tick = frame time x RPM x this x 0.05 x 0.0001.
    float fuelConsumption = 20.0f;
    // The burn figure of the last tick with the engine running.
    float currentFuelConsumption = 0.0f;
    // Whether running dry switches the engine off.
    bool stopEngine = true;
    engine::Ref<engine::EventChannel> _onOutOfFuelScriptableEvent;
};
