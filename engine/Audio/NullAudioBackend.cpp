#include "engine/Audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio/AudioHighPassFilter.h"
#include "engine/Audio/AudioLowPassFilter.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"

namespace engine {

namespace {
void Reset(AudioVoice& voice) {
    voice.playing = false;
    voice.paused = false;
    voice.delay = 0.0;
    voice.time = 0.0;
    voice.oneShots.clear();
}
}  // namespace

void NullAudioBackend::Track(AudioSource& source) {
    AudioVoice& voice = source.MutableVoice();
    if (voice.slot >= 0) return;
    voice.backend = this;
    voice.slot = static_cast<int>(_active.size());
    _active.push_back(&source);
}

void NullAudioBackend::Untrack(AudioSource& source) {
    AudioVoice& voice = source.MutableVoice();
    if (voice.slot < 0 || voice.backend != this) return;
    AudioSource* last = _active.back();
    _active[voice.slot] = last;
    last->MutableVoice().slot = voice.slot;
    _active.pop_back();
    voice.slot = -1;
    voice.backend = nullptr;
}

void NullAudioBackend::Play(AudioSource& source, double delay) {
    AudioVoice& voice = source.MutableVoice();
    AudioClip* clip = source.Clip();
    voice.paused = false;
    voice.time = 0.0;
    voice.delay = 0.0;
    voice.playing = clip != nullptr;
    if (!clip) {
        if (voice.oneShots.empty()) Untrack(source);
        return;
    }
    voice.delay = delay;
    voice.startFrame = Time::FrameCount();
    Track(source);
    if (delay <= 0.0) Record(source, *clip, 1.0f, false);
}

void NullAudioBackend::PlayOneShot(AudioSource& source, AudioClip& clip, float volumeScale) {
    AudioVoice& voice = source.MutableVoice();
    voice.oneShots.push_back({Ref<AudioClip>(&clip), volumeScale, 0.0, Time::FrameCount()});
    Track(source);
    ++_oneShotCount;
    Record(source, clip, volumeScale, true);
}

void NullAudioBackend::Stop(AudioSource& source) {
    AudioVoice& voice = source.MutableVoice();
    if (voice.playing || !voice.oneShots.empty()) ++_stopCount;
    Reset(voice);
    Untrack(source);
}

void NullAudioBackend::Pause(AudioSource& source) {
    AudioVoice& voice = source.MutableVoice();
    if (voice.slot >= 0) voice.paused = true;
}

void NullAudioBackend::UnPause(AudioSource& source) {
    source.MutableVoice().paused = false;
}

void NullAudioBackend::Seek(AudioSource& source, double seconds) {
    source.MutableVoice().time = seconds;
}

void NullAudioBackend::Update(AudioSystem& system, float seconds) {
    if (!(seconds > 0.0f)) return;
    const uint64_t frame = Time::FrameCount();
    // Backwards, so a voice let go (its slot taken by the last one, already seen) skips nothing.
    for (size_t i = _active.size(); i-- > 0;) {
        AudioSource& source = *_active[i];
        if (source.Voice().paused) continue;
        if (system.Paused() && !source.IgnoreListenerPause()) continue;
        Advance(source, system, seconds, frame);
    }
}

bool NullAudioBackend::Advance(AudioSource& source, AudioSystem&, double seconds, uint64_t frame) {
    AudioVoice& voice = source.MutableVoice();
    const double speed = std::abs(source.Pitch());
    if (voice.playing && voice.startFrame != frame) {
        AudioClip* clip = source.Clip();
        if (voice.delay > 0.0) {
            voice.delay -= seconds;
            if (voice.delay <= 0.0) {
                voice.time = -voice.delay * speed;
                voice.delay = 0.0;
                if (clip) Record(source, *clip, 1.0f, false);
            }
        } else {
            voice.time += seconds * speed;
        }
        if (!clip) {
            voice.playing = false;
            voice.time = 0.0;
        } else if (voice.delay <= 0.0) {
            const double length = clip->Length();
            if (source.Loop()) {
                voice.time = length > 0.0 ? std::fmod(voice.time, length) : 0.0;
            } else if (voice.time >= length) {
                voice.playing = false;
                voice.time = 0.0;
                ++_endCount;
            }
        }
    }
    std::erase_if(voice.oneShots, [&](AudioVoice::OneShot& shot) {
        if (shot.startFrame == frame) return false;
        shot.time += seconds * speed;
        if (shot.clip && shot.time < shot.clip->Length()) return false;
        ++_endCount;
        return true;
    });
    if (voice.playing || !voice.oneShots.empty()) return true;
    Reset(voice);
    Untrack(source);
    return false;
}

void NullAudioBackend::StopAll() {
    for (AudioSource* source : _active) {
        AudioVoice& voice = source->MutableVoice();
        Reset(voice);
        voice.slot = -1;
        voice.backend = nullptr;
    }
    _active.clear();
}

void NullAudioBackend::Record(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) {
    ++_playCount;
    size_t index;
    if (_logSize < LOG_CAPACITY) {
        index = (_logStart + _logSize) % LOG_CAPACITY;
        ++_logSize;
    } else {
        index = _logStart;
        _logStart = (_logStart + 1) % LOG_CAPACITY;
    }
    PlayRecord& record = _log[index];
    record.clip = clip.Name();
    record.source = source.GetSceneObject().Name();
    const AudioMixerGroup* group = source.OutputAudioMixerGroup();
    if (group)
        record.group = group->Name();
    else
        record.group.clear();
    record.position = source.GetTransform().Position();
    record.volume = source.Volume() * volumeScale;
    const AudioSystem* system = AudioSystem::TryCurrent();
    record.audibleVolume = system ? system->AudibleVolume(source, volumeScale) : record.volume;
    record.pitch = source.Pitch();
    record.spatialBlend = source.SpatialBlend();
    const auto* lowPass = source.GetComponent<AudioLowPassFilter>();
    record.lowPassCutoff = lowPass && lowPass->IsActiveAndEnabled() ? lowPass->CutoffFrequency() : 0.0f;
    const auto* highPass = source.GetComponent<AudioHighPassFilter>();
    record.highPassCutoff = highPass && highPass->IsActiveAndEnabled() ? highPass->CutoffFrequency() : 0.0f;
    const Runtime* runtime = Runtime::TryCurrent();
    record.time = runtime ? runtime->GetClock().unscaledTime : 0.0;
    record.frame = Time::FrameCount();
    record.oneShot = oneShot;
    record.loop = !oneShot && source.Loop();
}

std::vector<NullAudioBackend::PlayRecord> NullAudioBackend::Plays() const {
    std::vector<PlayRecord> plays;
    plays.reserve(_logSize);
    for (size_t i = 0; i < _logSize; ++i) plays.push_back(_log[(_logStart + i) % LOG_CAPACITY]);
    return plays;
}

const NullAudioBackend::PlayRecord* NullAudioBackend::LastPlay() const {
    return _logSize == 0 ? nullptr : &_log[(_logStart + _logSize - 1) % LOG_CAPACITY];
}

size_t NullAudioBackend::PlaysOf(std::string_view clip) const {
    size_t count = 0;
    for (size_t i = 0; i < _logSize; ++i) count += _log[(_logStart + i) % LOG_CAPACITY].clip == clip;
    return count;
}

}  // namespace engine
