#pragma once

namespace engine {

class AudioClip;
class AudioSource;
class AudioSystem;

// What makes sources sound. Each source keeps its voice (AudioSource::Voice) and the back end keeps it
// up to date: whether it plays, where in the clip it is, which one-shots still sound. The null back end
// does this by counting time; an output back end follows its device.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    // Starts the source's clip from the beginning after `delay` seconds (0: now), replacing what the
    // clip played; the source is enabled and has a clip.
    virtual void Play(AudioSource& source, double delay) = 0;
    // Adds one play of `clip` on top of what the source plays.
    virtual void PlayOneShot(AudioSource& source, AudioClip& clip, float volumeScale) = 0;
    // Silences the clip and every one-shot and lets go of the voice.
    virtual void Stop(AudioSource& source) = 0;
    virtual void Pause(AudioSource& source) = 0;
    virtual void UnPause(AudioSource& source) = 0;
    // Moves the clip's position; the time is already clamped to the clip.
    virtual void Seek(AudioSource& source, double seconds) = 0;
    // Once a frame, after the routines, with the frame's real time: playback moves on.
    virtual void Update(AudioSystem& system, float seconds) = 0;
    // Lets go of every voice, before the back end is replaced.
    virtual void StopAll() = 0;
};

}  // namespace engine
