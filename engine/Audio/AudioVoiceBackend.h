#pragma once

#include <cstdint>
#include <vector>

#include "engine/Audio/AudioSource.h"
#include "engine/Audio/IAudioBackend.h"

namespace engine {

// The bookkeeping every back end shares: it keeps each source's voice up to date by counting time
// (pitch sets the speed, the listener's pause holds it), ends clips that do not loop when their length
// is reached, and drops one-shots that are over. The null back end adds a record of what played; the
// output back end follows the voices with its device, so the game's timing is the same either way.
class AudioVoiceBackend : public IAudioBackend {
public:
    void Play(AudioSource& source, double delay) override;
    void PlayOneShot(AudioSource& source, AudioClip& clip, float volumeScale) override;
    void Stop(AudioSource& source) override;
    void Pause(AudioSource& source) override;
    void UnPause(AudioSource& source) override;
    void Seek(AudioSource& source, double seconds) override;
    void Update(AudioSystem& system, float seconds) override;
    void StopAll() override;

    // Every sound that began, one-shots included, since the back end was made.
    uint64_t PlayCount() const { return _playCount; }
    uint64_t OneShotCount() const { return _oneShotCount; }
    // Stopped while it sounded (or waited out a delay).
    uint64_t StopCount() const { return _stopCount; }
    // Clips and one-shots that reached their end.
    uint64_t EndCount() const { return _endCount; }
    // Sources with a voice: playing, waiting out a delay or paused.
    size_t ActiveVoiceCount() const { return _active.size(); }

protected:
    // A sound begins to sound: the clip (once its delay is over) or a one-shot.
    virtual void OnBegin(AudioSource& /*source*/, const AudioClip& /*clip*/, float /*volumeScale*/,
                         bool /*oneShot*/) {}
    // The voice's clip stops sounding (it ended, was stopped or starts again); whatever plays it can go.
    virtual void OnClipGone(AudioVoice& /*voice*/) {}
    virtual void OnOneShotGone(AudioVoice::OneShot& /*shot*/) {}

    const std::vector<AudioSource*>& ActiveSources() const { return _active; }

    // The cut-off of the enabled low-pass (high-pass) filter on the source's object; 0 for none.
    static float LowPassCutoff(const AudioSource& source);
    static float HighPassCutoff(const AudioSource& source);

private:
    void Track(AudioSource& source);
    void Untrack(AudioSource& source);
    void Reset(AudioVoice& voice);
    void Begin(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot);
    // False when the source's voice has nothing left and was let go.
    bool Advance(AudioSource& source, double seconds, uint64_t frame);

    std::vector<AudioSource*> _active;
    uint64_t _playCount = 0;
    uint64_t _oneShotCount = 0;
    uint64_t _stopCount = 0;
    uint64_t _endCount = 0;
};

}  // namespace engine
