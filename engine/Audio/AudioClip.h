#pragma once

#include <memory>
#include <string>

#include "engine/Audio/AudioClipData.h"
#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"

namespace engine {

// A sound as content: its length and format, and where its samples live. Sources play clips; the null
// back end needs only the length, the output back end decodes the sound file.
class AudioClip final : public DataAsset {
    CAMPER_FIELDS(AudioClip, DataAsset, _length, _channels, _frequency, _file)

public:
    // A clip made in code (tests, generated sounds). Throws std::invalid_argument for a negative or
    // undefined length, or a channel count or frequency below 1.
    static std::unique_ptr<AudioClip> Create(std::string name, float lengthSeconds, int channels = 1,
                                             int frequency = 44100);

    // Seconds; a negative length in content reads as 0. With a sound file that decodes, the length,
    // channels and frequency are the file's, so the game's timing matches what is heard.
    float Length() const;
    int Channels() const;
    int Frequency() const;
    // Length times frequency.
    int Samples() const;
    // Relative to the content folder; empty when the clip has no sound file.
    const std::string& File() const { return _file; }
    // The decoded samples, decoded on first use and shared by every clip naming the file; null without a
    // file or when it cannot be used (logged once).
    const AudioClipData* Data() const { return SharedData().get(); }
    const std::shared_ptr<const AudioClipData>& SharedData() const;

private:
    // Seconds of sound; 0 until content says, so a clip nobody described ends as soon as it starts.
    float _length = 0.0f;
    // 1 mono, 2 stereo; mono, since spatial sounds are mixed down to one channel anyway.
    int _channels = 1;
    // Samples per second; 44100, the rate nearly every recorded sound comes in.
    int _frequency = 44100;
    // The sound file below the content folder ("Audio/Sounds/Step.ogg"); empty until a real sound exists.
    std::string _file;

    mutable std::shared_ptr<const AudioClipData> _data;
    mutable bool _dataLoaded = false;
};

}  // namespace engine
