/*
 * Logs what begins to sound in a fixed ring of records. The voice bookkeeping of the base class
 * calls OnBegin, which fills the next slot, or the oldest one once the ring is full. The queries
 * walk from the start index and wrap at the capacity, so they see the plays in the order they
 * began.
 */
#include "engine/Audio/NullAudioBackend.h"

#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"

namespace engine {

void NullAudioBackend::OnBegin(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) {
    size_t index;
    if (_logSize < LOG_CAPACITY) {
        index = (_logStart + _logSize) % LOG_CAPACITY;
        ++_logSize;
    } else {
        // Full: the oldest slot is overwritten and the one after it becomes the oldest; with start
        // 255, slot 255 is reused and start wraps to 0.
        index = _logStart;
        _logStart = (_logStart + 1) % LOG_CAPACITY;
    }
    PlayRecord& record = _log[index];
    record.clip = clip.Name();
    record.source = source.GetSceneObject().Name();
    // Slots are reused, so without a group the name left by an older play has to be cleared.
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
    record.lowPassCutoff = LowPassCutoff(source);
    record.highPassCutoff = HighPassCutoff(source);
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

// The pointer leads into the ring, so a later play can overwrite the record behind it.
const NullAudioBackend::PlayRecord* NullAudioBackend::LastPlay() const {
    return _logSize == 0 ? nullptr : &_log[(_logStart + _logSize - 1) % LOG_CAPACITY];
}

size_t NullAudioBackend::PlaysOf(std::string_view clip) const {
    size_t count = 0;
    for (size_t i = 0; i < _logSize; ++i) count += _log[(_logStart + i) % LOG_CAPACITY].clip == clip;
    return count;
}

}  // namespace engine
