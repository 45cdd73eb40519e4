#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Audio/AudioVoiceBackend.h"

namespace engine {

struct AudioClipData;

// Sound through OpenAL Soft on the default output device. The voices are kept exactly as the null back
// end keeps them (AudioVoiceBackend); once a frame, on the main thread, the device is made to follow
// them: a pool of device sources plays what sounds, with one buffer per decoded sound file, at the gain
// the mix gives (AudioSystem::MixedVolume), the source's pitch and loop, placed at its object for a
// spatial source, through its object's low-pass and high-pass filters. Clips without a sound file are
// silent but take their time, so the game runs the same with and without sound.
class OpenALAudioBackend final : public AudioVoiceBackend {
public:
    // Device sources made up front; more sounds at once than this go unheard (their voices still run).
    static constexpr int MAX_CHANNELS = 32;

    // Null, with the reason in `why`, when no output device can be opened.
    static std::unique_ptr<IAudioBackend> Create(std::string& why);
    ~OpenALAudioBackend() override;
    OpenALAudioBackend(const OpenALAudioBackend&) = delete;
    OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

    void Seek(AudioSource& source, double seconds) override;
    void Update(AudioSystem& system, float seconds) override;

    const std::string& DeviceName() const { return _deviceName; }
    // The device has the effects extension, so the filter components act.
    bool HasFilters() const;
    // Device sources sounding now.
    int BusyChannels() const;

protected:
    void OnClipGone(AudioVoice& voice) override;
    void OnOneShotGone(AudioVoice::OneShot& shot) override;

private:
    struct Efx;
    struct Channel {
        uint32_t source = 0;
        uint32_t filter = 0;
        bool busy = false;
        bool held = false;
        bool seek = false;
        // The looping last given to the device, set again whenever the source's flag differs (also
        // while it plays).
        bool loop = false;
        // The cut-offs last given to the device, so its filter is set again only on a change.
        float lowPass = -1.0f;
        float highPass = -1.0f;
    };
    struct Buffer {
        uint32_t id = 0;
        // Held so the key cannot be reused by other samples while the buffer lives.
        std::shared_ptr<const AudioClipData> data;
    };

    OpenALAudioBackend() = default;
    void Release(uint64_t& handle);
    uint32_t BufferFor(const AudioClip& clip);
    void Follow(AudioSource& source, AudioSystem& system);
    void Sound(AudioSource& source, AudioSystem& system, const AudioClip& clip, uint64_t& handle, double time,
               float volumeScale, bool loop, bool held);
    void Place(Channel& channel, const AudioSource& source, bool placed);
    void Filter(Channel& channel, const AudioSource& source);
    void FollowListener(AudioSystem& system);

    void* _device = nullptr;
    void* _context = nullptr;
    std::string _deviceName;
    std::unique_ptr<Efx> _efx;
    bool _sourceDistanceModel = false;
    std::vector<Channel> _channels;
    std::vector<int> _free;
    // Let go of since the last update; silenced at the start of the next.
    std::vector<int> _stopping;
    std::unordered_map<const AudioClipData*, Buffer> _buffers;
};

}  // namespace engine
