/*
 * Works out how loud a source is and drives the audio once a frame. Frame moves the mixer
 * transitions on before it updates the back end, so volumes asked for during that update already
 * follow the new mix. Loudness is built up in Unclamped from source, groups and listener volume;
 * MixedVolume returns that, and AudibleVolume adds the distance. A back end is installed at all
 * times, with the null one standing in, so its callers need no null check.
 */
#include "engine/Audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Audio/AudioListener.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/NullAudioBackend.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"

namespace engine {

namespace {

// With a minimum of 1 and a maximum of 500, a distance of 4 gives 1 / 4 = 0.25 in logarithmic mode
// and 1 - 3 / 499, about 0.99, in linear mode. Linear reaches 0 at the maximum, while logarithmic
// stays at 1 / 500 beyond it.
float Rolloff(const AudioSource& source, float distance) {
    const float minDistance = std::max(source.MinDistance(), 0.0f);
    // A maximum below the minimum is raised to it, so the linear range is never negative; an empty
    // range is silent past the minimum.
    const float maxDistance = std::max(source.MaxDistance(), minDistance);
    if (distance <= minDistance) return 1.0f;
    if (source.RolloffMode() == AudioRolloffMode::Linear)
        return maxDistance > minDistance
                   ? 1.0f - std::clamp((distance - minDistance) / (maxDistance - minDistance), 0.0f, 1.0f)
                   : 0.0f;
    // Halves with every doubling of the distance, and stops falling at the maximum distance.
    return minDistance / std::min(distance, maxDistance);
}

// The source's volume through its group path and the listener's volume, before the distance.
float Unclamped(const AudioSource& source, float volumeScale, float listenerVolume) {
    float volume = source.Volume() * volumeScale;
    if (const AudioMixerGroup* group = source.OutputAudioMixerGroup()) volume *= group->AudibleGain();
    if (!source.IgnoreListenerVolume()) volume *= listenerVolume;
    return volume;
}

}  // namespace

AudioSystem* AudioSystem::TryCurrent() {
    return FindService<AudioSystem>();
}

AudioSystem& AudioSystem::Current() {
    if (AudioSystem* system = TryCurrent()) return *system;
    Runtime& runtime = Runtime::Current();
    return runtime.Services().Emplace<AudioSystem>(runtime);
}

AudioSystem::AudioSystem(Runtime& runtime)
    : _runtime(&runtime), _backend(std::make_unique<NullAudioBackend>()) {
    // Removed by the destructor, so the system never calls a gone `this`.
    _frameSystem = runtime.AddFrameSystem([this] { Frame(); });
}

AudioSystem::~AudioSystem() {
    _runtime->RemoveFrameSystem(_frameSystem);
    _backend->StopAll();
}

void AudioSystem::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    // Voices hold a raw pointer to their back end, so it has to let go of them before it is
    // destroyed.
    _backend->StopAll();
    _backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

NullAudioBackend* AudioSystem::Null() const {
    return dynamic_cast<NullAudioBackend*>(_backend.get());
}

void AudioSystem::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

AudioListener* AudioSystem::Listener() const {
    // Listeners stand in the order they were added, and one that is gone is passed over.
    for (const auto& listener : _listeners)
        if (listener) return listener.Get();
    return nullptr;
}

void AudioSystem::AddListener(AudioListener& listener) {
    // Dropping gone listeners first keeps them out of the count in the warning.
    std::erase_if(_listeners, [](const Ref<AudioListener>& l) { return !l; });
    _listeners.emplace_back(&listener);
    if (_listeners.size() > 1)
        Log::Warning(
            fmt::format("There are {} audio listeners enabled; only the first one hears.", _listeners.size()),
            &listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    std::erase_if(_listeners, [&](const Ref<AudioListener>& l) { return !l || l.Get() == &listener; });
}

void AudioSystem::TrackTransition(AudioMixer& mixer) {
    // One entry per mixer; a second would advance its transition twice a frame.
    for (const auto& tracked : _transitions)
        if (tracked.Get() == &mixer) return;
    _transitions.emplace_back(&mixer);
}

float AudioSystem::MixedVolume(const AudioSource& source, float volumeScale) const {
    return std::max(Unclamped(source, volumeScale, _volume), 0.0f);
}

float AudioSystem::AudibleVolume(const AudioSource& source, float volumeScale) const {
    // Clamped only at the end: a one-shot scaled above 1 stays loud further away.
    float volume = Unclamped(source, volumeScale, _volume);
    const float blend = std::clamp(source.SpatialBlend(), 0.0f, 1.0f);
    if (blend > 0.0f)
        if (const AudioListener* listener = Listener()) {
            const float distance =
                glm::distance(listener->GetTransform().Position(), source.GetTransform().Position());
            // The blend fades between no roll-off and the full one: a roll-off of 0.25 at blend
            // 0.5 gives 1 + (0.25 - 1) * 0.5 = 0.625. Without a listener the distance is left out.
            volume *= 1.0f + (Rolloff(source, distance) - 1.0f) * blend;
        }
    return std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::Frame() {
    const Clock& clock = _runtime->GetClock();
    if (!_transitions.empty()) {
        // Transitions that end in this pass are dropped after it.
        for (size_t i = 0; i < _transitions.size(); ++i)
            if (AudioMixer* mixer = _transitions[i].Get())
                mixer->Advance(mixer->UpdateMode() == AudioMixerUpdateMode::UnscaledTime
                                   ? clock.unscaledDeltaTime
                                   : clock.deltaTime);
        std::erase_if(_transitions, [](const Ref<AudioMixer>& m) { return !m || !m->IsTransitioning(); });
    }
    // Sounds run on unscaled time, so slowing or stopping game time does not hold them; SetPaused
    // does.
    _backend->Update(*this, clock.unscaledDeltaTime);
}

}  // namespace engine
