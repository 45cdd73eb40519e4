/*
 * Checks what scripts ask of a source and hands playback to a back end. Starting a sound uses the
 * audio system's current back end, while stopping, pausing and seeking use the one recorded in the
 * voice, so they reach nothing when the source is silent. Stop and disabling both end in Release,
 * but only Stop counts up the playback run.
 */
#include "engine/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/IAudioBackend.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"

namespace engine {

CAMPER_REGISTER_TYPE(AudioSource)

namespace {
// std::clamp lets NaN through, since its comparisons all fail, so NaN is replaced first.
float ClampOr(float value, float low, float high, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}
}  // namespace

// The back end tracks sources by raw pointer, so the source must be let go before it is destroyed.
AudioSource::~AudioSource() {
    Release();
}

void AudioSource::Release() {
    if (_voice.backend) _voice.backend->Stop(*this);
}

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == _clip.Get()) return;
    // Stop also cuts one-shots under way, but a source playing nothing except one-shots keeps them
    // through a change of clip.
    if (_voice.playing) Stop();
    _clip = clip;
}

void AudioSource::SetVolume(float volume) {
    _volume = ClampOr(volume, 0.0f, 1.0f, 0.0f);
}
void AudioSource::SetPitch(float pitch) {
    _pitch = ClampOr(pitch, -3.0f, 3.0f, 1.0f);
}
void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = ClampOr(blend, 0.0f, 1.0f, 0.0f);
}
void AudioSource::SetMinDistance(float metres) {
    _minDistance = std::isnan(metres) ? 0.0f : std::max(metres, 0.0f);
}
void AudioSource::SetMaxDistance(float metres) {
    _maxDistance = std::isnan(metres) ? 0.0f : std::max(metres, 0.0f);
}
void AudioSource::SetDopplerLevel(float level) {
    _dopplerLevel = ClampOr(level, 0.0f, 5.0f, 1.0f);
}

void AudioSource::Play() {
    PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float seconds) {
    // Counted before the check, so a refused start also changes the run.
    ++_playbackRun;
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source.", this);
        return;
    }
    // Negative, infinite and NaN delays start at once.
    const double delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
    AudioSystem::Current().Backend().Play(*this, delay);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source.", this);
        return;
    }
    AudioSystem::Current().Backend().PlayOneShot(*this, *clip, std::isnan(volumeScale) ? 0.0f : volumeScale);
}

void AudioSource::Stop() {
    ++_playbackRun;
    Release();
}

void AudioSource::Pause() {
    if (_voice.backend) _voice.backend->Pause(*this);
}

void AudioSource::UnPause() {
    if (_voice.backend) _voice.backend->UnPause(*this);
}

bool AudioSource::IsPlaying() const {
    return !_voice.paused && (_voice.playing || !_voice.oneShots.empty());
}

void AudioSource::SetTime(float seconds) {
    // Without a clip the length is 0, so the time becomes 0 too.
    const float length = _clip ? _clip->Length() : 0.0f;
    const double time = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0f, length);
    if (_voice.backend)
        _voice.backend->Seek(*this, time);
    else
        _voice.time = time;
}

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Release();
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::AudioSource)
