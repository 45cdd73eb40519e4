/*
 * Runs a car's physics step and its experience count. Each fixed step takes the player's inputs,
 * settles the direction and the clutch, steps the engine and gearbox and shares the torque among
 * the axles; the stability part gets those torques before they reach the physics wheels. Parts,
 * wheels and axles are looked up when first asked for and cached in mutable members, so const
 * getters can fill them. A routine that lives from enable to disable samples the position and pays
 * for distance.
 */
#include "vehicle/Controller/Veltrum_CarController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Physics/WheelCollider.h"
#include "engine/Services/Haptics.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "vehicle/AddOns/Veltrum_OtherAddons.h"
#include "vehicle/AeroDynamics/Veltrum_AeroDynamics.h"
#include "vehicle/Audio/Veltrum_Audio.h"
#include "vehicle/Controller/Veltrum_Damage.h"
#include "vehicle/Controller/Veltrum_Engine.h"
#include "vehicle/Controller/Veltrum_Gearbox.h"
#include "vehicle/Controller/Veltrum_Input.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"
#include "vehicle/Customization/Veltrum_Customizer.h"
#include "vehicle/Lights/Veltrum_Lights.h"
#include "vehicle/Particles/Veltrum_Particles.h"
#include "vehicle/Stability/Veltrum_Stability.h"
#include "vehicle/Wheels/Veltrum_Axle.h"
#include "vehicle/Wheels/Veltrum_WheelCollider.h"

CAMPER_REGISTER_TYPE(Veltrum_CarController)
CAMPER_DEFINE_FIELDS(Veltrum_CarController)

namespace {
// The experience event's name; the game layer's catalogue of names is above this one.
constexpr std::string_view EXP_GIVEN_EVENT = "OnEXPGiven";
}  // namespace

template <class T>
T* Veltrum_CarController::Part(engine::Ref<T>& held) const {
    // Only a found part is kept. A car without one searches its children again on each call, so a
    // part added later is still picked up.
    if (!held) held = GetComponentInChildren<T>(true);
    return held.Get();
}

Veltrum_Engine* Veltrum_CarController::Engine() const {
    return Part(_engine);
}
Veltrum_Input* Veltrum_CarController::Inputs() const {
    return Part(_inputs);
}
Veltrum_Lights* Veltrum_CarController::Lights() const {
    return Part(_lights);
}
Veltrum_OtherAddons* Veltrum_CarController::OtherAddonsManager() const {
    return Part(_otherAddons);
}
Veltrum_Gearbox* Veltrum_CarController::Gearbox() const {
    return Part(_gearbox);
}
Veltrum_Differential* Veltrum_CarController::Differential() const {
    return Part(_differential);
}
Veltrum_AeroDynamics* Veltrum_CarController::AeroDynamics() const {
    return Part(_aeroDynamics);
}
Veltrum_Audio* Veltrum_CarController::Audio() const {
    return Part(_audio);
}
Veltrum_Stability* Veltrum_CarController::Stability() const {
    return Part(_stability);
}
Veltrum_Damage* Veltrum_CarController::Damage() const {
    return Part(_damage);
}
Veltrum_Particles* Veltrum_CarController::Particles() const {
    return Part(_particles);
}
Veltrum_Customizer* Veltrum_CarController::Customizer() const {
    return Part(_customizer);
}
engine::Rigidbody* Veltrum_CarController::Rigid() const {
    // Looked up on the car's own object only, unlike the parts, which may sit on children.
    if (!_rigid) _rigid = GetComponent<engine::Rigidbody>();
    return _rigid.Get();
}

namespace {
// An empty list counts as not there, so a car that had no wheels or axles is searched again on the
// next call.
template <class T>
bool AllThere(const std::vector<engine::Ref<T>>& refs) {
    return !refs.empty() &&
           std::all_of(refs.begin(), refs.end(), [](const engine::Ref<T>& ref) { return bool(ref); });
}

// Metres along the car within which wheels stand in one row.
constexpr float SAME_ROW = 0.05f;

// Both lists come from one search and keep the same order: the refs show when an object has gone,
// the raw pointers are what callers loop over.
template <class T>
void Keep(const std::vector<T*>& found, std::vector<engine::Ref<T>>& refs, std::vector<T*>& raw) {
    refs.assign(found.begin(), found.end());
    raw = found;
}
}  // namespace

