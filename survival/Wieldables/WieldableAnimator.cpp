/*
 * Forwards animator calls to an engine animator held by handle; with that animator unset or gone,
 * setters do nothing and IsAnimating is false. Stopping and resuming work through the animator's
 * playback speed.
 */
#include "survival/Wieldables/WieldableAnimator.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(WieldableAnimator)

namespace {
const int32_t HOLSTER_SPEED_HASH = engine::Animator::StringToHash("Holster Speed");
}  // namespace

bool WieldableAnimator::IsAnimating() const {
    const engine::Animator* animator = _animator.Get();
    return animator && animator->Speed() != 0.0f;
}

// Switching back on sets the speed to 1, not to what it was before the stop.
void WieldableAnimator::SetIsAnimating(bool animating) {
    if (engine::Animator* animator = _animator.Get()) animator->SetSpeed(animating ? 1.0f : 0.0f);
}

void WieldableAnimator::SetFloat(int32_t hash, float value) {
    // With _holsterSpeed at 1.5, a holster speed of 2 reaches the animator as 3; other floats pass
    // through unchanged.
    if (engine::Animator* animator = _animator.Get())
        animator->SetFloat(hash, hash == HOLSTER_SPEED_HASH ? value * _holsterSpeed : value);
}

void WieldableAnimator::SetBool(int32_t hash, bool value) {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(hash, value);
}

void WieldableAnimator::SetInteger(int32_t hash, int value) {
    if (engine::Animator* animator = _animator.Get()) animator->SetInteger(hash, value);
}

void WieldableAnimator::SetTrigger(int32_t hash) {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(hash);
}

void WieldableAnimator::ResetTrigger(int32_t hash) {
    if (engine::Animator* animator = _animator.Get()) animator->ResetTrigger(hash);
}

CAMPER_DEFINE_FIELDS(WieldableAnimator)
