#pragma once

#include "engine/Animation/Animator.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "ui/Panels/AudioPanelUI.h"

// A panel whose animator plays "Show" and "Hide". The animator runs only while it has something to
// play: it is switched off a second after a hide, unless the panel is shown again before that.
class AnimatedPanelUI : public AudioPanelUI {
    CAMPER_FIELDS(AnimatedPanelUI, AudioPanelUI, _showSpeed, _hideSpeed)

public:
    static constexpr float DISABLE_ANIMATOR_DELAY = 1.0f;

    engine::Animator* GetAnimator() const { return _animator.Get(); }

protected:
    void OnCreate() override;
    void OnShowPanel(bool show) override;
    void OnDestroy() override;

private:
    engine::Routine DisableAnimatorAfterDelay();
    void StopPendingHide();

    // Playback rates of the two animations; 1, as authored.
    float _showSpeed = 1.0f;
    float _hideSpeed = 1.0f;
    engine::Ref<engine::Animator> _animator;
    engine::RoutineHandle _hideRoutine;
};
