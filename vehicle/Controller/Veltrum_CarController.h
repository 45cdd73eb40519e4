#pragma once

#include <vector>

#include "engine/Content/EventChannel.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"
#include "engine/Physics/Collision.h"
#include "engine/Routines/Routine.h"
#include "engine/Widgets/FloatingTextSpawner.h"
#include "vehicle/Controller/Veltrum_Input.h"

class Veltrum_AeroDynamics;
class Veltrum_Audio;
class Veltrum_Axle;
class Veltrum_Customizer;
class Veltrum_Damage;
class Veltrum_Differential;
class Veltrum_Engine;
class Veltrum_Gearbox;
class Veltrum_Input;
class Veltrum_Lights;
class Veltrum_OtherAddons;
class Veltrum_Particles;
class Veltrum_Stability;
class Veltrum_WheelCollider;
namespace engine {
class Rigidbody;
}

// The root of a drivable car: the game reaches every part of it through here. Parts are found among
// the car's own objects on first use and kept. While it is enabled (the player at the wheel) it drives
// the wheels from the applied inputs, counts the distance driven and grants experience for every
// tenth of a kilometre.
//
// Every physics wheel below the car gets a Veltrum_WheelCollider beside it when it has none. A car
// with no axle gets one made for each row of wheels along it, taking the physics wheels' roles (the
// handbrake on the rows that do not steer).
class Veltrum_CarController final : public engine::Behaviour {
    CAMPER_FIELDS(Veltrum_CarController, engine::Behaviour, OnEXPGivenScriptableEvent)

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
    Veltrum_Input* Inputs() const;
    Veltrum_Lights* Lights() const;
    Veltrum_OtherAddons* OtherAddonsManager() const;
    Veltrum_Gearbox* Gearbox() const;
    Veltrum_Differential* Differential() const;
    // Every wheel part below the car, switched-off ones too.
    const std::vector<Veltrum_WheelCollider*>& AllWheelColliders() const;
    Veltrum_AeroDynamics* AeroDynamics() const;
    Veltrum_Audio* Audio() const;
    Veltrum_Stability* Stability() const;
    Veltrum_Damage* Damage() const;
    Veltrum_Particles* Particles() const;
    Veltrum_Customizer* Customizer() const;
    engine::Rigidbody* Rigid() const;
    // Every axle, and the foremost and the rearmost (the same one on a car of one axle); none without.
    const std::vector<Veltrum_Axle*>& Axles() const;
    Veltrum_Axle* FrontAxle() const;
    Veltrum_Axle* RearAxle() const;

    // Signed: negative while rolling backwards. Kilometres an hour.
    float speed() const { return _speed; }
    bool reversingNow() const { return _reversingNow; }
    // Whether any wheel stood on something in the last step.
    bool IsGrounded() const { return _isGrounded; }

    // Mirrors of the engine and the gearbox: false and 0 for a car without them.
    bool engineRunning() const;
    bool engineStarting() const;
    float engineRPM() const;
    float maxEngineRPM() const;
    int currentGear() const;
    // Engine revolutions a minute the driven wheels ask for through the gear and the final drive.
    float tractionWheelRPM2EngineRPM() const { return _tractionWheelRPM2EngineRPM; }
    // km/h the driven wheels' turning makes.
    float wheelRPM2Speed() const { return _wheelRPM2Speed; }
    // N·m the engine hands the gearbox this step.
    float producedTorqueAsNM() const { return _producedTorque; }

    // The inputs the car applied in the last step (after reverse swapped the pedals; the clutch 1
    // with it fully open) ...
    float fuelInput_V() const { return _applied.throttleInput; }
    float brakeInput_V() const { return _applied.brakeInput; }
    float steerInput_V() const { return _applied.steerInput; }
    float handbrakeInput_V() const { return _applied.handbrakeInput; }
    float clutchInput_V() const { return _applied.clutchInput; }
    float nosInput_V() const { return _applied.nosInput; }
    // ... and the player's.
    float fuelInput_P() const;
    float brakeInput_P() const;
    float steerInput_P() const;
    float handbrakeInput_P() const;
    float clutchInput_P() const;
    float nosInput_P() const;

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
    // Gathers the wheel parts and axles again when one went or none were there.
    void CollectWheels() const;
    void MakeAxles() const;
    void Drive(float dt);
    // rad/s about the car's up axis (right positive) that the steering asks at `forward` m/s.
    float ExpectedYawRate(float steerAngle, float forward) const;
    engine::Routine CalculateEXPRoutine();

    engine::Ref<engine::EventChannel> OnEXPGivenScriptableEvent;
    float _speed = 0.0f;
    bool _reversingNow = false;
    bool _isGrounded = false;
    float _tractionWheelRPM2EngineRPM = 0.0f;
    float _wheelRPM2Speed = 0.0f;
    float _producedTorque = 0.0f;
    Veltrum_Inputs _applied;
    float totalDistance = 0.0f;
    engine::Vector3 lastPosition{0.0f};
    engine::RoutineHandle _calculateEXPRoutine;
    // The floating text on the car's own object, looked up on first need.
    engine::Ref<engine::FloatingTextSpawner> _floatingTextSpawnHelper;
    bool _lookedForSpawner = false;

    mutable engine::Ref<Veltrum_Engine> _engine;
    mutable engine::Ref<Veltrum_Input> _inputs;
    mutable engine::Ref<Veltrum_Lights> _lights;
    mutable engine::Ref<Veltrum_OtherAddons> _otherAddons;
    mutable engine::Ref<Veltrum_Gearbox> _gearbox;
    mutable engine::Ref<Veltrum_Differential> _differential;
    mutable engine::Ref<Veltrum_AeroDynamics> _aeroDynamics;
    mutable engine::Ref<Veltrum_Audio> _audio;
    mutable engine::Ref<Veltrum_Stability> _stability;
    mutable engine::Ref<Veltrum_Damage> _damage;
    mutable engine::Ref<Veltrum_Particles> _particles;
    mutable engine::Ref<Veltrum_Customizer> _customizer;
    mutable engine::Ref<engine::Rigidbody> _rigid;
    mutable std::vector<engine::Ref<Veltrum_WheelCollider>> _wheelRefs;
    mutable std::vector<Veltrum_WheelCollider*> _wheels;
    mutable std::vector<engine::Ref<Veltrum_Axle>> _axleRefs;
    mutable std::vector<Veltrum_Axle*> _axles;
    mutable bool _rolesApplied = false;
};
