#pragma once

#include "engine/Animation/Animator.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "foundation/Utilities/IAnimator.h"

// The animator face of a wieldable model: parameters go to the model's engine animator. "Holster Speed"
// is scaled by `_holsterSpeed`, the speed the holster clip is authored for.
class WieldableAnimator : public engine::Behaviour, public IAnimator {
    CAMPER_FIELDS(WieldableAnimator, engine::Behaviour, _animator, _holsterSpeed)

public:
    bool IsAnimating() const override;
    void SetIsAnimating(bool animating) override;
    bool IsVisible() const override { return true; }
    void SetIsVisible(bool) override {}

    void SetFloat(int32_t hash, float value) override;
    void SetBool(int32_t hash, bool value) override;
    void SetInteger(int32_t hash, int value) override;
    void SetTrigger(int32_t hash) override;
    void ResetTrigger(int32_t hash) override;

    engine::Animator* Animator() const { return _animator.Get(); }
    void SetAnimator(engine::Animator* animator) { _animator = animator; }

private:
    engine::Ref<engine::Animator> _animator;
    float _holsterSpeed = 1.0f;
};
