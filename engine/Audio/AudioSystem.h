#pragma once

#include <memory>
#include <vector>

#include "engine/Audio/IAudioBackend.h"
#include "engine/Core/Ref.h"

namespace engine {

class AudioListener;
class AudioMixer;
class AudioSource;
class NullAudioBackend;
class Runtime;

// The audio of one runtime: the installed back end (the null back end until an output one is set), the
// listener with its pause and volume, and the mixers in the middle of a snapshot transition. Made on
// first use as a service of its runtime, it adds one frame system to it and goes with it.
class AudioSystem {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current runtime's, made now if it has none yet.
    static AudioSystem& Current();
    // Null when no runtime exists or its audio has not been used yet.
    static AudioSystem* TryCurrent();

    IAudioBackend& Backend() const { return *_backend; }
    // Stops every sound of the old back end first. Null puts a fresh null back end in.
    void SetBackend(std::unique_ptr<IAudioBackend> backend);
    // The installed back end when it is the null one, else null.
    NullAudioBackend* Null() const;

    // While paused only sources that ignore the listener's pause move on.
    bool Paused() const { return _paused; }
    void SetPaused(bool paused) { _paused = paused; }
    // 0 to 1 over everything but the sources that ignore it.
    float Volume() const { return _volume; }
    // Clamped to 0 to 1.
    void SetVolume(float volume);

    // The listener that hears: the first one enabled that still is; null for none.
    AudioListener* Listener() const;
    // Warns when another listener is already enabled: only the first one hears.
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

    // Advances the mixer's transition once a frame until it is over.
    void TrackTransition(AudioMixer& mixer);

    // How loud the source sounds now, 0 to 1: its volume times `volumeScale`, the gains of its group and
    // the groups above it, the listener's volume, and for a spatial source the roll-off over its distance
    // to the listener, blended by its spatial blend.
    float AudibleVolume(const AudioSource& source, float volumeScale = 1.0f) const;
    // The same without the distance part, for a back end whose device rolls off by distance itself. Not
    // clamped above 1: AudibleVolume clamps after the distance part, and so must the device.
    float MixedVolume(const AudioSource& source, float volumeScale = 1.0f) const;

private:
    void Frame();

    // The runtime owns the system, as one of its services, so it outlives it.
    Runtime* _runtime;
    int _frameSystem = 0;
    std::unique_ptr<IAudioBackend> _backend;
    bool _paused = false;
    float _volume = 1.0f;
    std::vector<Ref<AudioListener>> _listeners;
    std::vector<Ref<AudioMixer>> _transitions;
};

}  // namespace engine
