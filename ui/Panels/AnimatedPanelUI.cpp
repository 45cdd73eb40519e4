/*
 * Drives the panel's animator through triggers and switches it off once a hide has had time to
 * play. OnCreate sets it up disabled; OnShowPanel enables it for each change and, after a hide,
 * starts the routine that disables it again. _hideRoutine holds that one pending routine, so a new
 * change or OnDestroy can stop it.
 */
#include "ui/Panels/AnimatedPanelUI.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(AnimatedPanelUI)

CAMPER_DEFINE_FIELDS(AnimatedPanelUI)

void AnimatedPanelUI::OnCreate() {
    AudioPanelUI::OnCreate();
    _animator = GetSceneObject().GetComponent<engine::Animator>();
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetFloat("Show Speed", _showSpeed);
        animator->SetFloat("Hide Speed", _hideSpeed);
        animator->SetFireEvents(false);
        // The animator is disabled after a hide, so this and the next setting keep its state and
        // its last animated values in place until the next trigger.
        animator->SetKeepAnimatorStateOnDisable(true);
        animator->SetWriteDefaultValuesOnDisable(false);
        animator->SetEnabled(false);
    }
}

void AnimatedPanelUI::OnShowPanel(bool show) {
    AudioPanelUI::OnShowPanel(show);
    // With a show 0.4 seconds after a hide, the old routine would otherwise switch the animator
    // off 0.6 seconds into the show.
    StopPendingHide();
    engine::Animator* animator = _animator.Get();
    if (!animator) return;
    animator->SetEnabled(true);
    if (show) {
        animator->SetTrigger("Show");
        return;
    }
    animator->SetTrigger("Hide");
    // A routine cannot run on an inactive object; the animator then stays on until the next show.
    if (GetSceneObject().ActiveInHierarchy()) _hideRoutine = StartRoutine(DisableAnimatorAfterDelay());
}

void AnimatedPanelUI::OnDestroy() {
    StopPendingHide();
    AudioPanelUI::OnDestroy();
}

engine::Routine AnimatedPanelUI::DisableAnimatorAfterDelay() {
    co_await engine::Seconds(DISABLE_ANIMATOR_DELAY);
    if (engine::Animator* animator = _animator.Get()) animator->SetEnabled(false);
    // The routine drops its own handle as it ends, so StopPendingHide later finds nothing to stop.
    _hideRoutine.Reset();
}

void AnimatedPanelUI::StopPendingHide() {
    if (_hideRoutine) StopRoutine(_hideRoutine);
    _hideRoutine.Reset();
}
