#pragma once

#include "character/Tweens/TweenSequence.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"

// Plays a designer's tween sequence on its object, typically when an interface element is shown:
// on enable when asked to, stopped on disable so that the pooled tweens go back and the next enable
// starts afresh. Its hooks act only in play mode.
class TweenAnimation final : public engine::FrameFreeBehaviour {
    CAMPER_FIELDS(TweenAnimation, engine::FrameFreeBehaviour, _playOnEnable, _useUnscaledTime, _tweenSequence)
public:
    // Plays the sequence afresh, from wherever its tweens are; both act only in play mode.
    void PlayAnimation();
    void CancelAnimation();

    TweenSequence& Sequence() { return _tweenSequence; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _playOnEnable = false;
    // Unscaled tweens move while the game is paused, as menus must.
    bool _useUnscaledTime = false;
    TweenSequence _tweenSequence;
};
