#pragma once

#include <cstdint>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"

namespace engine {

// A particle effect as data: how long it runs, whether it loops, and whether it plays. A drawing back end
// emits and draws the particles; the null back end only keeps the state, counting the effect's time
// and stopping one that does not loop after its duration, which is all pooled effects need.
class ParticleSystem final : public Behaviour {
    CAMPER_FIELDS(ParticleSystem, Behaviour, _duration, _looping, _playOnAwake, _startDelay, _simulationSpeed,
                  _useUnscaledTime, _emissionEnabled, _rateOverTime)

public:
    ~ParticleSystem() override;

    // Starts it (and, with children, the systems below it); one already playing goes on, a paused one
    // resumes. Nothing starts on an inactive object.
    void Play(bool withChildren = true);
    // Stops emitting; the null back end has no particles left over, so it is no longer alive either.
    void Stop(bool withChildren = true);
    // Holds it where it is; Play goes on from there.
    void Pause(bool withChildren = true);

    // True from Play (its start delay included) until it stops; false while paused.
    bool IsPlaying() const { return _playing && !_paused; }
    bool IsPaused() const { return _playing && _paused; }
    bool IsStopped() const { return !_playing; }
    // Playing or paused with particles that may still show.
    bool IsAlive() const { return _playing; }
    // Seconds into the current cycle, after the start delay.
    float Time() const { return static_cast<float>(_time); }

    float Duration() const { return _duration; }
    // Negative durations are taken as 0.
    void SetDuration(float seconds);
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    float StartDelay() const { return _startDelay; }
    void SetStartDelay(float seconds);
    float SimulationSpeed() const { return _simulationSpeed; }
    void SetSimulationSpeed(float speed);
    bool UseUnscaledTime() const { return _useUnscaledTime; }
    void SetUseUnscaledTime(bool unscaled) { _useUnscaledTime = unscaled; }
    // The emission module: whether new particles are born, and how many a second.
    bool EmissionEnabled() const { return _emissionEnabled; }
    void SetEmissionEnabled(bool enabled) { _emissionEnabled = enabled; }
    float RateOverTime() const { return _rateOverTime; }
    // Negative or not finite is taken as 0.
    void SetRateOverTime(float perSecond);

    // Moves a playing system on; the simulation calls it once a frame.
    void Advance(float scaledSeconds, float unscaledSeconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaySelf();
    void StopSelf();
    void PauseSelf();

    // Seconds of one cycle; 5, long enough for most bursts and short for a loop to repeat.
    float _duration = 5.0f;
    // Starts a new cycle at the end; on, since ambient effects (fire, smoke) are the common case.
    bool _looping = true;
    // Plays when the object becomes active; on, so a placed effect runs without code.
    bool _playOnAwake = true;
    // Seconds from Play to the first particle; 0, at once.
    float _startDelay = 0.0f;
    // How fast its time runs; 1, as the game's.
    float _simulationSpeed = 1.0f;
    // Follows real time rather than game time; off, so a paused game freezes its effects.
    bool _useUnscaledTime = false;
    // Births new particles; on, so a placed effect shows.
    bool _emissionEnabled = true;
    // Particles born a second; 10, a light stream.
    float _rateOverTime = 10.0f;

    bool _playing = false;
    bool _paused = false;
    double _time = 0.0;
    double _delayLeft = 0.0;
    int _slot = -1;
    // Systems started in a frame begin to advance in the next one.
    uint64_t _startFrame = 0;
};

}  // namespace engine
