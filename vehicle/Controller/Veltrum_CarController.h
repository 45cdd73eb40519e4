#pragma once

#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"

class Veltrum_Engine;
class Veltrum_OtherAddons;

// The root of a drivable car: the game reaches every part of it through here. Parts are found among
// the car's own objects on first use and kept.
class Veltrum_CarController final : public engine::Behaviour {
public:
    Veltrum_Engine* Engine() const;
    Veltrum_OtherAddons* OtherAddonsManager() const;

    // Mirrors of the engine, false and 0 for a car without one.
    bool EngineRunning() const;
    float EngineRPM() const;

private:
    template <class T>
    T* Part(engine::Ref<T>& held) const;

    mutable engine::Ref<Veltrum_Engine> _engine;
    mutable engine::Ref<Veltrum_OtherAddons> _otherAddons;
};