// The order matters: MakeAxles reads the wheel list, and the roles can be applied only once the
// axles are known.
void Veltrum_CarController::CollectWheels() const {
    if (!AllThere(_wheelRefs)) {
        // Missing wheel parts are added before the search below, so that it finds the new ones
        // too.
        for (engine::WheelCollider* physics : GetComponentsInChildren<engine::WheelCollider>(true))
            if (!physics->GetComponent<Veltrum_WheelCollider>())
                physics->GetSceneObject().AddComponent<Veltrum_WheelCollider>();
        Keep(GetComponentsInChildren<Veltrum_WheelCollider>(true), _wheelRefs, _wheels);
        _rolesApplied = false;
    }
    if (!AllThere(_axleRefs)) {
        std::vector<Veltrum_Axle*> axles = GetComponentsInChildren<Veltrum_Axle>(true);
        // Axles are made only when the car has none at all; a single one set up by hand stops
        // this.
        if (axles.empty() && !_wheels.empty()) {
            MakeAxles();
            axles = GetComponentsInChildren<Veltrum_Axle>(true);
        }
        Keep(axles, _axleRefs, _axles);
        _rolesApplied = false;
    }
    // Either list being rebuilt clears the flag, so new wheels and axles get their roles too.
    if (!_rolesApplied) {
        for (const Veltrum_Axle* axle : _axles) axle->ApplyRoles();
        _rolesApplied = true;
    }
}

// Sorts wheels into rows by their z in the car's frame. Each row is known by its first wheel's z:
// wheels at 1.30, 1.32 and -1.20 give one row at 1.30 and one at -1.20.
void Veltrum_CarController::MakeAxles() const {
    std::vector<std::pair<float, std::vector<Veltrum_WheelCollider*>>> rows;
    for (Veltrum_WheelCollider* wheel : _wheels) {
        if (!wheel->WheelCollider()) continue;
        const float z = GetTransform().InverseTransformPoint(wheel->GetTransform().Position()).z;
        auto row = std::find_if(rows.begin(), rows.end(),
                                [z](const auto& r) { return std::abs(r.first - z) < SAME_ROW; });
        if (row == rows.end())
            rows.push_back({z, {wheel}});
        else
            row->second.push_back(wheel);
    }
    // The lookup is const for its callers, but adding axles changes the car's object, hence the
    // cast.
    engine::SceneObject& root = const_cast<engine::SceneObject&>(GetSceneObject());
    for (auto& [z, wheels] : rows) {
        // Ordered by x from left to right, so the first of each pair below is the left wheel.
        std::sort(wheels.begin(), wheels.end(),
                  [this](const Veltrum_WheelCollider* a, const Veltrum_WheelCollider* b) {
                      return GetTransform().InverseTransformPoint(a->GetTransform().Position()).x <
                             GetTransform().InverseTransformPoint(b->GetTransform().Position()).x;
                  });
        // Two wheels an axle; a row of more makes more axles.
        for (size_t i = 0; i < wheels.size(); i += 2) {
            Veltrum_Axle* axle = root.AddComponent<Veltrum_Axle>();
            axle->leftWheelCollider = wheels[i];
            // An odd wheel out takes both sides of its axle: with three wheels, i = 2 and min(3,
            // 2) picks index 2 again.
            axle->rightWheelCollider = wheels[std::min(i + 1, wheels.size() - 1)];
            // The left wheel of the pair alone decides the axle's roles.
            const engine::WheelCollider* physics = wheels[i]->WheelCollider();
            axle->isSteer = physics->Steers();
            axle->isPower = physics->Drives();
            axle->isBrake = physics->Brakes();
            axle->isHandbrake = !physics->Steers();
        }
    }
}

// The reference is to the cached list, which a later call may refill once a wheel has gone, so its
// pointers should not be kept for long.
const std::vector<Veltrum_WheelCollider*>& Veltrum_CarController::AllWheelColliders() const {
    CollectWheels();
    return _wheels;
}

const std::vector<Veltrum_Axle*>& Veltrum_CarController::Axles() const {
    CollectWheels();
    return _axles;
}

namespace {
// The axle furthest along the car one way: ahead with `front`, behind without.
Veltrum_Axle* Outermost(const std::vector<Veltrum_Axle*>& axles, bool front) {
    // Null for a car without axles. When two axles share the same z, front keeps the first and
    // rear takes the last.
    Veltrum_Axle* found = nullptr;
    for (Veltrum_Axle* axle : axles)
        if (!found || (axle->LocalZ() > found->LocalZ()) == front) found = axle;
    return found;
}
}  // namespace

