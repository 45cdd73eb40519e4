/*
 * Plays and cancels the component's tween sequence. The enable and disable hooks go through the
 * public methods, so the play mode check in those two covers every path.
 */
#include "character/Tweens/TweenAnimation.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "foundation/Utilities/DravonUtils.h"

CAMPER_DEFINE_FIELDS(TweenAnimation)
CAMPER_REGISTER_TYPE(TweenAnimation)

void TweenAnimation::PlayAnimation() {
    if (DravonUtils::IsPlayMode()) _tweenSequence.Play(_useUnscaledTime, this);
}

void TweenAnimation::CancelAnimation() {
    if (DravonUtils::IsPlayMode()) _tweenSequence.Cancel();
}

void TweenAnimation::OnEnable() {
    if (_playOnEnable) PlayAnimation();
}

void TweenAnimation::OnDisable() { CancelAnimation(); }
