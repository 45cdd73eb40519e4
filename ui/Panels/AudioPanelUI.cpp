/*
 * Lets CanvasPanelUI change the group first, then picks the clip for the direction and plays it
 * through the audio manager; without a clip or a manager the panel changes silently.
 */
#include "ui/Panels/AudioPanelUI.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "foundation/Audio/AudioManager.h"

CAMPER_REGISTER_TYPE(AudioPanelUI)

CAMPER_DEFINE_FIELDS(AudioPanelUI)

void AudioPanelUI::OnShowPanel(bool show) {
    CanvasPanelUI::OnShowPanel(show);
    AudioDataSO* audio = show ? _showAudio.Get() : _hideAudio.Get();
    if (!audio) return;
    if (AudioManager* manager = AudioManager::Instance())
        manager->PlayUIClip(audio->Clip(), audio->Volume(), 1.0f);
}
