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

// The systems that play in one runtime, advanced by one frame system made with the first of them.
struct ParticleSimulation {
    Runtime* runtime = nullptr;
    std::vector<ParticleSystem*> playing;
};

std::vector<std::unique_ptr<ParticleSimulation>>& Simulations() {
    static std::vector<std::unique_ptr<ParticleSimulation>> simulations;
    return simulations;
}

ParticleSimulation* FindSimulation(Runtime* runtime) {
    for (auto& simulation : Simulations())
        if (simulation->runtime == runtime) return simulation.get();
    return nullptr;
}

ParticleSimulation& CurrentSimulation() {
    Runtime& runtime = Runtime::Current();
    if (ParticleSimulation* found = FindSimulation(&runtime)) return *found;
    auto made = std::make_unique<ParticleSimulation>();
    made->runtime = &runtime;
    ParticleSimulation* simulation = made.get();
    Simulations().push_back(std::move(made));
    runtime.AddFrameSystem([simulation] {
        const float scaled = Time::DeltaTime();
        const float unscaled = Time::UnscaledDeltaTime();
        // Backwards: a system that stops leaves its slot to the last one, which was already advanced.
        for (size_t i = simulation->playing.size(); i-- > 0;)
            if (i < simulation->playing.size()) simulation->playing[i]->Advance(scaled, unscaled);
    });
    runtime.AddTeardownListener(
        [&runtime] { std::erase_if(Simulations(), [&](const auto& s) { return s->runtime == &runtime; }); });
    return *simulation;
}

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
    if (_slot < 0) return;
    if (ParticleSimulation* simulation = FindSimulation(Runtime::TryCurrent())) {
        auto& playing = simulation->playing;
        if (_slot < static_cast<int>(playing.size()) && playing[_slot] == this) {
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
    if (!(step > 0.0)) return;
    if (_delayLeft > 0.0) {
        _delayLeft -= step;
        if (_delayLeft > 0.0) return;
        step = -_delayLeft;
        _delayLeft = 0.0;
    }
    _time += step;
    const double duration = std::max(0.0f, _duration);
    if (_time < duration) return;
    if (_looping && duration > 0.0)
        _time = std::fmod(_time, duration);
    else
        StopSelf();
}

void ParticleSystem::SetDuration(float seconds) {
    _duration = std::isnan(seconds) ? 0.0f : std::max(0.0f, seconds);
}

void ParticleSystem::SetStartDelay(float seconds) {
    _startDelay = std::isnan(seconds) ? 0.0f : std::max(0.0f, seconds);
}

void ParticleSystem::SetSimulationSpeed(float speed) {
    _simulationSpeed = std::isnan(speed) ? 1.0f : std::max(0.0f, speed);
}

void ParticleSystem::OnEnable() {
    if (_playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    StopSelf();
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::ParticleSystem)
