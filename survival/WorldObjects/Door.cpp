/*
 * Turns uses and hard hits into one of two coroutines that rotate the door: a swing or, while
 * locked, a shake. Both entry points meet in Toggle, which stops the running routine before it
 * starts the next, so only one at a time writes the rotation. Whether a swing opens or closes is
 * not stored but measured against the rotation taken in OnCreate. The direction the user faces
 * picks the side the door opens to and the way characters are pushed.
 */
#include "survival/WorldObjects/Door.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "character/Character/ICharacter.h"
#include "character/Movement/IMotorCC.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "engine/Math/Quat.h"
#include "engine/Math/Random.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Utilities/PhysicsUtils.h"
#include "survival/Interaction/IHoverableInteractable.h"

CAMPER_REGISTER_TYPE(Door)

namespace {

// One critically damped step of `value` towards 0 over what is left of `smoothTime`.
void SmoothDampToZero(float& value, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps the division below finite when no time is left.
    const float s = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / s;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float t = (velocity + omega * value) * deltaTime;
    velocity = (velocity - omega * t) * e;
    const float next = (value + t) * e;
    // A step past 0 lands on it.
    if ((value > 0.0f && next < 0.0f) || (value < 0.0f && next > 0.0f)) {
        value = 0.0f;
        velocity = 0.0f;
        return;
    }
    value = next;
}

// The normalised blend, the short way round.
engine::Quaternion Nlerp(const engine::Quaternion& from, const engine::Quaternion& to, float t) {
    // A quaternion and its negative are the same rotation; a negative dot product means the blend
    // would take the long way, so the target's sign is flipped.
    const engine::Quaternion near = glm::dot(from, to) < 0.0f ? -to : to;
    // A weighted sum of two unit quaternions is shorter than unit length, hence the normalising.
    return glm::normalize(from * (1.0f - t) + near * t);
}

}  // namespace

float Door::AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    // The absolute value makes a quaternion and its negative zero degrees apart. The dot product
    // is the cosine of half the angle: 90 degrees apart gives 0.707, whose arc cosine of 45 is
    // doubled below.
    const float dot = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    // This cut-off lies at about 0.16 degrees, well inside ANGLE_TOLERANCE, so it cannot change
    // whether the door counts as there.
    if (dot > 0.999999f) return 0.0f;
    return glm::degrees(2.0f * std::acos(std::min(dot, 1.0f)));
}

void Door::OnCreate() {
    // Whatever pose the scene gives the door counts as closed; every later open or closed test
    // measures from it.
    _closedRotation = GetTransform().LocalRotation();
    _collider = GetComponent<engine::BoxCollider>();
    IHoverableInteractable* interactable = GetComponent<IHoverableInteractable>();
    _interactable = interactable;
    if (!interactable) return;
    _interacted = interactable->Interacted.Add(this, &Door::OnInteracted);
    // A title names what the next use will do, so a closed door reads "Open".
    SetTitle(CLOSED_TITLE);
}

void Door::OnDestroy() {
    if (IHoverableInteractable* interactable = _interactable.Get())
        interactable->Interacted.Remove(_interacted);
}

bool Door::IsClosed() const {
    return AngleBetween(_closedRotation, GetTransform().LocalRotation()) <= ANGLE_TOLERANCE;
}

void Door::SetTitle(std::string_view title) {
    if (IHoverableInteractable* interactable = _interactable.Get())
        interactable->SetTitle(std::string(title));
}

void Door::OnInteracted(IInteractable&, ICharacter& character) {
    // The cooldown holds back uses only; a hit goes to Toggle directly, though it restarts the
    // cooldown too.
    if (engine::Time::GameTime() > _interactTimer) Toggle(character.GetTransform().Forward());
}

void Door::Toggle(const engine::Vector3& sourceForward) {
    StopRoutine(_routine);
    _routine = _isLocked ? StartRoutine(C_LockedShake()) : StartRoutine(C_Swing(sourceForward));
    _interactTimer = engine::Time::GameTime() + _interactCooldown;
}

DamageResult Door::ReceiveDamage(float) {
    // Damage without details never moves the door, however high.
    return DamageResult::Ignored;
}

DamageResult Door::ReceiveDamage(float damage, const DamageArgs& args) {
    // The threshold itself is enough: at the default, 30 opens the door and 29.9 is ignored.
    if (damage < _damageRequiredToOpen) return DamageResult::Ignored;
    // A hit never closes a door: one that is already open, even partly, stays as it is but still
    // reports the damage as taken.
    if (IsClosed()) {
        // Without a source (or with one gone) the hit's own direction says which side it came from.
        const auto* source = dynamic_cast<const ISceneBehaviour*>(args.Source.Get());
        const glm::vec3 force = args.HitForce;
        // The length test avoids normalising a zero vector. With neither source nor force the
        // direction stays zero, its dot product in C_Swing is 0, and the door opens as for someone
        // facing against its forward.
        const engine::Vector3 forward = source                      ? source->GetTransform().Forward()
                                        : glm::length(force) > 0.0f ? glm::normalize(force)
                                                                    : engine::Vector3(0.0f);
        Toggle(forward);
    }
    return DamageResult::Normal;
}

