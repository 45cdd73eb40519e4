#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "foundation/Audio/AudioMixerParameters.h"
#include "foundation/Managers/Manager.h"

// The one place that plays sounds no character owns: at a point in the world, following an object, flat,
// interface clicks, and faded loops. Four fixed pools of sources are made at start-up and handed out in
// turn, each to the next request whatever it is doing, so a burst longer than a pool cuts its oldest
// sounds off. The five volumes of the audio options drive the mixer's exposed parameters.
//
// Loop ids carry the generation of their source's hand-out: once the source has been handed out for
// another loop, an old id reads as not playing and stopping it changes nothing.
class AudioManager final : public Manager<AudioManager> {
    CAMPER_FIELDS(AudioManager, Manager<AudioManager>, _mixer, _defaultSnapshot, _masterGroup, _effectsGroup,
                  _ambienceGroup, _musicGroup, _uIGroup, _3dAudioSourceCount, _2dAudioSourceCount,
                  _loopAudioSourceCount, _uIAudioSourceCount, _minEaseDuration, _maxEaseDuration)

public:
    static constexpr std::string_view MASTER_VOLUME_KEY = "MasterVolume";
    static constexpr std::string_view EFFECTS_VOLUME_KEY = "EffectsVolume";
    static constexpr std::string_view AMBIENCE_VOLUME_KEY = "AmbienceVolume";
    static constexpr std::string_view MUSIC_VOLUME_KEY = "MusicVolume";
    static constexpr std::string_view UI_VOLUME_KEY = "UIVolume";
    static constexpr int NULL_LOOP_ID = -1;
    static constexpr float INFINITE_DURATION = std::numeric_limits<float>::infinity();

    // The scene side of the manager, on "AudioRuntimeComponent" under the managers root: it owns the
    // sources, hosts the loop routines, and each frame hands back to itself the sources lent to an
    // object for a delayed sound once that sound is over.
    class RuntimeComponent final : public engine::Behaviour {
    protected:
        void OnUpdate() override;

    private:
        friend class AudioManager;
        engine::Ref<AudioManager> _manager;
    };

    ~AudioManager() override;

    // Spatial pool: moved to the position and stopped first.
    void PlayClipAtPoint(engine::AudioClip* clip, const glm::vec3& position, float volume = 1.0f,
                         float pitch = 1.0f);
    // Spatial pool: moved to the position; starts after `delay` seconds.
    void PlayClipAtPositionDelayed(engine::AudioClip* clip, const glm::vec3& position, float delay,
                                   float volume = 1.0f, float pitch = 1.0f);
    // Spatial pool: placed on the object and following it until the sound is over, then handed back. An
    // object destroyed meanwhile leaves the sound playing on where it was.
    void PlayClipAtTransformDelayed(engine::AudioClip* clip, engine::Transform& transform, float delay,
                                    float volume = 1.0f, float pitch = 1.0f);
    // Flat pool.
    void PlayClip2D(engine::AudioClip* clip, float volume = 1.0f, float pitch = 1.0f);
    void PlayClip2DDelayed(engine::AudioClip* clip, float delay, float volume = 1.0f, float pitch = 1.0f);
    // Interface pool: once, on top of whatever the source plays; only the pitch is set on the source.
    void PlayUIClip(engine::AudioClip* clip, float volume = 1.0f, float pitch = 1.0f);
    // Interface pool: stopped first, then started after `delay` seconds.
    void PlayUIClipDelayed(engine::AudioClip* clip, float delay, float volume = 1.0f, float pitch = 1.0f);

    // A faded loop at a world position; `loopId` gets its id, or NULL_LOOP_ID when the next loop source
    // is still sounding (a warning; the turn has moved on all the same).
    void StartLoop(int& loopId, engine::AudioClip* clip, const glm::vec3& position, bool spatialize = true,
                   float volume = 1.0f, float pitch = 1.0f, float duration = INFINITE_DURATION);
    // The same on a source placed on the object. The loop ends at once when the object goes inactive or
    // is destroyed, and the source comes back to the manager.
    int StartLoopAtTransform(engine::AudioClip* clip, engine::Transform& transform, bool spatialize = true,
                             float volume = 1.0f, float pitch = 1.0f, float duration = INFINITE_DURATION);
    // True through fade-in and hold; false once fading out, for a stale id and for a negative one.
    bool IsLoopPlaying(int loopId) const;
    // Fades the loop out and sets the caller's id to NULL_LOOP_ID. A negative id, or one never handed out,
    // is logged as invalid and left alone; a stale one changes nothing but the caller's id.
    void StopLoop(int& loopId);

    // The loop routine for any source (character audio players run it on their own loop sources): starts
    // the source, fades it in to `volume`, holds while the source's keep-playing mark is set and the
    // duration lasts, fades out and stops; with `reparent` the source then comes back under the runtime
    // object. It ends early, leaving the source alone, when someone else plays or stops the source.
    engine::Routine C_PlayLoop(engine::AudioSource& source, float volume, float duration, bool reparent);

    // 20 times the natural logarithm of the volume clamped to 0.001 to 1.
    static float GetDBForVolume(float volume);

    engine::AudioMixer* AudioMixer() const { return _mixer.Get(); }
    engine::AudioMixerSnapshot* DefaultSnapshot() const { return _defaultSnapshot.Get(); }
    engine::AudioMixerGroup* MasterGroup() const { return _masterGroup.Get(); }
    engine::AudioMixerGroup* EffectsGroup() const { return _effectsGroup.Get(); }
    engine::AudioMixerGroup* AmbienceGroup() const { return _ambienceGroup.Get(); }
    engine::AudioMixerGroup* MusicGroup() const { return _musicGroup.Get(); }
    engine::AudioMixerGroup* UIGroup() const { return _uIGroup.Get(); }
    // The mixer as the option volumes reach it.
    const AudioMixerParameters& MixerParameters() const { return _mixerParameters; }

