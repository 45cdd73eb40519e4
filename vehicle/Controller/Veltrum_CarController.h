#pragma once

#include "engine/Content/EventChannel.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"
#include "engine/Physics/Collision.h"
#include "engine/Physics/RaycastVehicle.h"
#include "engine/Routines/Routine.h"
#include "engine/Widgets/FloatingTextSpawner.h"

class Veltrum_Damage;
class Veltrum_Differential;
class Veltrum_Engine;
class Veltrum_Gearbox;
class Veltrum_Input;
class Veltrum_OtherAddons;

// The root of a drivable car: the game reaches every part of it through here. Parts are found among
// the car's own objects on first use and kept. While it is enabled (the player at the wheel) it counts
// the distance driven and grants experience for every tenth of a kilometre.
class Veltrum_CarController final : public engine::Behaviour {
    CAMPER_FIELDS(Veltrum_CarController, engine::Behaviour, maxEngineTorque, maxBrakeTorque, maxSteerAngle,
                  OnEXPGivenScriptableEvent)

public:
    // Seconds of game time before the count begins, so a quick look into the van earns nothing.
    static constexpr float EXP_START_DELAY = 3.3f;
    // Seconds of game time between two samples of the car's position.
    static constexpr float EXP_TICK = 0.33f;
    // Kilometres between two awards, and the experience of each.
    static constexpr float EXP_STEP_KM = 0.1f;
    static constexpr int EXP_PER_STEP = 10;
    static constexpr const char* EXP_TEXT = "+XP";

    Veltrum_Engine* Engine() const;
    Veltrum_OtherAddons* OtherAddonsManager() const;
    Veltrum_Damage* Damage() const;
    Veltrum_Input* Inputs() const;
    Veltrum_Gearbox* Gearbox() const;
    Veltrum_Differential* Differential() const;

    // Signed: negative while rolling backwards. Kilometres an hour.
    float speed() const { return _speed; }
    bool reversingNow() const { return _reversingNow; }

    // Mirrors of the engine, false and 0 for a car without one.
    bool EngineRunning() const;
    float EngineRPM() const;

    // Kilometres driven since this enable's count began.
    float TotalDistance() const { return totalDistance; }
    // The car was put at `position` without driving there: the distance count goes on from it.
    void Transported(const engine::Vector3& position) { lastPosition = position; }

    // Whether the car takes the player's inputs.
    bool canControl = true;

    // Every collision of the car, before its parts take it.
    engine::Event<const engine::Collision&> OnCollision;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The car's collision step: the notice, the damage, then a knock of the phone when the player
    // wants vibration.
    void OnCollisionEnter(const engine::Collision& collision) override;
    // Turns the applied inputs into the wheels' torques and steering.
    void OnFixedUpdate() override;

private:
    template <class T>
    T* Part(engine::Ref<T>& held) const;
    // The wheels the ray-cast vehicle drives, as of its last step; none without one.
    const std::vector<engine::WheelCollider*>& Wheels() const;
    engine::Routine CalculateEXPRoutine();

    // N·m at full throttle, before the gears.
    float maxEngineTorque = 420.0f;
    // N·m on each braked wheel at a full pedal.
    float maxBrakeTorque = 3000.0f;
    // Degrees the steered wheels turn at full lock.
    float maxSteerAngle = 35.0f;
    engine::Ref<engine::EventChannel> OnEXPGivenScriptableEvent;
    float _speed = 0.0f;
    bool _reversingNow = false;
    float totalDistance = 0.0f;
    engine::Vector3 lastPosition{0.0f};
    engine::RoutineHandle _calculateEXPRoutine;
    // The floating text on the car's own object, looked up on first need.
    engine::Ref<engine::FloatingTextSpawner> _floatingTextSpawnHelper;
    bool _lookedForSpawner = false;

    mutable engine::Ref<Veltrum_Engine> _engine;
    mutable engine::Ref<Veltrum_OtherAddons> _otherAddons;
    mutable engine::Ref<Veltrum_Damage> _damage;
    mutable engine::Ref<Veltrum_Input> _inputs;
    mutable engine::Ref<Veltrum_Gearbox> _gearbox;
    mutable engine::Ref<Veltrum_Differential> _differential;
    mutable engine::Ref<engine::RaycastVehicle> _vehicle;
};
