#pragma once

#include <memory>
#include <vector>

#include "character/Hazards/LightEffect.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/ParticleSystem.h"
#include "foundation/Audio/AudioEffect.h"

class CookingStation;

// The look and sound of a campfire, driven by the cooking station on the same object: flames, light
// and crackle start and stop with the fire, grow with the fuel left, and the logs char from fresh to
// burned through over _woodBurnDuration seconds after each log added.
class CampfireEffects final : public engine::Behaviour {
    CAMPER_FIELDS(CampfireEffects, engine::Behaviour, _wood, _woodMaterial, _woodBurnDuration, _audioEffect,
                  _minFireVolume, _lightEffect, _minLightIntensity, _particleEffects)

public:
    static constexpr const char* BURNED_AMOUNT = "_Burned_Amount";

    // The logs' own material, shared by every renderer under the wood; null before creation.
    engine::Material* WoodMaterial() const { return _woodCopy.get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFixedUpdate() override;

private:
    void OnFireStarted();
    void OnFireStopped();

    // The logs, hidden until the fire is first lit.
    engine::Ref<engine::SceneObject> _wood;
    // The logs' material; the fire chars a copy of its own, so other fires keep theirs.
    engine::Ref<engine::Material> _woodMaterial;
    // Seconds a freshly added log takes to look burned through; 30.
    float _woodBurnDuration = 30.0f;
    engine::Ref<AudioEffect> _audioEffect;
    // The crackle's and the light's share at the lowest fuel: a dying fire is still heard and seen.
    float _minFireVolume = 0.5f;
    engine::Ref<LightEffect> _lightEffect;
    float _minLightIntensity = 0.5f;
    std::vector<engine::Ref<engine::ParticleSystem>> _particleEffects;

    std::unique_ptr<engine::Material> _woodCopy;
    engine::Ref<CookingStation> _station;
    engine::EventToken _startedToken = 0, _stoppedToken = 0, _fuelAddedToken = 0;
    float _lastFuelAddTime = 0.0f;
};
