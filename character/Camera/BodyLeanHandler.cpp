/*
 * Decides whether and how far the character may lean, and passes the result to the head's and the
 * held item's lean motions. A request goes through SetLeanState, which checks the cooldown and
 * CanLean before ApplyState switches the state. CanLean is more than a query: its sphere cast also
 * updates how far the motions may lean. OnUpdate repeats it each frame while leaning, so the limit
 * follows the surroundings.
 */
#include "character/Camera/BodyLeanHandler.h"

#include <cmath>

#include "character/Movement/IMotorCC.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "engine/Physics/Physics.h"
#include "foundation/Audio/AudioDataExtensions.h"
#include "foundation/Utilities/PhysicsUtils.h"

CAMPER_REGISTER_TYPE(BodyLeanHandler)

void BodyLeanHandler::OnBehaviourStart(ICharacter& character) {
    _motor = character.GetCC<IMotorCC>();
    SetLeanPercent(1.0f);
}

void BodyLeanHandler::SetLeanState(BodyLeanState leanState) {
    // The cooldown is tested first, so a request that comes too early casts nothing and changes no
    // limit. It applies to returning to the centre as well.
    if (engine::Time::GameTime() < _leanTimer || !CanLean(leanState)) return;
    ApplyState(leanState);
    _leanTimer = engine::Time::GameTime() + _leanCooldown;
}

bool BodyLeanHandler::CanLean(BodyLeanState leanState) {
    // Returning to the centre needs no room, so neither speed, air nor obstacles can refuse it.
    if (leanState == BodyLeanState::Center) return true;
    // The full velocity counts, vertical part included. Without a motor both checks are skipped.
    if (const IMotorCC* motor = _motor.Get())
        if (glm::length(motor->Velocity()) > _maxAllowedCharacterSpeed || !motor->IsGrounded()) return false;
    const engine::Transform* reference = _referenceTransform.Get();
    LeanMotion* head = _bodyLeanMotion.Get();
    if (!reference || !head) return false;

    const float side = leanState == BodyLeanState::Left ? -head->LeanSideOffset() : head->LeanSideOffset();
    const engine::Vector3 from = reference->Position();
    const engine::Vector3 to = head->GetTransform().TransformPoint({side, -head->LeanHeightOffset(), 0.0f});
    const float distance = glm::distance(from, to);
    // Coinciding points have no direction; the zero vector avoids a division by zero.
    const engine::Vector3 direction = distance > 0.00001f ? (to - from) / distance : engine::Vector3(0.0f);
    const float length = distance + _obstructionPadding;
    engine::RaycastHit hit;
    ICharacter* character = Character();
    const engine::Transform* own = character ? &character->GetTransform() : nullptr;
    if (PhysicsUtils::SphereCastOptimized(engine::Ray(from, direction), CAST_RADIUS, length, hit,
                                          _obstructionMask, own, PhysicsUtils::Triggers::Ignore)) {
        // The padding is part of the length, so the share is a little below hit distance over lean
        // distance. With a distance of 0.45 and padding of 0.15, a hit at 0.3 gives 0.5 and allows
        // half a lean, while a hit at 0.18 gives 0.3, which the cutoff of 0.35 refuses.
        const float free = length > 0.0f ? hit.distance / length : 0.0f;
        SetLeanPercent(free);
        return free > _maxLeanObstructionCutoff;
    }
    // The stored share keeps its last value; the motions lean in full.
    if (head) head->SetMaxLeanPercent(1.0f);
    if (LeanMotion* held = _wieldableLeanMotion.Get()) held->SetMaxLeanPercent(1.0f);
    return true;
}

void BodyLeanHandler::SetLeanPercent(float percent) {
    _maxLeanPercent = percent;
    if (LeanMotion* head = _bodyLeanMotion.Get()) head->SetMaxLeanPercent(percent);
    if (LeanMotion* held = _wieldableLeanMotion.Get()) held->SetMaxLeanPercent(percent);
}

void BodyLeanHandler::ApplyState(BodyLeanState leanState) {
    if (leanState == _leanState) return;
    _leanState = leanState;
    // Played before the reset below, so it still sees the stored share; a share of 0.2 is passed
    // on as 0.3.
    if (ICharacter* character = Character())
        AudioDataExtensions::Play(character->AudioPlayer(), _leanAudio, std::max(_maxLeanPercent, 0.3f),
                                  BodyPoint::Torso);
    if (leanState == BodyLeanState::Center) SetLeanPercent(1.0f);
    if (LeanMotion* head = _bodyLeanMotion.Get()) head->SetLeanState(leanState);
    if (LeanMotion* held = _wieldableLeanMotion.Get()) held->SetLeanState(leanState);
}

void BodyLeanHandler::OnUpdate() {
    // Ignores the cooldown: a lean that lost its room ends at once.
    if (Character() && _leanState != BodyLeanState::Center && !CanLean(_leanState))
        ApplyState(BodyLeanState::Center);
}

CAMPER_DEFINE_FIELDS(BodyLeanHandler)
