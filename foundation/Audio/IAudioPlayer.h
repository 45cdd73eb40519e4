#pragma once

#include "engine/Audio/AudioClip.h"
#include "foundation/Utilities/BodyPoint.h"

// A character's audio player: plays its sounds at its body points, so steps come from the feet and breath
// from the torso. A missing clip plays silence.
class IAudioPlayer {
public:
    virtual ~IAudioPlayer() = default;

    // Once, at the point, now.
    virtual void Play(engine::AudioClip* clip, BodyPoint point, float volume, float pitch) = 0;
    // Once, at the point, after `delay` seconds.
    virtual void PlayDelayed(engine::AudioClip* clip, BodyPoint point, float delay, float volume,
                             float pitch) = 0;
    // A loop faded in at the point that holds for `duration` seconds (infinity: until stopped) and fades out.
    // Returns its id, or -1 when no loop was started.
    virtual int StartLoop(engine::AudioClip* clip, BodyPoint point, float volume, float pitch,
                          float duration) = 0;
    virtual bool IsLoopPlaying(int loopId) const = 0;
    // Fades the loop out; the caller's id becomes -1.
    virtual void StopLoop(int& loopId) = 0;
};

// Plays nothing; stands in until a character has a real audio player.
class NullAudioPlayer final : public IAudioPlayer {
public:
    static NullAudioPlayer& Instance() {
        static NullAudioPlayer instance;
        return instance;
    }

    void Play(engine::AudioClip*, BodyPoint, float, float) override {}
    void PlayDelayed(engine::AudioClip*, BodyPoint, float, float, float) override {}
    int StartLoop(engine::AudioClip*, BodyPoint, float, float, float) override { return -1; }
    bool IsLoopPlaying(int) const override { return false; }
    void StopLoop(int& loopId) override { loopId = -1; }
};