Veltrum_Axle* Veltrum_CarController::FrontAxle() const {
    return Outermost(Axles(), true);
}

Veltrum_Axle* Veltrum_CarController::RearAxle() const {
    return Outermost(Axles(), false);
}

namespace {
// Below this speed a car counts as standing, and the brake pedal becomes reverse.
constexpr float STANDING_KMH = 2.0f;
// Pedal share, from 0 to 1, up to which a pedal counts as released when the direction is chosen.
constexpr float PEDAL_DEAD_ZONE = 0.05f;
// Metres per second squared, for the grip limit on turning.
constexpr float GRAVITY = 9.81f;
}  // namespace

void Veltrum_CarController::OnFixedUpdate() {
    Drive(engine::Time::FixedDeltaTime());
}

// One physics step. The direction comes first because it may swap the pedals; the wheels' speed
// then sets the clutch, the clutch sets the engine's speed, and the torques go out last. Without a
// body nothing happens; without an engine the car still steers and brakes.
void Veltrum_CarController::Drive(float dt) {
    const engine::Rigidbody* body = Rigid();
    if (!body) return;
    // Only the velocity along the car's nose counts, so a pure sideways slide reads 0. The factor
    // turns m/s into km/h: 10 m/s is 36.
    _speed = glm::dot(body->Velocity(), GetTransform().Forward()) * 3.6f;

    const Veltrum_Input* input = Inputs();
    const Veltrum_Inputs asked = input ? input->inputs : Veltrum_Inputs{};
    float throttle = canControl ? asked.throttleInput : 0.0f;
    // Brake and handbrake are not tied to canControl, and the input part's own values can raise
    // them above the player's, so a car without control can still be held.
    float brake = std::max(asked.brakeInput, input ? input->brakeInput : 0.0f);
    const float handbrake = std::max(asked.handbrakeInput, input ? input->handbrakeInput : 0.0f);
    const float steer = canControl ? asked.steerInput : 0.0f;
    const float clutchPedal = canControl ? asked.clutchInput : 0.0f;

    // The plain automatic: at a standstill the brake pedal selects reverse and the throttle forward
    // again, and in reverse the two pedals swap. The other boxes reverse only by their gear. A dead
    // engine drives neither way, so then the brake pedal only brakes.
    Veltrum_Gearbox* gearbox = Gearbox();
    const bool pedalReverse = gearbox && engineRunning() &&
                              gearbox->transmissionType == Veltrum_Settings::TransmissionType::Automatic;
    // Entering reverse takes the brake without the throttle, leaving it takes only the throttle,
    // and a pulled handbrake blocks both.
    if (pedalReverse && std::abs(_speed) < STANDING_KMH && handbrake < PEDAL_DEAD_ZONE) {
        if (!gearbox->InReverse() && brake > PEDAL_DEAD_ZONE && throttle < PEDAL_DEAD_ZONE)
            gearbox->SetReverse(true);
        else if (gearbox->InReverse() && throttle > PEDAL_DEAD_ZONE)
            gearbox->SetReverse(false);
    }
    _reversingNow = gearbox && gearbox->InReverse();
    // From here on throttle means drive and brake means slow down, whichever way the car goes: in
    // reverse a brake pedal at 0.8 becomes a throttle of 0.8.
    if (_reversingNow && pedalReverse) std::swap(throttle, brake);
    const bool parked = gearbox && gearbox->InPark();

    const std::vector<Veltrum_WheelCollider*>& wheels = AllWheelColliders();
    // Read directly because AllWheelColliders has just gathered the axles as well.
    const std::vector<Veltrum_Axle*>& axles = _axles;
    float drivenRpm = 0.0f;
    float drivenRadius = 0.0f;
    float power = 0.0f;
    int driven = 0;
    _isGrounded = false;
    for (const Veltrum_Axle* axle : axles)
        for (const Veltrum_WheelCollider* wheel : axle->Wheels()) {
            // A switched-off wheel must not pull the mean speed and radius below down or up.
            if (!wheel->IsActiveAndEnabled()) continue;
            if (axle->isPower) {
                drivenRpm += wheel->Rpm();
                drivenRadius += wheel->Radius();
                // Negative multipliers count as 0. The sum is the divisor when the torque is
                // shared out below.
                power += std::max(axle->powerMultiplier, 0.0f);
                ++driven;
            }
        }
    for (const Veltrum_WheelCollider* wheel : wheels) _isGrounded = _isGrounded || wheel->IsGrounded();
    if (driven > 0) {
        drivenRpm /= static_cast<float>(driven);
        drivenRadius /= static_cast<float>(driven);
    }
    const Veltrum_Differential* differential = Differential();
    const float finalDrive = differential ? differential->finalDriveRatio : 1.0f;
    const float ratio = gearbox ? gearbox->Ratio() : 1.0f;
    // The clutch and the engine need only the size, whichever way the wheels turn: 500 rpm through
    // ratios 3 and 4 asks for 6000. The signed value goes to the getter.
    const float wheelSide = std::abs(drivenRpm * ratio * finalDrive);
    _tractionWheelRPM2EngineRPM = drivenRpm * ratio * finalDrive;
    // Turns a minute to radians a second, times the radius, then to km/h: 600 rpm on a 0.3 m wheel
    // is 62.8 rad/s, 18.8 m/s, about 68 km/h.
    _wheelRPM2Speed = drivenRpm * glm::two_pi<float>() / 60.0f * drivenRadius * 3.6f;

    // The clutch closes as the wheels bring the engine up to the engaging speed, so pulling away the
    // engine holds above idle; the pedal and a change of gear open it.
    Veltrum_Engine* engine = Engine();
    const bool inGear = ratio != 0.0f;
    const bool shifting = gearbox && gearbox->ShiftingNow();
    const float pedalShare = 1.0f - std::clamp(clutchPedal, 0.0f, 1.0f);
    const float engageRpm = gearbox ? gearbox->ClutchEngageRPM() : 1.0f;
    // 0 is fully open, 1 fully closed. With an engaging speed of 1500 and the wheels at 750 it is
    // half closed; neutral or a change of gear opens it whatever the speed.
    const float closed =
        inGear && !shifting ? std::clamp(wheelSide / engageRpm, 0.0f, 1.0f) * pedalShare : 0.0f;
    // Copied whole first, so that fields not replaced below, such as nosInput, stay as the player
    // asked.
    _applied = asked;
    _applied.throttleInput = throttle;
    _applied.brakeInput = brake;
    _applied.handbrakeInput = handbrake;
    _applied.steerInput = steer;
    _applied.clutchInput = 1.0f - closed;
    _producedTorque = 0.0f;
    float gearTorque = 0.0f;
    if (engine) {
        // The turbo is stepped before the torque is asked for, and also while the engine is off.
        engine->StepTurbo(throttle, dt);
        if (engine->EngineRunning()) {
            const float idle = engine->MinEngineRPM();
            const float top = engine->MaxEngineRPM();
            // Out of gear the engine revs freely; slipping the clutch it holds near the engaging speed.
            const float free =
                inGear ? idle + throttle * std::max(engageRpm - idle, 0.0f) : idle + throttle * (top - idle);
            // Blends the free speed with the wheels' speed by how far the clutch is closed, never
            // taking the wheels' side below idle. With idle 800, engaging speed 1500, full
            // throttle and wheels at 750: 1500 * 0.5 + 800 * 0.5 = 1150.
            engine->SetEngineRPM(free * (1.0f - closed) + std::max(wheelSide, idle) * closed);
            // The gearbox is given the wheels' share of the top speed, not the blended engine
            // speed, so revving against a slipping clutch does not look like road speed. The floor
            // of 1 avoids dividing by 0.
            if (gearbox) gearbox->Step(wheelSide / std::max(top, 1.0f), dt);
            // Past the limiter the engine gives nothing.
            if (wheelSide < top) _producedTorque = engine->Torque(throttle);
            // Scaled by the pedal and not by closed: at a standstill closed is 0, and the car
            // would never pull away. During a change of gear the wheels get nothing, though the
            // produced torque is still reported.
            if (inGear && !shifting) gearTorque = _producedTorque * pedalShare * ratio * finalDrive;
        } else if (gearbox) {
            gearbox->Step(0.0f, dt);
        }
    }

    // Torques are gathered for all wheels before any is applied, so the stability part can weigh
    // them together.
    std::vector<Veltrum_Stability::WheelTorques> torques;
    const Veltrum_Axle* front = FrontAxle();
    float steerAngle = 0.0f;
    for (const Veltrum_Axle* axle : axles)
        for (Veltrum_WheelCollider* wheel : axle->Wheels()) {
            engine::WheelCollider* physics = wheel->WheelCollider();
            if (!physics) continue;
            Veltrum_Stability::WheelTorques t{wheel};
            // Each wheel gets its multiplier's share of the whole: with four driven wheels at 1, a
            // gear torque of 2000 gives 500 each. The check on power avoids dividing by 0.
            if (axle->isPower && power > 0.0f)
                t.motorTorque = gearTorque * std::max(axle->powerMultiplier, 0.0f) / power;
            if (axle->isBrake) t.brakeTorque = brake * axle->maxBrakeTorque;
            // The stronger of foot brake and handbrake holds the wheel; they do not add up.
            if (axle->isHandbrake)
                t.brakeTorque = std::max(t.brakeTorque, handbrake * axle->maxHandbrakeTorque);
            // Park holds every wheel that has a brake.
            if (parked && (axle->isBrake || axle->isHandbrake))
                t.brakeTorque = std::max(axle->maxBrakeTorque, axle->maxHandbrakeTorque);
            t.maxBrakeTorque = axle->maxBrakeTorque;
            // -1 marks the left front wheel and 1 the right. A lone wheel on both sides of its
            // axle counts as left.
            if (axle == front && axle->isBrake) t.frontSide = wheel == axle->leftWheelCollider.Get() ? -1 : 1;
            if (axle->isSteer) {
                physics->SetSteerAngle(steer * axle->maxSteerAngle);
                // Kept for the expected turn below; with several steering axles the last one's
                // angle is used.
                steerAngle = steer * axle->maxSteerAngle;
            }
            torques.push_back(t);
        }
    if (Veltrum_Stability* stability = Stability(); stability && stability->IsActiveAndEnabled()) {
        // Back from km/h to m/s, as ExpectedYawRate works in metres and seconds.
        const float forward = _speed / 3.6f;
        const float yaw = glm::dot(body->AngularVelocity(), GetTransform().Up());
        stability->Apply(torques, forward, yaw, ExpectedYawRate(steerAngle, forward));
    }
    for (const Veltrum_Stability::WheelTorques& t : torques)
        if (engine::WheelCollider* physics = t.wheel->WheelCollider()) {
            physics->SetMotorTorque(t.motorTorque);
            physics->SetBrakeTorque(t.brakeTorque);
        }
}

