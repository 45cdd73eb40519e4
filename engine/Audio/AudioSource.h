#pragma once

#include <cstdint>
#include <vector>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixerGroup.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"

namespace engine {

class IAudioBackend;

// How a spatial source grows quieter with distance from the listener.
enum class AudioRolloffMode : int32_t { Logarithmic = 0, Linear = 1 };

// What a back end keeps for one source while it sounds. It lives on the source, so nothing has to be
// looked up between a source and its sound; only the back end writes it.
struct AudioVoice {
    struct OneShot {
        Ref<AudioClip> clip;
        float volumeScale = 1.0f;
        double time = 0.0;
        uint64_t startFrame = 0;
        // Free for an output back end's own handle.
        uint64_t handle = 0;
    };

    // The clip was started and has neither ended nor been stopped; true through a delay too.
    bool playing = false;
    bool paused = false;
    // Seconds still to wait before the clip starts.
    double delay = 0.0;
    // Position in the clip, in seconds.
    double time = 0.0;
    // Sounds started in this frame begin to advance in the next one.
    uint64_t startFrame = 0;
    std::vector<OneShot> oneShots;
    // The back end that holds this voice and the slot it gave it; none and -1 while silent.
    IAudioBackend* backend = nullptr;
    int slot = -1;
    // Free for an output back end's own handle.
    uint64_t handle = 0;
};

// Plays clips from its object's position into a mixer group. Disabling it (or its object) stops it, and
// a disabled source does not start.
class AudioSource final : public Behaviour {
    CAMPER_FIELDS(AudioSource, Behaviour, _clip, _outputAudioMixerGroup, _volume, _pitch, _loop, _playOnAwake,
                  _spatialize, _spatialBlend, _minDistance, _maxDistance, _rolloffMode, _dopplerLevel,
                  _ignoreListenerPause, _ignoreListenerVolume)

public:
    ~AudioSource() override;

    AudioClip* Clip() const { return _clip.Get(); }
    // Another clip stops what plays.
    void SetClip(AudioClip* clip);
    AudioMixerGroup* OutputAudioMixerGroup() const { return _outputAudioMixerGroup.Get(); }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { _outputAudioMixerGroup = group; }
    float Volume() const { return _volume; }
    // Clamped to 0 to 1.
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    // Clamped to -3 to 3; playback runs at the pitch's size, so 2 ends a clip in half its length.
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    bool Spatialize() const { return _spatialize; }
    void SetSpatialize(bool spatialize) { _spatialize = spatialize; }
    float SpatialBlend() const { return _spatialBlend; }
    // Clamped to 0 (flat) to 1 (fully placed in the world).
    void SetSpatialBlend(float blend);
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float metres);
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float metres);
    AudioRolloffMode RolloffMode() const { return _rolloffMode; }
    void SetRolloffMode(AudioRolloffMode mode) { _rolloffMode = mode; }
    float DopplerLevel() const { return _dopplerLevel; }
    void SetDopplerLevel(float level);
    bool IgnoreListenerPause() const { return _ignoreListenerPause; }
    void SetIgnoreListenerPause(bool ignore) { _ignoreListenerPause = ignore; }
    bool IgnoreListenerVolume() const { return _ignoreListenerVolume; }
    void SetIgnoreListenerVolume(bool ignore) { _ignoreListenerVolume = ignore; }

    // Starts the clip from its beginning, stopping what it played. Without a clip nothing sounds; on a
    // disabled source a warning is logged and nothing starts.
    void Play();
    // As Play, after `seconds` of real time.
    void PlayDelayed(float seconds);
    // Plays `clip` once on top of whatever the source plays, at the source's volume times `volumeScale`;
    // the source's own clip is left alone. A missing clip is silence.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // The clip (or a delay before it) or a one-shot is under way and the source is not paused.
    bool IsPlaying() const;
    // Seconds into the clip.
    float Time() const { return static_cast<float>(_voice.time); }
    // Clamped to the clip's length.
    void SetTime(float seconds);

    // A mark for whoever drives a loop on this source: set while the loop should go on. The engine
    // never reads it.
    bool KeepPlaying() const { return _keepPlaying; }
    void SetKeepPlaying(bool keep) { _keepPlaying = keep; }
    // Grows with every Play, PlayDelayed and Stop, so whoever started the source can tell whether someone
    // has since taken it over. A clip that ends by itself, or a stop by disabling, leaves it alone.
    uint64_t PlaybackRun() const { return _playbackRun; }

    const AudioVoice& Voice() const { return _voice; }
    // For back ends only.
    AudioVoice& MutableVoice() { return _voice; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Release();

    // The clip Play starts, by resource path; none, for sources that only play one-shots or get theirs in
    // code.
    Ref<AudioClip> _clip;
    // The mixer group the sound goes through; none plays straight to the listener.
    Ref<AudioMixerGroup> _outputAudioMixerGroup;
    // 0 to 1; 1, the clip as recorded.
    float _volume = 1.0f;
    // Playback speed, -3 to 3; 1, as recorded.
    float _pitch = 1.0f;
    // Starts again at the end; off, since most sounds play once.
    bool _loop = false;
    // Plays the clip when the source is enabled; off, since sources here are mostly driven by code.
    bool _playOnAwake = false;
    // Hands the sound to the back end's spatialiser (head-related filtering); off, plain panning suffices.
    bool _spatialize = false;
    // 0 flat, 1 placed in the world; flat by default, as a sound placed in the world is a choice.
    float _spatialBlend = 0.0f;
    // Metres within which a spatial sound is at full volume; 1, about arm's length.
    float _minDistance = 1.0f;
    // Metres beyond which it grows no quieter; 500, well past anything heard in the game.
    float _maxDistance = 500.0f;
    // Logarithmic, as sound falls off in open air.
    AudioRolloffMode _rolloffMode = AudioRolloffMode::Logarithmic;
    // How strongly movement bends the pitch, 0 to 5; 1, as physics has it.
    float _dopplerLevel = 1.0f;
    // Plays on through the listener's pause; off, so pausing the game silences the world.
    bool _ignoreListenerPause = false;
    // Keeps its level when the listener's volume changes; off, so the master volume reaches it.
    bool _ignoreListenerVolume = false;

    AudioVoice _voice;
    bool _keepPlaying = false;
    uint64_t _playbackRun = 0;
};

}  // namespace engine
