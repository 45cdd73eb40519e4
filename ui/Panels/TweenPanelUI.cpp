/*
 * Runs the base presentation, then cancels the opposite sequence before playing its own, so the
 * two do not move the same panel at once. OnDestroy cancels both before the base teardown.
 */
#include "ui/Panels/TweenPanelUI.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(TweenPanelUI)

CAMPER_DEFINE_FIELDS(TweenPanelUI)

void TweenPanelUI::OnShowPanel(bool show) {
    AudioPanelUI::OnShowPanel(show);
    TweenSequence& cancel = show ? _hideAnimation : _showAnimation;
    TweenSequence& play = show ? _showAnimation : _hideAnimation;
    cancel.Cancel();
    play.Play(_useUnscaledTime, this);
}

void TweenPanelUI::OnDestroy() {
    _showAnimation.Cancel();
    _hideAnimation.Cancel();
    AudioPanelUI::OnDestroy();
}
