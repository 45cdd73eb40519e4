/*
 * Copies the component's fields into RenderSettings in one go, replacing every ambient and fog
 * value and leaving the sun alone. With several such components the one applied last wins, and
 * disabling one restores nothing.
 */
#include "engine/Rendering/SceneRenderSettings.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_REGISTER_TYPE(SceneRenderSettings)

void SceneRenderSettings::Apply() const {
    RenderSettings::SetAmbientSkyColor(_ambientSkyColor);
    RenderSettings::SetAmbientEquatorColor(_ambientEquatorColor);
    RenderSettings::SetAmbientGroundColor(_ambientGroundColor);
    RenderSettings::SetAmbientIntensity(_ambientIntensity);
    RenderSettings::SetFog(_fog);
    RenderSettings::SetFogColor(_fogColor);
    RenderSettings::SetFogMode(_fogMode);
    RenderSettings::SetFogStartDistance(_fogStartDistance);
    RenderSettings::SetFogEndDistance(_fogEndDistance);
    RenderSettings::SetFogDensity(_fogDensity);
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::SceneRenderSettings)