engine::Routine Door::C_Swing(engine::Vector3 sourceForward) {
    engine::Transform& door = GetTransform();
    const float closedAngle = AngleBetween(_closedRotation, door.LocalRotation());
    // Anything off the closed rotation counts as open, so a use during an opening swing, say at 40
    // degrees, turns the door back.
    const bool closing = closedAngle > ANGLE_TOLERANCE;
    SetTitle(closing ? CLOSED_TITLE : OPEN_TITLE);
    const bool characterIsInFront = glm::dot(sourceForward, door.Forward()) > 0.0f;
    // Forward by the open rotation for one facing the way the door faces, back by it for one facing the
    // other way; the door's content gives the open rotation the sign that swings it away from the user.
    const engine::Quaternion target =
        closing ? _closedRotation
                : engine::Quat::Euler(door.LocalEulerAngles() +
                                      (characterIsInFront ? _openRotation : -_openRotation));
    // With nothing to travel, as with an open rotation of zero, the swing ends before any sound.
    if (AngleBetween(target, door.LocalRotation()) <= ANGLE_TOLERANCE) co_return;

    if (AudioDataSO* audio = (closing ? _openAudio : _closeAudio).Get())
        if (AudioManager* manager = AudioManager::Instance())
            manager->PlayClipAtPoint(audio->Clip(), door.Position(), audio->Volume(), 1.0f);

    while (AngleBetween(target, door.LocalRotation()) > ANGLE_TOLERANCE) {
        // A share of the remaining angle, so the door slows as it arrives: at speed 1 and 0.02 s
        // frames it covers about 2% of the rest each frame. The clamp keeps a long frame from
        // overshooting. The loop stops within the tolerance, which IsClosed accepts as closed.
        const float f = std::clamp(engine::Time::DeltaTime() * _animationSpeed, 0.0f, 1.0f);
        door.SetLocalRotation(Nlerp(door.LocalRotation(), target, f));
        PushCharacters(characterIsInFront);
        co_await engine::NextFrame{};
    }
}

void Door::PushCharacters(bool characterIsInFront) {
    const engine::BoxCollider* box = _collider.Get();
    if (!box) return;
    engine::Transform& door = GetTransform();
    std::span<engine::Collider*> found;
    const int count =
        PhysicsUtils::OverlapBoxOptimized(door.TransformPoint(box->Center()), box->Size(), door.Rotation(),
                                          found, CHARACTER_LAYER_MASK, PhysicsUtils::Triggers::Ignore);
    if (count < 1) return;
    // Only the first character found in the door's box is pushed.
    auto* character = found[0]->GetSceneObject().GetComponent<ICharacter>();
    IMotorCC* motor = character ? character->GetCC<IMotorCC>() : nullptr;
    if (!motor) return;
    // Given anew on each frame of overlap. Someone who faced along the door's forward is pushed
    // against it, someone who faced the other way along it.
    motor->AddForce(door.Forward() * (characterIsInFront ? -PUSH_SPEED : PUSH_SPEED),
                    engine::ForceMode::VelocityChange, true);
}

engine::Routine Door::C_LockedShake() {
    engine::Transform& door = GetTransform();
    const float stopTime = engine::Time::GameTime() + _lockedAnimationDuration;
    float range = _lockedAnimationRange;
    float velocity = 0.0f;
    // Each frame is built from this rotation, so jolts do not pile up during a shake.
    const engine::Quaternion start = door.LocalRotation();
    const float tiltX = engine::Random::Range(-_lockedRandomRotation.x, _lockedRandomRotation.x);
    const float tiltY = engine::Random::Range(-_lockedRandomRotation.y, _lockedRandomRotation.y);
    // Drawn once, so the whole shake leans one way while the jolts change from frame to frame.
    const engine::Quaternion tilt = engine::Quat::Euler(tiltX, tiltY, 0.0f);
    while (engine::Time::GameTime() < stopTime) {
        const float jolt = engine::Random::Range(-range, range);
        door.SetLocalRotation(start * tilt * engine::Quat::Euler(0.0f, jolt, 0.0f));
        // The time left serves as the smoothing time, so the jolts fade faster towards the end;
        // the loop condition keeps it above 0.
        SmoothDampToZero(range, velocity, stopTime - engine::Time::GameTime(), engine::Time::DeltaTime());
        co_await engine::NextFrame{};
    }
    // Back where it was, so the tilts of many shakes never add up.
    door.SetLocalRotation(start);
}

CAMPER_DEFINE_FIELDS(Door)
