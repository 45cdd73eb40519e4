/*
 * Keeps the clock of each playing effect without emitting particles. Starting a system appends it
 * to a list owned by the current runtime, whose frame system advances the entries once a frame;
 * stopping removes it again. Each system remembers its index in that list, so removal needs no
 * search, but the list and the indices must change together. Disabling or destroying a system also
 * stops it, which keeps dangling pointers out of the list.
 */
#include "engine/Rendering/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/Time.h"

namespace engine {

CAMPER_REGISTER_TYPE(ParticleSystem)

namespace {

// The systems that play in one runtime, advanced by one frame system of its own; a service of the
// runtime, so it goes with it.
struct ParticleSimulation {
    // The runtime owns the simulation, so it outlives it.
    Runtime& runtime = Runtime::Current();
    // Not owned. While a system is listed, its _slot is its index here.
    std::vector<ParticleSystem*> playing;
    int frameSystem = 0;

    ParticleSimulation() {
        // Removed by the destructor, so `this` is never called once gone.
        frameSystem = runtime.AddFrameSystem([this] {
            const float scaled = Time::DeltaTime();
            const float unscaled = Time::UnscaledDeltaTime();
            // Backwards: a system that stops leaves its slot to the last one, which was already advanced.
            for (size_t i = playing.size(); i-- > 0;)
                if (i < playing.size()) playing[i]->Advance(scaled, unscaled);
        });
    }
    ~ParticleSimulation() { runtime.RemoveFrameSystem(frameSystem); }
    ParticleSimulation(const ParticleSimulation&) = delete;
    ParticleSimulation& operator=(const ParticleSimulation&) = delete;
};

ParticleSimulation* FindSimulation() { return FindService<ParticleSimulation>(); }

ParticleSimulation& CurrentSimulation() { return Service<ParticleSimulation>(); }

}  // namespace

ParticleSystem::~ParticleSystem() {
    StopSelf();
}

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>()) system->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren) {
    if (!withChildren) {
        StopSelf();
        return;
    }
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) system->StopSelf();
}

void ParticleSystem::Pause(bool withChildren) {
    if (!withChildren) {
        PauseSelf();
        return;
    }
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>()) system->PauseSelf();
}

void ParticleSystem::PlaySelf() {
    if (!IsActiveAndEnabled()) return;
    // Already listed, so only the pause is lifted; the time and any remaining delay carry on, and
    // no second entry is added.
    if (_playing) {
        _paused = false;
        return;
    }
    _playing = true;
    _paused = false;
    _time = 0.0;
    _delayLeft = std::max(0.0f, _startDelay);
    _startFrame = Time::FrameCount();
    ParticleSimulation& simulation = CurrentSimulation();
    _slot = static_cast<int>(simulation.playing.size());
    simulation.playing.push_back(this);
}

void ParticleSystem::StopSelf() {
    _playing = false;
    _paused = false;
    _time = 0.0;
    _delayLeft = 0.0;
    // A slot of -1 means not listed, which makes repeated stops harmless, such as OnDisable
    // followed by the destructor.
    if (_slot < 0) return;
    if (ParticleSimulation* simulation = FindSimulation()) {
        auto& playing = simulation->playing;
        if (_slot < static_cast<int>(playing.size()) && playing[_slot] == this) {
            // Fills the gap with the last entry instead of shifting: stopping A in [A, B, C]
            // leaves [C, B], with C's slot now 0. When this system is itself the last, it is
            // written onto itself and then popped.
            playing[_slot] = playing.back();
            playing[_slot]->_slot = _slot;
            playing.pop_back();
        }
    }
    _slot = -1;
}

void ParticleSystem::PauseSelf() {
    if (_playing) _paused = true;
}

void ParticleSystem::Advance(float scaledSeconds, float unscaledSeconds) {
    if (!_playing || _paused || _startFrame == Time::FrameCount()) return;
    double step = (_useUnscaledTime ? unscaledSeconds : scaledSeconds) * std::max(0.0f, _simulationSpeed);
    // Written as a negated test so that a NaN step is turned away along with zero, as when time
    // stands still.
    if (!(step > 0.0)) return;
    if (_delayLeft > 0.0) {
        _delayLeft -= step;
        if (_delayLeft > 0.0) return;
        // The part of the step beyond the delay counts towards the cycle: with 0.5 s left and a
        // step of 0.7 s, the effect starts 0.2 s in.
        step = -_delayLeft;
        _delayLeft = 0.0;
    }
    _time += step;
    const double duration = std::max(0.0f, _duration);
    if (_time < duration) return;
    // The overshoot is kept, even across several cycles: a time of 12 with a duration of 5 becomes
    // 2. A loop of zero length stops instead, since fmod by zero would give NaN.
    if (_looping && duration > 0.0)
        _time = std::fmod(_time, duration);
    else
        StopSelf();
}

void ParticleSystem::SetDuration(float seconds) {
    // Infinity passes through, and such an effect runs until it is stopped.
    _duration = std::isnan(seconds) ? 0.0f : std::max(0.0f, seconds);
}

void ParticleSystem::SetStartDelay(float seconds) {
    _startDelay = std::isnan(seconds) ? 0.0f : std::max(0.0f, seconds);
}

void ParticleSystem::SetSimulationSpeed(float speed) {
    // NaN falls back to normal speed, while a negative speed becomes 0, which holds the effect in
    // place though it still counts as playing.
    _simulationSpeed = std::isnan(speed) ? 1.0f : std::max(0.0f, speed);
}

void ParticleSystem::OnEnable() {
    if (_playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    StopSelf();
}

void ParticleSystem::SetRateOverTime(float perSecond) {
    // Unlike the duration, an infinite rate is also taken as 0.
    _rateOverTime = std::isfinite(perSecond) && perSecond > 0.0f ? perSecond : 0.0f;
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::ParticleSystem)
