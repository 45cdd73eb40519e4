#include "character/Tweens/TweenAnimation.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "foundation/Utilities/DravonUtils.h"

CAMPER_DEFINE_FIELDS(TweenAnimation)
CAMPER_REGISTER_TYPE(TweenAnimation)

void TweenAnimation::Play() { _tweenSequence.Play(_useUnscaledTime, this); }

void TweenAnimation::Stop() { _tweenSequence.Stop(); }

void TweenAnimation::OnEnable() {
    if (_playOnEnable && DravonUtils::IsPlayMode()) Play();
}

void TweenAnimation::OnDisable() {
    if (DravonUtils::IsPlayMode()) Stop();
}
