#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "foundation/Audio/AudioDataSO.h"

// Plays one sound of its own the first time the object hits something after being enabled (a dropped
// item landing), whatever the surface.
class CustomSurfaceImpactHandler final : public engine::Behaviour {
    CAMPER_FIELDS(CustomSurfaceImpactHandler, engine::Behaviour, _volumeMultiplier, _impactAudio)

public:
    bool HasCollided() const { return _hasCollided; }
    void SetImpactAudio(AudioDataSO* audio) { _impactAudio = audio; }

protected:
    void OnEnable() override { _hasCollided = false; }
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    // Scales the asset's volume; 1 as the asset gives it.
    float _volumeMultiplier = 1.0f;
    // The sound, by resource path; none plays nothing.
    engine::Ref<AudioDataSO> _impactAudio;

    bool _hasCollided = false;
};
