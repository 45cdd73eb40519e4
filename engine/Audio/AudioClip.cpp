/*
 * Builds clips in code and answers for their length, channels and frequency. Each answer first
 * asks SharedData, which loads the sound file on the first request; decoded data takes precedence,
 * and the stored fields answer when there is none.
 */
#include "engine/Audio/AudioClip.h"

#include <cmath>
#include <stdexcept>

#include "engine/Audio/AudioClipCache.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(AudioClip)

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int channels,
                                             int frequency) {
    if (!(lengthSeconds >= 0.0f) || !std::isfinite(lengthSeconds))
        throw std::invalid_argument(
            "AudioClip::Create: the length must be a finite number of seconds, 0 or more");
    if (channels < 1 || frequency < 1)
        throw std::invalid_argument("AudioClip::Create: a clip needs at least one channel and a frequency");
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->_length = lengthSeconds;
    clip->_channels = channels;
    clip->_frequency = frequency;
    return clip;
}

const std::shared_ptr<const AudioClipData>& AudioClip::SharedData() const {
    if (!_dataLoaded) {
        // Set whether or not the load succeeds, so a null result is kept and this clip does not
        // ask the cache again.
        _dataLoaded = true;
        if (!_file.empty()) _data = AudioClipCache::Load(_file);
    }
    return _data;
}

float AudioClip::Length() const {
    if (const AudioClipData* data = Data()) return static_cast<float>(data->Length());
    return _length > 0.0f ? _length : 0.0f;
}

int AudioClip::Channels() const {
    const AudioClipData* data = Data();
    return data ? data->channels : _channels;
}

int AudioClip::Frequency() const {
    const AudioClipData* data = Data();
    return data ? data->frequency : _frequency;
}

int AudioClip::Samples() const {
    // Rounded because a float length can fall just short: 0.7f seconds at 44100 Hz comes to about
    // 30869.9995, which must count as 30870.
    return static_cast<int>(std::lround(static_cast<double>(Length()) * Frequency()));
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::AudioClip)
