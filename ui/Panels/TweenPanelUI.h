#pragma once

#include "character/Tweens/TweenSequence.h"
#include "ui/Panels/AudioPanelUI.h"

// A panel that plays one tween sequence as it shows and another as it hides, each cancelling the other.
class TweenPanelUI : public AudioPanelUI {
    CAMPER_FIELDS(TweenPanelUI, AudioPanelUI, _useUnscaledTime, _showAnimation, _hideAnimation)

protected:
    void OnShowPanel(bool show) override;
    void OnDestroy() override;

private:
    // Menus shown while the game is paused still move.
    bool _useUnscaledTime = false;
    TweenSequence _showAnimation;
    TweenSequence _hideAnimation;
};