// Treats the car as one front and one rear wheel: speed times the tangent of the steering angle,
// over the wheelbase. At 10 m/s, 10 degrees and 2.5 m this asks for about 0.7 rad/s.
float Veltrum_CarController::ExpectedYawRate(float steerAngle, float forward) const {
    const Veltrum_Axle* front = FrontAxle();
    const Veltrum_Axle* rear = RearAxle();
    const float wheelbase = front && rear ? front->LocalZ() - rear->LocalZ() : 0.0f;
    // A car of one axle has a wheelbase of 0. Returning here keeps both divisions below away from
    // zero.
    if (wheelbase < 0.1f || std::abs(forward) < 0.1f) return 0.0f;
    const float asked = forward * std::tan(glm::radians(steerAngle)) / wheelbase;
    // No tyre turns the car harder than its grip carries it round.
    float grip = 0.0f;
    int grounded = 0;
    for (const Veltrum_WheelCollider* wheel : _wheels)
        if (wheel->IsGrounded()) {
            grip += wheel->WheelCollider()->FrictionSlip();
            ++grounded;
        }
    // With no wheel on the ground there is no grip to average, so the rate goes back uncapped.
    if (grounded == 0) return asked;
    // Speed times turn rate is the sideways acceleration, held to gravity times the mean grip.
    // With grip 1 the limit is 0.98 rad/s at 10 m/s and half that at 20.
    const float most = GRAVITY * grip / static_cast<float>(grounded) / std::abs(forward);
    return std::clamp(asked, -most, most);
}

