/*
 * Keeps the playback state of sounding sources by the clock, and reports through OnBegin,
 * OnClipGone and OnOneShotGone when a sound starts or goes. A source joins _active with its first
 * sound and leaves once its clip and one-shots are over. The voice's slot is its index in that
 * list, so the two must change together. Update walks the list and Advance ends delays, wraps
 * loops and retires finished sounds.
 */
#include "engine/Audio/AudioVoiceBackend.h"

#include <cmath>

#include "engine/Audio/AudioHighPassFilter.h"
#include "engine/Audio/AudioLowPassFilter.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Core/Time.h"

namespace engine {

// The hooks run before the fields are cleared, so they still see the voice as it was. OnClipGone
// also comes when no clip is under way, as after one has already ended, so it must cope with that.
// Slot and back end are left for the caller to clear.
void AudioVoiceBackend::Reset(AudioVoice& voice) {
    OnClipGone(voice);
    for (auto& shot : voice.oneShots) OnOneShotGone(shot);
    voice.playing = false;
    voice.paused = false;
    voice.delay = 0.0;
    voice.time = 0.0;
    voice.oneShots.clear();
}

void AudioVoiceBackend::Track(AudioSource& source) {
    AudioVoice& voice = source.MutableVoice();
    // A clip and its source's one-shots share one entry, so a tracked source keeps its slot.
    if (voice.slot >= 0) return;
    voice.backend = this;
    voice.slot = static_cast<int>(_active.size());
    _active.push_back(&source);
}

void AudioVoiceBackend::Untrack(AudioSource& source) {
    AudioVoice& voice = source.MutableVoice();
    if (voice.slot < 0 || voice.backend != this) return;
    // The last source fills the gap: removing A from A, B, C leaves C, B, with C now in slot 0.
    // The source's own slot is cleared afterwards, because it may itself be the last one.
    AudioSource* last = _active.back();
    _active[voice.slot] = last;
    last->MutableVoice().slot = voice.slot;
    _active.pop_back();
    voice.slot = -1;
    voice.backend = nullptr;
}

void AudioVoiceBackend::Begin(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) {
    ++_playCount;
    OnBegin(source, clip, volumeScale, oneShot);
}

void AudioVoiceBackend::Play(AudioSource& source, double delay) {
    AudioVoice& voice = source.MutableVoice();
    AudioClip* clip = source.Clip();
    OnClipGone(voice);
    voice.paused = false;
    voice.time = 0.0;
    voice.delay = 0.0;
    voice.playing = clip != nullptr;
    if (!clip) {
        // One-shots survive a Play without a clip and still need the entry.
        if (voice.oneShots.empty()) Untrack(source);
        return;
    }
    voice.delay = delay;
    voice.startFrame = Time::FrameCount();
    Track(source);
    // After a delay, Advance calls Begin instead, once the wait is over.
    if (delay <= 0.0) Begin(source, *clip, 1.0f, false);
}

void AudioVoiceBackend::PlayOneShot(AudioSource& source, AudioClip& clip, float volumeScale) {
    AudioVoice& voice = source.MutableVoice();
    voice.oneShots.push_back({Ref<AudioClip>(&clip), volumeScale, 0.0, Time::FrameCount()});
    Track(source);
    ++_oneShotCount;
    Begin(source, clip, volumeScale, true);
}

void AudioVoiceBackend::Stop(AudioSource& source) {
    AudioVoice& voice = source.MutableVoice();
    if (voice.playing || !voice.oneShots.empty()) ++_stopCount;
    Reset(voice);
    Untrack(source);
}

void AudioVoiceBackend::Pause(AudioSource& source) {
    AudioVoice& voice = source.MutableVoice();
    // A silent source cannot be paused, so a pause does not carry over to its next sound.
    if (voice.slot >= 0) voice.paused = true;
}

void AudioVoiceBackend::UnPause(AudioSource& source) {
    source.MutableVoice().paused = false;
}

void AudioVoiceBackend::Seek(AudioSource& source, double seconds) {
    source.MutableVoice().time = seconds;
}

void AudioVoiceBackend::Update(AudioSystem& system, float seconds) {
    // A zero, negative or NaN step moves nothing and ends nothing.
    if (!(seconds > 0.0f)) return;
    const uint64_t frame = Time::FrameCount();
    // Backwards, so a voice let go (its slot taken by the last one, already seen) skips nothing.
    for (size_t i = _active.size(); i-- > 0;) {
        AudioSource& source = *_active[i];
        if (source.Voice().paused) continue;
        if (system.Paused() && !source.IgnoreListenerPause()) continue;
        Advance(source, seconds, frame);
    }
}

// Returns whether the source still sounds; on false it has already been untracked.
bool AudioVoiceBackend::Advance(AudioSource& source, double seconds, uint64_t frame) {
    AudioVoice& voice = source.MutableVoice();
    const double speed = std::abs(source.Pitch());
    if (voice.playing && voice.startFrame != frame) {
        AudioClip* clip = source.Clip();
        if (voice.delay > 0.0) {
            voice.delay -= seconds;
            if (voice.delay <= 0.0) {
                // The part of the step beyond the delay is played: with 0.25 s left, a step of 0.5
                // s and pitch 2, the clip starts at 0.25 * 2 = 0.5 s.
                voice.time = -voice.delay * speed;
                voice.delay = 0.0;
                if (clip) Begin(source, *clip, 1.0f, false);
            }
        } else {
            voice.time += seconds * speed;
        }
        if (!clip) {
            OnClipGone(voice);
            voice.playing = false;
            voice.time = 0.0;
        } else if (voice.delay <= 0.0) {
            const double length = clip->Length();
            if (source.Loop()) {
                // The remainder keeps the loop in time: 2.5 s into a 2 s clip goes on at 0.5 s. A
                // clip without length stays at 0, as fmod by zero gives NaN.
                voice.time = length > 0.0 ? std::fmod(voice.time, length) : 0.0;
            } else if (voice.time >= length) {
                OnClipGone(voice);
                voice.playing = false;
                voice.time = 0.0;
                ++_endCount;
            }
        }
    }
    // One-shots follow the source's pitch but not its loop flag, and one whose clip is gone ends
    // here.
    std::erase_if(voice.oneShots, [&](AudioVoice::OneShot& shot) {
        if (shot.startFrame == frame) return false;
        shot.time += seconds * speed;
        if (shot.clip && shot.time < shot.clip->Length()) return false;
        ++_endCount;
        OnOneShotGone(shot);
        return true;
    });
    if (voice.playing || !voice.oneShots.empty()) return true;
    Reset(voice);
    Untrack(source);
    return false;
}

// 0 means no filtering: the component is missing or disabled.
float AudioVoiceBackend::LowPassCutoff(const AudioSource& source) {
    const auto* filter = source.GetComponent<AudioLowPassFilter>();
    return filter && filter->IsActiveAndEnabled() ? filter->CutoffFrequency() : 0.0f;
}

float AudioVoiceBackend::HighPassCutoff(const AudioSource& source) {
    const auto* filter = source.GetComponent<AudioHighPassFilter>();
    return filter && filter->IsActiveAndEnabled() ? filter->CutoffFrequency() : 0.0f;
}

void AudioVoiceBackend::StopAll() {
    for (AudioSource* source : _active) {
        // Slots are cleared directly, since Untrack would reorder the list during the walk.
        AudioVoice& voice = source->MutableVoice();
        Reset(voice);
        voice.slot = -1;
        voice.backend = nullptr;
    }
    _active.clear();
}

}  // namespace engine
