/*
 * Moves a character's capsule by a velocity that a motion callback supplies, and raises events for
 * landing, height changes and teleports. Each update takes the simulated velocity from the
 * callback, adds sliding, gravity and pending forces, moves the controller, then reads back the
 * real velocity and the grounding. The normal stored by collider hits feeds the slide and slope
 * calculations. OnCreate must run first, since it finds the controller and caches the transform
 * used by the rest. Loading a save restores height, velocities and grounding, and finishes through
 * Teleport.
 */
#include "character/Movement/CharacterControllerMotor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/gtx/norm.hpp>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Input/Input.h"
#include "engine/Math/Mathf.h"
#include "engine/Math/Quat.h"
#include "engine/Physics/CharacterController.h"
#include "engine/Physics/Rigidbody.h"
#include "foundation/PostProcessing/PostProcessingManager.h"

CAMPER_REGISTER_TYPE(CharacterControllerMotor)
// Under its owner's name: every part's record is called SaveData.
CAMPER_REGISTER_TYPE_AS(CharacterControllerMotor::SaveData, "CharacterControllerMotor.SaveData")

using engine::Vector3;

namespace {

const Vector3 UP(0.0f, 1.0f, 0.0f);
const Vector3 DOWN(0.0f, -1.0f, 0.0f);
// Below this squared length a pending force counts as none.
constexpr float MIN_FORCE_SQR = 1e-10f;
// Below this product of lengths the ground normal counts as unknown.
constexpr float MIN_NORMAL_PRODUCT = 1e-15f;
// Ground steeper than this (degrees) may slow the character walking up it.
constexpr float SLOPE_SPEED_MIN_ANGLE = 5.0f;
// The pull (m, before the grounding force) when the ground ray finds nothing.
constexpr float UNGROUNDED_PULL = 0.001f;
// How fast the slide velocity dies away on gentle ground, share per second.
constexpr float SLIDE_DECAY_RATE = 10.0f;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace

void CharacterControllerMotor::OnCreate() {
    _cachedTransform = &GetTransform();
    _cController = GetSceneObject().GetComponent<engine::CharacterController>();
    if (!_cController) {
        engine::Log::Error(
            fmt::format("CharacterControllerMotor on '{}' needs a CharacterController on its object; one is added",
                        GetSceneObject().Name()),
            this);
        _cController = GetSceneObject().AddComponent<engine::CharacterController>();
    }
    // Kept for GroundingTranslation, which uses it as the length of its ground ray.
    _defaultStepOffset = _cController->StepOffset();
    _defaultHeight = _cController->Height();
    // Starts from the present yaw, so the first update does not report the whole heading as a
    // turn.
    _lastYRotation = _cachedTransform->LocalEulerAngles().y;
}

void CharacterControllerMotor::OnEnable() {
    if (_cController) _cController->SetEnabled(true);
}

void CharacterControllerMotor::OnDisable() {
    if (_cController) _cController->SetEnabled(false);
}

void CharacterControllerMotor::OnUpdate() {
    // Tested before the early returns below, so the key also works with no motion input or a time
    // scale of 0.
    if (engine::Input::KeyboardPresent() && engine::Input::GetKeyDown(engine::Key::H)) {
        if (PostProcessingManager* manager = PostProcessingManager::Instance()) manager->CancelAllAnimations();
    }
    if (!_motionInput || !_cController) return;

    // A paused game (time scale 0) stands still: no state is asked, nothing moves or lands.
    const float dt = engine::Time::DeltaTime();
    if (dt <= 0.0f) return;
    // Remembered from before the move: it decides the ground pull and, afterwards, whether
    // grounding changed.
    const bool wasGrounded = _isGrounded;

    _simulatedVelocity = _motionInput(_simulatedVelocity, _applyGravity, _snapToGround);

    float groundPull = 0.0f;
    if (wasGrounded && !_disableSnapToGround && _snapToGround) {
        _simulatedVelocity += UpdateSlideVelocity(dt);
        groundPull = GroundingTranslation();
    }

    // Comes after the ground pull because GroundingTranslation turns gravity on when its ray finds
    // nothing.
    if (_applyGravity) _simulatedVelocity.y -= dt * _gravity;

    // Pending forces are already changes of velocity, so they are added once without the time step
    // and then cleared. The snap flag is cleared after the snap test above, so a force that
    // forbids snapping skips the ground pull in the frame that applies it.
    if (glm::length2(_externalForce) >= MIN_FORCE_SQR) {
        _disableSnapToGround = false;
        _simulatedVelocity += _externalForce;
        _externalForce = Vector3(0.0f);
    }

    // The pull is a distance, not a speed, so it is not multiplied by dt: at 0.02 s, a vertical
    // speed of -5 and a pull of 0.01 move the capsule by -0.11.
    const Vector3 motion(dt * _simulatedVelocity.x, dt * _simulatedVelocity.y - groundPull,
                         dt * _simulatedVelocity.z);
    _collisionFlags = _cController->Move(motion);
    _velocity = _cController->Velocity();
    _isGrounded = _cController->IsGrounded();

    if (_isGrounded != wasGrounded) {
        // Listeners run before the change time is updated.
        GroundedChanged.Raise(_isGrounded);
        _lastGroundedChangeTime = engine::Time::GameTime();
        if (_isGrounded) {
            // Raised before the vertical speed is zeroed, because that speed is the impact:
            // landing at -12 reports 12.
            FallImpact.Raise(std::abs(_simulatedVelocity.y));
            _simulatedVelocity.y = 0.0f;
        }
    }

    // The shortest way round: turning from 359 to 1 degree is a turn of 2.
    const float yaw = _cachedTransform->LocalEulerAngles().y;
    // Degrees turned in this update, not per second.
    _turnSpeed = std::abs(engine::Mathf::DeltaAngle(_lastYRotation, yaw));
    _lastYRotation = yaw;
}

// Builds up a velocity of its own that lasts between updates. On steep ground a normal of (0.6,
// 0.8, 0) plus down gives (0.6, -0.2, 0), a push downhill; a flat normal would give zero.
Vector3 CharacterControllerMotor::UpdateSlideVelocity(float dt) {
    // At or below the threshold the slide fades: a step of 0.02 s removes 20%. The clamp makes
    // steps of 0.1 s or longer end it exactly, without reversing it.
    if (GroundSurfaceAngle() > _slideThreshold)
        _slideVelocity += (_groundNormal + DOWN) * (_slideSpeed * dt);
    else
        _slideVelocity += (Vector3(0.0f) - _slideVelocity) * std::clamp(dt * SLIDE_DECAY_RATE, 0.0f, 1.0f);
    return _slideVelocity;
}

// Returns how far to pull the capsule down, in proportion to the gap the ray finds. With no hit
// the pull is tiny and gravity takes over within the same update.
float CharacterControllerMotor::GroundingTranslation() {
    const engine::Ray ray(_cachedTransform->Position(), DOWN);
    if (PhysicsUtils::RaycastOptimized(ray, _defaultStepOffset, _raycastHit, _collisionMask, _cachedTransform,
                                       PhysicsUtils::Triggers::Ignore))
        return _raycastHit.distance * _groundingForce;
    _applyGravity = true;
    return UNGROUNDED_PULL * _groundingForce;
}

float CharacterControllerMotor::GroundSurfaceAngle() const {
    const float lengths = glm::length(_groundNormal) * glm::length(UP);
    // ResetMotor leaves a zero normal, which has no direction; it counts as flat ground and avoids
    // a division by zero.
    if (lengths < MIN_NORMAL_PRODUCT) return 0.0f;
    // Rounding can push the cosine just past 1, where acos gives NaN. A normal of (0.6, 0.8, 0)
    // gives 0.8, about 36.9 degrees.
    const float cosine = std::clamp(glm::dot(_groundNormal, UP) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * engine::Mathf::Rad2Deg;
}

// Stays at 1 unless the character is grounded on a slope and moving into its surface, which a
// negative dot product shows. The curve is read at the share of the slope limit: 36 degrees with a
// limit of 45 reads it at 0.8.
float CharacterControllerMotor::GetSlopeSpeedMultiplier() const {
    const float angle = GroundSurfaceAngle();
    if (!_cController || !_isGrounded || angle <= SLOPE_SPEED_MIN_ANGLE ||
        glm::dot(_groundNormal, _simulatedVelocity) >= 0.0f)
        return 1.0f;
    return _slopeSpeedMod.Evaluate(angle / SlopeLimit());
}

// Without its controller the motor has no capsule: every measure of it is 0.
float CharacterControllerMotor::SlopeLimit() const { return _cController ? _cController->SlopeLimit() : 0.0f; }
float CharacterControllerMotor::Height() const { return _cController ? _cController->Height() : 0.0f; }
float CharacterControllerMotor::Radius() const { return _cController ? _cController->Radius() : 0.0f; }
float CharacterControllerMotor::SkinWidth() const { return _cController ? _cController->SkinWidth() : 0.0f; }

void CharacterControllerMotor::SetHeight(float height) {
    if (!_cController) return;
    // Checked first because a NaN would pass the tolerance test below and reach the capsule.
    if (!std::isfinite(height)) {
        engine::Log::Error(fmt::format("CharacterControllerMotor on '{}': SetHeight refuses a value that is not "
                                       "finite; the current one is kept",
                                       GetSceneObject().Name()),
                           this);
        return;
    }
    if (std::abs(height - _cController->Height()) < HEIGHT_TOLERANCE) return;
    _cController->SetHeight(height);
    // Half the height keeps the capsule's bottom at the object's origin: a height of 1.8 puts the
    // centre at 0.9.
    _cController->SetCenter(UP * (height * 0.5f));
    HeightChanged.Raise(height);
}

bool CharacterControllerMotor::CanSetHeight(float height) const {
    if (!_cController || !std::isfinite(height)) return false;
    const float current = _cController->Height();
    // Shrinking or keeping the height needs no room above, so only growth pays for a cast.
    if (std::abs(height - current) < HEIGHT_TOLERANCE || height <= current) return true;
    // Sweeps a sphere of the capsule's radius up from its middle, by the growth plus a margin:
    // going from 1.2 to 1.8 sweeps 0.6 plus HEAD_ROOM_MARGIN.
    const engine::Ray ray(_cachedTransform->Position() + UP * (current * 0.5f), UP);
    return !PhysicsUtils::SphereCastOptimized(ray, _cController->Radius(), height - current + HEAD_ROOM_MARGIN,
                                              _collisionMask, _cachedTransform, PhysicsUtils::Triggers::Ignore);
}

// Adds to a pending sum that the next moving update applies, so several calls before it combine.
void CharacterControllerMotor::AddForce(const Vector3& force, engine::ForceMode mode, bool snapToGround) {
    switch (mode) {
        case engine::ForceMode::Force:
        case engine::ForceMode::Impulse:
            // Both modes depend on mass: a force of 10 on a mass of 2 adds 5.
            _externalForce += force / _mass;
            break;
        case engine::ForceMode::VelocityChange:
            _externalForce += force;
            break;
        case engine::ForceMode::Acceleration:
            _externalForce += force * engine::Time::DeltaTime();
            break;
        default:
            throw std::invalid_argument(
                fmt::format("AddForce: mode {} is not a force mode", static_cast<int>(mode)));
    }
    // One flag serves the whole pending sum, so the last call decides for all of it.
    _disableSnapToGround = !snapToGround;
}

void CharacterControllerMotor::Teleport(const Vector3& position, const engine::Quaternion& rotation,
                                        bool resetMotor) {
    // The capsule is off while the transform is placed and returns only afterwards.
    if (_cController) _cController->SetEnabled(false);
    const float yaw = engine::Quat::EulerAngles(rotation).y;
    // Only the yaw is taken, so the character stays upright whatever pitch or roll is passed in.
    _cachedTransform->SetPositionAndRotation(position + UP * SkinWidth(), engine::Quat::Euler(0.0f, yaw, 0.0f));
    if (resetMotor) ResetMotor();
    // A disabled motor keeps its capsule out of the world.
    if (_cController) _cController->SetEnabled(Enabled());
    // Raised last, when the transform, the optional reset and the capsule are all settled.
    Teleported.Raise();
}

void CharacterControllerMotor::ResetMotor() {
    _slideVelocity = Vector3(0.0f);
    _groundNormal = Vector3(0.0f);
    _simulatedVelocity = Vector3(0.0f);
    _velocity = Vector3(0.0f);
    // Assumes ground: if the next move finds none, that counts as a change and GroundedChanged is
    // raised with false.
    _isGrounded = true;
}

void CharacterControllerMotor::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    // Stored before the body tests, so ground without a rigidbody counts too; with several hits
    // the last one stays.
    _groundNormal = hit.normal;
    engine::Rigidbody* body = hit.rigidbody;
    if (!body || body->IsKinematic()) return;
    // The mask holds one bit per layer: layer 3 is tested with the value 8.
    if ((_collisionMask & (1u << body->GetSceneObject().Layer())) == 0) return;
    // Leaves out hits directed too far downwards, such as those on a body underfoot.
    if (hit.moveDirection.y < MIN_PUSH_DIRECTION_Y) return;
    // The vertical part is dropped, so bodies are pushed only sideways.
    body->AddForce(Vector3(hit.moveDirection.x * _pushForce, 0.0f, hit.moveDirection.z * _pushForce),
                   engine::ForceMode::Impulse);
}

std::unique_ptr<engine::SaveRecord> CharacterControllerMotor::SaveMembers() {
    auto data = std::make_unique<SaveData>();
    data->Height = Height();
    data->Velocity = _velocity;
    data->SimulatedVelocity = _simulatedVelocity;
    data->Position = _cachedTransform->Position();
    data->Rotation = _cachedTransform->Rotation();
    data->IsGrounded = _isGrounded;
    return data;
}

// Checks each field on its own, so one bad value is logged and keeps the current one while the
// others still load. A record of another type is ignored.
void CharacterControllerMotor::LoadMembers(const engine::SaveRecord& record) {
    const auto* data = dynamic_cast<const SaveData*>(&record);
    if (!data) return;
    const std::string& owner = GetSceneObject().Name();
    auto refuse = [&](const char* field) {
        engine::Log::Warning(
            fmt::format("CharacterControllerMotor on '{}': the saved {} is not a finite value; the current one is kept",
                        owner, field),
            this);
    };

    // A capsule cannot be shorter than its two end caps: with a radius of 0.3, heights below 0.6
    // are refused.
    const float minHeight = 2.0f * Radius();
    if (!_cController) {
        // No capsule to give the height to; the rest of the record still applies.
    } else if (!std::isfinite(data->Height)) {
        refuse("Height");
    } else if (data->Height < minHeight) {
        engine::Log::Warning(fmt::format("CharacterControllerMotor on '{}': the saved Height {} is below twice the "
                                         "capsule's radius ({}); the current one is kept",
                                         owner, data->Height, minHeight),
                             this);
    } else {
        // From nothing, so the centre follows and listeners hear of the height.
        _cController->SetHeight(0.0f);
        // SetHeight skips changes within its tolerance; starting from 0 gets past that even if the
        // saved height equals the current one.
        SetHeight(data->Height);
    }

    if (Finite(data->Velocity))
        _velocity = data->Velocity;
    else
        refuse("Velocity");
    if (Finite(data->SimulatedVelocity))
        _simulatedVelocity = data->SimulatedVelocity;
    else
        refuse("SimulatedVelocity");
    _isGrounded = data->IsGrounded;

    Vector3 position = data->Position;
    if (!Finite(position)) {
        refuse("Position");
        // Teleport lifts by the skin width; the kept place must not creep upwards.
        position = _cachedTransform->Position() - UP * SkinWidth();
    }
    engine::Quaternion rotation = data->Rotation;
    if (!Finite(rotation)) {
        refuse("Rotation");
        rotation = _cachedTransform->Rotation();
    }
    // No reset here, since it would wipe the velocities and grounding just restored.
    Teleport(position, rotation, false);
}

CAMPER_DEFINE_FIELDS(CharacterControllerMotor)
CAMPER_DEFINE_FIELDS(CharacterControllerMotor::SaveData)