void Veltrum_CarController::OnCollisionEnter(const engine::Collision& collision) {
    OnCollision.Raise(collision);
    if (Veltrum_Damage* damage = Damage()) damage->OnCollision(collision);
    if (Veltrum_Particles* particles = Particles()) particles->OnCollision(collision);
    if (Veltrum_Audio* audio = Audio()) audio->OnCollision(collision);
    if (PlayerLocalData::GetVibration()) engine::Haptics::Play(engine::HapticPreset::MediumImpact);
}

bool Veltrum_CarController::engineRunning() const {
    const Veltrum_Engine* engine = Engine();
    return engine && engine->EngineRunning();
}
bool Veltrum_CarController::engineStarting() const {
    const Veltrum_Engine* engine = Engine();
    return engine && engine->EngineStarting();
}
float Veltrum_CarController::engineRPM() const {
    const Veltrum_Engine* engine = Engine();
    return engine ? engine->EngineRPM() : 0.0f;
}
float Veltrum_CarController::maxEngineRPM() const {
    const Veltrum_Engine* engine = Engine();
    return engine ? engine->MaxEngineRPM() : 0.0f;
}
int Veltrum_CarController::currentGear() const {
    const Veltrum_Gearbox* gearbox = Gearbox();
    return gearbox ? gearbox->currentGear() : 0;
}