    RuntimeComponent* GetRuntimeComponent() const { return _runtimeComponent.Get(); }
    const std::vector<engine::Ref<engine::AudioSource>>& AudioSources3D() const { return _3dAudioSources; }
    const std::vector<engine::Ref<engine::AudioSource>>& AudioSources2D() const { return _2dAudioSources; }
    const std::vector<engine::Ref<engine::AudioSource>>& LoopAudioSources() const {
        return _loopAudioSources;
    }
    const std::vector<engine::Ref<engine::AudioSource>>& UIAudioSources() const { return _uiAudioSources; }

protected:
    // Makes the runtime object and the pools (once; again only after the managers root was destroyed) and
    // binds the option volumes, making the audio option set itself when its own start-up has not run yet.
    void OnInitialized() override;

private:
    void CreatePools();
    void BindVolumes();
    void UnbindVolumes();
    engine::AudioSource* MakeSource(engine::SceneObject& object, bool spatial, bool loop,
                                    engine::AudioMixerGroup* group) const;
    engine::SceneObject& RuntimeObject() const;
    // The next index of a pool, stored back as its last; -1 for an empty pool.
    static int NextIndex(int& lastIndex, size_t size);
    // The next source of the spatial pool, a fresh one in place of a destroyed one. A source still lent
    // to an object is taken back first, unless it is about to be lent again (`lendTo`).
    engine::AudioSource* NextSpatialSource(engine::Transform* lendTo = nullptr, int* indexOut = nullptr);
    engine::AudioSource* NextLoopSource(int& indexOut);
    engine::AudioSource* NextFlatSource(std::vector<engine::Ref<engine::AudioSource>>& pool, int& lastIndex);
    void ReturnToRuntimeObject(engine::AudioSource& source) const;
    void ReleaseEndedAttachments();
    // Watches, at the end of every frame while a source is lent, for objects about to be destroyed.
    void WatchLentSources();
    // Takes back every source lent to an object that is about to be destroyed: a one-shot plays on
    // where the object was, a loop stops. True while a source is still lent.
    bool RescueFromDestroyedObjects();
    static engine::Routine WatchRoutine(engine::Ref<AudioManager> manager);
    int StartLoopOn(engine::AudioClip* clip, engine::Transform* transform, const glm::vec3& position,
                    bool spatialize, float volume, float pitch, float duration);
    bool DecodeLoopId(int loopId, int& index, int& generation) const;
    static engine::Routine PlayLoopRoutine(engine::Ref<AudioManager> manager,
                                           engine::Ref<engine::AudioSource> source, float volume,
                                           float duration, bool reparent, float minEase, float maxEase);

    // The mixer whose exposed parameters carry the five volumes, by resource path.
    engine::Ref<engine::AudioMixer> _mixer;
    // The snapshot other parts return to after a fade (on respawn, after loading).
    engine::Ref<engine::AudioMixerSnapshot> _defaultSnapshot;
    // The mixer's groups: every pool but the interface one plays into effects, the interface pool into UI.
    engine::Ref<engine::AudioMixerGroup> _masterGroup;
    engine::Ref<engine::AudioMixerGroup> _effectsGroup;
    engine::Ref<engine::AudioMixerGroup> _ambienceGroup;
    engine::Ref<engine::AudioMixerGroup> _musicGroup;
    engine::Ref<engine::AudioMixerGroup> _uIGroup;
    // Spatial one-shot sources; 9 covers a busy moment (steps, a door, a tool) before the oldest is cut.
    int _3dAudioSourceCount = 9;
    // Flat one-shot sources; 4, as flat sounds (stings, pick-ups) rarely overlap.
    int _2dAudioSourceCount = 4;
    // Loop sources; 4 loops at once (fire, engine, rain, a tool) is what a scene holds.
    int _loopAudioSourceCount = 4;
    // Interface sources; 6, since clicks come in quick runs through a menu.
    int _uIAudioSourceCount = 6;
    // Seconds; the shortest fade of a loop, 0.25, so a short loop does not pop in.
    float _minEaseDuration = 0.25f;
    // Seconds; the longest fade, 0.5, so stopping a long loop still answers promptly.
    float _maxEaseDuration = 0.5f;

    int _2dAudioSourceIndex = -1;
    int _3dAudioSourceIndex = -1;
    int _loopAudioSourceIndex = -1;
    int _uiAudioSourceIndex = -1;
    std::vector<engine::Ref<engine::AudioSource>> _2dAudioSources;
    std::vector<engine::Ref<engine::AudioSource>> _3dAudioSources;
    std::vector<engine::Ref<engine::AudioSource>> _loopAudioSources;
    std::vector<engine::Ref<engine::AudioSource>> _uiAudioSources;
    // Per spatial source: lent to an object for a delayed sound and not yet taken back.
    std::vector<uint8_t> _3dAttached;
    // Per loop source: the generation of its latest loop, -1 before the first.
    std::vector<int> _loopGenerations;
    engine::Ref<RuntimeComponent> _runtimeComponent;
    // Runs on the runtime component while a source is lent to an object.
    engine::RoutineHandle _lentWatch;

    AudioMixerParameters _mixerParameters;
    // The volumes follow the audio options through MixerVolumes while this is set.
    bool _volumesBound = false;
};
