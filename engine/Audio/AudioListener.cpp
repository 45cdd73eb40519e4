/*
 * Forwards the static pause and volume calls to the current AudioSystem, and keeps a listener
 * registered there while it is enabled. The getters and OnDisable accept that there may be no
 * system, while the setters and OnEnable go through Current.
 */
#include "engine/Audio/AudioListener.h"

#include "engine/Audio/AudioSystem.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(AudioListener)

bool AudioListener::Pause() {
    const AudioSystem* system = AudioSystem::TryCurrent();
    return system && system->Paused();
}

void AudioListener::SetPause(bool paused) {
    AudioSystem::Current().SetPaused(paused);
}

float AudioListener::Volume() {
    const AudioSystem* system = AudioSystem::TryCurrent();
    // Full volume is the answer when no audio system exists.
    return system ? system->Volume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    AudioSystem::Current().SetVolume(volume);
}

AudioListener* AudioListener::Main() {
    const AudioSystem* system = AudioSystem::TryCurrent();
    return system ? system->Listener() : nullptr;
}

void AudioListener::OnEnable() {
    AudioSystem::Current().AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* system = AudioSystem::TryCurrent()) system->RemoveListener(*this);
}

}  // namespace engine