namespace {
// Read by the getters below when the car has no input part.
const Veltrum_Inputs NO_INPUTS;
}  // namespace

// Each getter reads PlayerInputs(), not the inputs field the drive step works from, so it is
// untouched by canControl and the pedal swap.
#define VELTRUM_PLAYER_INPUT(name, field)                         \
    float Veltrum_CarController::name() const {                   \
        const Veltrum_Input* input = Inputs();                    \
        return (input ? input->PlayerInputs() : NO_INPUTS).field; \
    }
VELTRUM_PLAYER_INPUT(fuelInput_P, throttleInput)
VELTRUM_PLAYER_INPUT(brakeInput_P, brakeInput)
VELTRUM_PLAYER_INPUT(steerInput_P, steerInput)
VELTRUM_PLAYER_INPUT(handbrakeInput_P, handbrakeInput)
VELTRUM_PLAYER_INPUT(clutchInput_P, clutchInput)
VELTRUM_PLAYER_INPUT(nosInput_P, nosInput)
#undef VELTRUM_PLAYER_INPUT

void Veltrum_CarController::OnCreate() {
    // Tied to creation and destruction, not to enabling, so the scene still knows a car whose
    // driver has left.
    if (Veltrum_SceneManager* scene = Veltrum_SceneManager::Instance()) scene->Register(this);
}

void Veltrum_CarController::OnDestroy() {
    if (Veltrum_SceneManager* scene = Veltrum_SceneManager::Instance()) scene->Unregister(this);
}

void Veltrum_CarController::OnEnable() {
    engine::EventChannel::Get(OnEXPGivenScriptableEvent, EXP_GIVEN_EVENT);
    // A new routine for each enable, so the starting delay and the count begin afresh.
    _calculateEXPRoutine = StartRoutine(CalculateEXPRoutine());
}

void Veltrum_CarController::OnDisable() {
    // Distance driven before leaving the wheel is not carried over to the next stay.
    StopRoutine(_calculateEXPRoutine);
    // A car left by its driver keeps no throttle on its wheels.
    for (Veltrum_WheelCollider* wheel : AllWheelColliders())
        if (engine::WheelCollider* physics = wheel->WheelCollider()) physics->SetMotorTorque(0.0f);
    // No step refreshes these while the car is disabled, so the getters would go on reporting the
    // last pedals.
    _applied.Clear();
}

engine::Routine Veltrum_CarController::CalculateEXPRoutine() {
    co_await engine::Seconds(EXP_START_DELAY);
    // Set after the delay, so ground covered while waiting is not counted.
    totalDistance = 0.0f;
    lastPosition = GetTransform().Position();
    float threshold = EXP_STEP_KM;
    const engine::Seconds wait(EXP_TICK);
    for (;;) {
        const engine::Vector3 position = GetTransform().Position();
        // Adds the straight line between two samples, in kilometres. At a steady 10 m/s a tick
        // adds about 0.0033, so an award takes some 31 ticks. Transported moves lastPosition,
        // which keeps a jump out of this sum.
        totalDistance += glm::distance(position, lastPosition) * 0.001f;
        lastPosition = position;
        // One award a tick at most, however far the car went in it.
        if (totalDistance >= threshold) {
            // Searched for once in the car's life, even when nothing is found.
            if (!_lookedForSpawner) {
                _floatingTextSpawnHelper = GetComponent<engine::FloatingTextSpawner>();
                _lookedForSpawner = true;
            }
            if (engine::FloatingTextSpawner* text = _floatingTextSpawnHelper.Get()) text->Spawn(EXP_TEXT);
            if (engine::EventChannel* exp = OnEXPGivenScriptableEvent.Get()) exp->Raise(EXP_PER_STEP);
            // The total is not reset, so a surplus carries over: at 0.25 km in one tick the first
            // award comes now and the second on the next tick.
            threshold += EXP_STEP_KM;
        }
        co_await wait;
    }
}
