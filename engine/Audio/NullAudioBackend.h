#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Audio/IAudioBackend.h"

namespace engine {

// The back end of tests and headless runs: nothing is heard. It counts playback time (pitch sets the
// speed, the listener's pause holds it), ends clips that do not loop when their length is reached, and
// records what started to sound where.
class NullAudioBackend final : public IAudioBackend {
public:
    // The log keeps the latest plays only, so a long headless run stays small.
    static constexpr size_t LOG_CAPACITY = 256;

    struct PlayRecord {
        std::string clip;
        // The source's object.
        std::string source;
        // The output group's name; empty for none.
        std::string group;
        glm::vec3 position{0.0f};
        // The source's volume times a one-shot's scale.
        float volume = 0.0f;
        // As loud as it sounded through the mixer, the listener's volume and the distance to the listener.
        float audibleVolume = 0.0f;
        float pitch = 1.0f;
        float spatialBlend = 0.0f;
        // Cut-off frequencies of the enabled filters on the source's object; 0 for none.
        float lowPassCutoff = 0.0f;
        float highPassCutoff = 0.0f;
        // Unscaled time since start when it began to sound, and the frame.
        double time = 0.0;
        uint64_t frame = 0;
        bool oneShot = false;
        bool loop = false;
    };

    void Play(AudioSource& source, double delay) override;
    void PlayOneShot(AudioSource& source, AudioClip& clip, float volumeScale) override;
    void Stop(AudioSource& source) override;
    void Pause(AudioSource& source) override;
    void UnPause(AudioSource& source) override;
    void Seek(AudioSource& source, double seconds) override;
    void Update(AudioSystem& system, float seconds) override;
    void StopAll() override;

    // Oldest first, at most LOG_CAPACITY.
    std::vector<PlayRecord> Plays() const;
    // Null while the log is empty.
    const PlayRecord* LastPlay() const;
    // Plays of that clip still in the log.
    size_t PlaysOf(std::string_view clip) const;
    void ClearLog() { _logSize = 0; }

    // Every sound that began, one-shots included, since the back end was made.
    uint64_t PlayCount() const { return _playCount; }
    uint64_t OneShotCount() const { return _oneShotCount; }
    // Stopped while it sounded (or waited out a delay).
    uint64_t StopCount() const { return _stopCount; }
    // Clips and one-shots that reached their end.
    uint64_t EndCount() const { return _endCount; }
    // Sources with a voice: playing, waiting out a delay or paused.
    size_t ActiveVoiceCount() const { return _active.size(); }

private:
    void Track(AudioSource& source);
    void Untrack(AudioSource& source);
    void Record(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot);
    // False when the source's voice has nothing left and was let go.
    bool Advance(AudioSource& source, AudioSystem& system, double seconds, uint64_t frame);

    std::vector<AudioSource*> _active;
    std::array<PlayRecord, LOG_CAPACITY> _log;
    size_t _logStart = 0;
    size_t _logSize = 0;
    uint64_t _playCount = 0;
    uint64_t _oneShotCount = 0;
    uint64_t _stopCount = 0;
    uint64_t _endCount = 0;
};

}  // namespace engine
