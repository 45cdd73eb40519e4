/*
 * Turns the cooking station's events and fuel level into flames, light, sound and charred logs.
 * OnCreate prepares the wood and subscribes to the station; start and stop events then switch the
 * effects and this component on and off. While enabled, each fixed update reads the station's
 * strength for light and volume, and the time since the last fuel for the charring.
 */
#include "survival/Cooking/CampfireEffects.h"

#include <algorithm>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Rendering/Renderer.h"
#include "survival/Cooking/CookingStation.h"

CAMPER_REGISTER_TYPE(CampfireEffects)

void CampfireEffects::OnCreate() {
    if (engine::SceneObject* wood = _wood.Get()) {
        if (const engine::Material* material = _woodMaterial.Get()) {
            // The copy must exist before the logs are hidden only in the sense that both happen
            // here; hidden renderers are included in the search below, so none keeps the shared
            // material.
            _woodCopy = material->Instantiate();
            _woodCopy->SetFloat(BURNED_AMOUNT, 0.0f);
            // The renderers hold the copy by handle; it lives as long as this component.
            for (engine::Renderer* renderer : wood->GetComponentsInChildren<engine::Renderer>(true))
                renderer->SetSharedMaterial(_woodCopy.get());
        }
        wood->SetActive(false);
    }
    CookingStation* station = GetSceneObject().GetComponent<CookingStation>();
    _station = station;
    if (station) {
        _startedToken = station->CookingStarted.Add([this] { OnFireStarted(); });
        _stoppedToken = station->CookingStopped.Add([this] { OnFireStopped(); });
        // The amount of fuel does not matter here: each addition restarts the charring from fresh.
        _fuelAddedToken = station->FuelAdded.Add([this](int32_t) { _lastFuelAddTime = engine::Time::FixedTime(); });
    }
    // Nothing to update until the fire starts; OnFireStarted enables the component again.
    SetEnabled(false);
}

void CampfireEffects::OnDestroy() {
    if (CookingStation* station = _station.Get()) {
        station->CookingStarted.Remove(_startedToken);
        station->CookingStopped.Remove(_stoppedToken);
        station->FuelAdded.Remove(_fuelAddedToken);
    }
    _station = nullptr;
}

void CampfireEffects::OnFireStarted() {
    for (const auto& particles : _particleEffects)
        if (engine::ParticleSystem* system = particles.Get()) system->Play(false);
    if (engine::SceneObject* wood = _wood.Get()) wood->SetActive(true);
    if (LightEffect* light = _lightEffect.Get()) light->Play(true);
    if (AudioEffect* audio = _audioEffect.Get()) audio->Play(true);
    SetEnabled(true);
}

void CampfireEffects::OnFireStopped() {
    // The flames stop coming; those in the air burn out. The logs stay, charred as far as they got.
    for (const auto& particles : _particleEffects)
        if (engine::ParticleSystem* system = particles.Get()) system->Stop(false);
    if (LightEffect* light = _lightEffect.Get()) light->Stop(true);
    if (AudioEffect* audio = _audioEffect.Get()) audio->Stop(true);
    SetEnabled(false);
}

void CampfireEffects::OnFixedUpdate() {
    const CookingStation* station = _station.Get();
    if (!station) return;
    const float s = station->CookingStrength();
    const float c = std::clamp(s, 0.0f, 1.0f);
    // Stays at the minimum up to that strength and rises to 1 at full fuel. With a minimum of 0.5,
    // strength 0.4 gives 0.5, 0.75 gives 0.5 + 0.25 * 0.75 = 0.6875, and 1 gives 1. The light
    // below follows the same curve with its own minimum.
    if (AudioEffect* audio = _audioEffect.Get())
        audio->SetVolumeMultiplier(_minFireVolume + (std::max(s, _minFireVolume) - _minFireVolume) * c);
    if (LightEffect* light = _lightEffect.Get())
        light->SetMultiplier(_minLightIntensity + c * (std::max(s, _minLightIntensity) - _minLightIntensity));
    if (engine::Material* wood = _woodCopy.get()) {
        // Fifteen seconds after a log was added, a duration of 30 gives 0.5. A duration that is
        // not positive shows the logs burned through at once and avoids the division.
        const float burned = _woodBurnDuration > 0.0f ? (engine::Time::FixedTime() - _lastFuelAddTime) / _woodBurnDuration : 1.0f;
        wood->SetFloat(BURNED_AMOUNT, std::clamp(burned, 0.0f, 1.0f));
    }
}

CAMPER_DEFINE_FIELDS(CampfireEffects)
