#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Audio/AudioVoiceBackend.h"

namespace engine {

// The back end of tests and headless runs: nothing is heard. It keeps the voices as every back end does
// (AudioVoiceBackend) and records what started to sound where.
class NullAudioBackend final : public AudioVoiceBackend {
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

    // Oldest first, at most LOG_CAPACITY.
    std::vector<PlayRecord> Plays() const;
    // Null while the log is empty.
    const PlayRecord* LastPlay() const;
    // Plays of that clip still in the log.
    size_t PlaysOf(std::string_view clip) const;
    void ClearLog() { _logSize = 0; }

protected:
    void OnBegin(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) override;

private:
    std::array<PlayRecord, LOG_CAPACITY> _log;
    size_t _logStart = 0;
    size_t _logSize = 0;
};

}  // namespace engine
