#include "vehicle/AddOns/Veltrum_FuelTank.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Engine.h"

CAMPER_REGISTER_TYPE(Veltrum_FuelTank)
CAMPER_DEFINE_FIELDS(Veltrum_FuelTank)

namespace {
constexpr float DEFAULT_CAPACITY = 60.0f;
// The name the out-of-fuel event goes by; the game layer's catalogue of names is above this one.
constexpr std::string_view OUT_OF_FUEL_EVENT = "OnOutOfFuel";
}  // namespace

void Veltrum_FuelTank::OnCreate() {
    Veltrum_Component::OnCreate();
    // A tank read from content must stay usable: a full tank of 0 litres (or none at all) would divide by
    // zero in the gauge, and a non-finite level would never run dry.
    if (!std::isfinite(fuelTankCapacityDefault) || fuelTankCapacityDefault <= 0.0f) {
        engine::Log::Warning(
            fmt::format("The fuel tank of '{}' holds {} litres when full; it holds {} instead.",
                        GetSceneObject().Name(), fuelTankCapacityDefault, DEFAULT_CAPACITY),
            this);
        fuelTankCapacityDefault = DEFAULT_CAPACITY;
    }
    if (!std::isfinite(fuelTankCapacity)) fuelTankCapacity = fuelTankCapacityDefault;
    fuelTankCapacity = std::clamp(fuelTankCapacity, 0.0f, fuelTankCapacityDefault);
    if (!std::isfinite(fuelConsumption)) fuelConsumption = 0.0f;
}

void Veltrum_FuelTank::OnEnable() {
    Veltrum_Component::OnEnable();
    StartRoutine(FuelLoop());
}

void Veltrum_FuelTank::Refill() {
    fuelTankCapacity = fuelTankCapacityDefault;
}

void Veltrum_FuelTank::RefillQuarter() {
    fuelTankCapacity = 0.25f * fuelTankCapacityDefault;
}

void Veltrum_FuelTank::Refill(float amountOfFuel) {
    if (!std::isfinite(amountOfFuel)) return;
    fuelTankCapacity += engine::Time::DeltaTime() * amountOfFuel;
    if (fuelTankCapacity > fuelTankCapacityDefault) fuelTankCapacity = fuelTankCapacityDefault;
}

void Veltrum_FuelTank::SetFuelTankCapacity(float litres) {
    if (!std::isfinite(litres)) return;
    fuelTankCapacity = std::clamp(litres, 0.0f, fuelTankCapacityDefault);
}

engine::Routine Veltrum_FuelTank::FuelLoop() {
    const engine::Seconds wait(TICK);
    for (;;) {
        Tick();
        co_await wait;
    }
}

void Veltrum_FuelTank::Tick() {
    fuelTankFillAmount = std::clamp(fuelTankCapacity / fuelTankCapacityDefault, 0.0f, 1.0f);
    const Veltrum_CarController* car = CarController();
    Veltrum_Engine* engine = car ? car->Engine() : nullptr;
    if (!engine || !engine->EngineRunning()) return;
    // The frame time of the tick's own frame, not the time between ticks.
    currentFuelConsumption = engine::Time::DeltaTime() * engine->EngineRPM() * fuelConsumption * 0.05f;
    fuelTankCapacity += currentFuelConsumption * -LITRES_PER_BURN;
    if (fuelTankCapacity >= 0.0f) return;
    fuelTankCapacity = 0.0f;
    if (stopEngine) engine->SetEngineRunning(false);
    if (engine::EventChannel* outOfFuel =
            engine::EventChannel::Get(_onOutOfFuelScriptableEvent, OUT_OF_FUEL_EVENT))
        outOfFuel->Raise();
}
