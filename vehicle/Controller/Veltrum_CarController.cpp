#include "vehicle/Controller/Veltrum_CarController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Physics/WheelCollider.h"
#include "engine/Services/Haptics.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "vehicle/AddOns/Veltrum_OtherAddons.h"
#include "vehicle/Controller/Veltrum_Damage.h"
#include "vehicle/Controller/Veltrum_Engine.h"
#include "vehicle/Controller/Veltrum_Gearbox.h"
#include "vehicle/Controller/Veltrum_Input.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"

CAMPER_REGISTER_TYPE(Veltrum_CarController)
CAMPER_DEFINE_FIELDS(Veltrum_CarController)

namespace {
// The experience event's name; the game layer's catalogue of names is above this one.
constexpr std::string_view EXP_GIVEN_EVENT = "OnEXPGiven";
}  // namespace

template <class T>
T* Veltrum_CarController::Part(engine::Ref<T>& held) const {
    if (!held) held = GetComponentInChildren<T>(true);
    return held.Get();
}

Veltrum_Engine* Veltrum_CarController::Engine() const {
    return Part(_engine);
}
Veltrum_OtherAddons* Veltrum_CarController::OtherAddonsManager() const {
    return Part(_otherAddons);
}
Veltrum_Damage* Veltrum_CarController::Damage() const {
    return Part(_damage);
}
Veltrum_Input* Veltrum_CarController::Inputs() const {
    return Part(_inputs);
}
Veltrum_Gearbox* Veltrum_CarController::Gearbox() const {
    return Part(_gearbox);
}
Veltrum_Differential* Veltrum_CarController::Differential() const {
    return Part(_differential);
}

const std::vector<engine::WheelCollider*>& Veltrum_CarController::Wheels() const {
    static const std::vector<engine::WheelCollider*> none;
    const engine::RaycastVehicle* vehicle = Part(_vehicle);
    return vehicle ? vehicle->Wheels() : none;
}

namespace {
// Below this speed a car counts as standing, and the brake pedal becomes reverse.
constexpr float STANDING_KMH = 2.0f;
constexpr float PEDAL_DEAD_ZONE = 0.05f;
}  // namespace

void Veltrum_CarController::OnFixedUpdate() {
    const engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body) return;
    _speed = glm::dot(body->Velocity(), GetTransform().Forward()) * 3.6f;

    const Veltrum_Input* input = Inputs();
    const Veltrum_Inputs applied = input ? input->inputs : Veltrum_Inputs{};
    float throttle = canControl ? applied.throttleInput : 0.0f;
    float brake = std::max(applied.brakeInput, input ? input->brakeInput : 0.0f);
    const float handbrake = std::max(applied.handbrakeInput, input ? input->handbrakeInput : 0.0f);
    const float steer = canControl ? applied.steerInput : 0.0f;

    // At a standstill the brake pedal selects reverse and the throttle forward again; in reverse the
    // two pedals swap. A dead engine drives neither way, so then the brake pedal only brakes.
    Veltrum_Gearbox* gearbox = Gearbox();
    const bool driving = EngineRunning();
    if (gearbox && driving && std::abs(_speed) < STANDING_KMH && handbrake < PEDAL_DEAD_ZONE) {
        if (!gearbox->InReverse() && brake > PEDAL_DEAD_ZONE && throttle < PEDAL_DEAD_ZONE)
            gearbox->SetReverse(true);
        else if (gearbox->InReverse() && throttle > PEDAL_DEAD_ZONE)
            gearbox->SetReverse(false);
    }
    _reversingNow = gearbox && gearbox->InReverse();
    if (_reversingNow && driving) std::swap(throttle, brake);

    const std::vector<engine::WheelCollider*>& wheels = Wheels();
    float drivenRpm = 0.0f;
    int driven = 0;
    for (const engine::WheelCollider* wheel : wheels)
        if (wheel->Drives()) {
            drivenRpm += std::abs(wheel->Rpm());
            ++driven;
        }
    if (driven > 0) drivenRpm /= static_cast<float>(driven);

    const float ratio = gearbox ? gearbox->Ratio() : 1.0f;
    const Veltrum_Differential* differential = Differential();
    const float finalDrive = differential ? differential->finalDriveRatio : 1.0f;
    Veltrum_Engine* engine = Engine();
    float wheelTorque = 0.0f;
    if (engine && engine->EngineRunning()) {
        engine->SetEngineRPM(engine->MinEngineRPM() + drivenRpm * std::abs(ratio) * finalDrive);
        if (gearbox) gearbox->Shift(engine->EngineRPM() / engine->MaxEngineRPM());
        wheelTorque =
            maxEngineTorque * throttle * ratio * finalDrive / static_cast<float>(std::max(driven, 1));
    }
    for (engine::WheelCollider* wheel : wheels) {
        wheel->SetMotorTorque(wheel->Drives() ? wheelTorque : 0.0f);
        // The handbrake holds the wheels that do not steer.
        const float held = wheel->Steers() ? 0.0f : handbrake;
        wheel->SetBrakeTorque(std::max(brake, held) * maxBrakeTorque);
        if (wheel->Steers()) wheel->SetSteerAngle(steer * maxSteerAngle);
    }
}

