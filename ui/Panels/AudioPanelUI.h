#pragma once

#include "engine/Core/Ref.h"
#include "foundation/Audio/AudioDataSO.h"
#include "ui/Panels/CanvasPanelUI.h"

// A canvas panel that plays an interface sound as it shows and as it hides.
class AudioPanelUI : public CanvasPanelUI {
    CAMPER_FIELDS(AudioPanelUI, CanvasPanelUI, _showAudio, _hideAudio)

protected:
    void OnShowPanel(bool show) override;

private:
    // Both optional.
    engine::Ref<AudioDataSO> _showAudio;
    engine::Ref<AudioDataSO> _hideAudio;
};