void Veltrum_CarController::OnCollisionEnter(const engine::Collision& collision) {
    OnCollision.Raise(collision);
    if (Veltrum_Damage* damage = Damage()) damage->OnCollision(collision);
    if (PlayerLocalData::GetVibration()) engine::Haptics::Play(engine::HapticPreset::MediumImpact);
}

bool Veltrum_CarController::EngineRunning() const {
    const Veltrum_Engine* engine = Engine();
    return engine && engine->EngineRunning();
}

float Veltrum_CarController::EngineRPM() const {
    const Veltrum_Engine* engine = Engine();
    return engine ? engine->EngineRPM() : 0.0f;
}

void Veltrum_CarController::OnCreate() {
    if (Veltrum_SceneManager* scene = Veltrum_SceneManager::Instance()) scene->Register(this);
}

void Veltrum_CarController::OnDestroy() {
    if (Veltrum_SceneManager* scene = Veltrum_SceneManager::Instance()) scene->Unregister(this);
}

void Veltrum_CarController::OnEnable() {
    engine::EventChannel::Get(OnEXPGivenScriptableEvent, EXP_GIVEN_EVENT);
    _calculateEXPRoutine = StartRoutine(CalculateEXPRoutine());
}

void Veltrum_CarController::OnDisable() {
    // Distance driven before leaving the wheel is not carried over to the next stay.
    StopRoutine(_calculateEXPRoutine);
    // A car left by its driver keeps no throttle on its wheels.
    for (engine::WheelCollider* wheel : Wheels()) wheel->SetMotorTorque(0.0f);
}

engine::Routine Veltrum_CarController::CalculateEXPRoutine() {
    co_await engine::Seconds(EXP_START_DELAY);
    totalDistance = 0.0f;
    lastPosition = GetTransform().Position();
    float threshold = EXP_STEP_KM;
    const engine::Seconds wait(EXP_TICK);
    for (;;) {
        const engine::Vector3 position = GetTransform().Position();
        totalDistance += glm::distance(position, lastPosition) * 0.001f;
        lastPosition = position;
        // One award a tick at most, however far the car went in it.
        if (totalDistance >= threshold) {
            if (!_lookedForSpawner) {
                _floatingTextSpawnHelper = GetComponent<engine::FloatingTextSpawner>();
                _lookedForSpawner = true;
            }
            if (engine::FloatingTextSpawner* text = _floatingTextSpawnHelper.Get()) text->Spawn(EXP_TEXT);
            if (engine::EventChannel* exp = OnEXPGivenScriptableEvent.Get()) exp->Raise(EXP_PER_STEP);
            threshold += EXP_STEP_KM;
        }
        co_await wait;
    }
}
