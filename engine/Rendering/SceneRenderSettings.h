#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Math/Color.h"
#include "engine/Rendering/RenderSettings.h"

namespace engine {

// A scene's ambient light and fog as content, usually on an object named "Lighting": its fields go into
// RenderSettings whenever it is enabled, so the scene opens with its own look. What changes the settings
// later (a day-night cycle) is not undone by it.
class SceneRenderSettings final : public FrameFreeBehaviour {
    CAMPER_FIELDS(SceneRenderSettings, FrameFreeBehaviour, _ambientSkyColor, _ambientEquatorColor,
                  _ambientGroundColor, _ambientIntensity, _fog, _fogColor, _fogMode, _fogStartDistance,
                  _fogEndDistance, _fogDensity)

public:
    // Puts the fields into RenderSettings now.
    void Apply() const;

protected:
    void OnEnable() override { Apply(); }

private:
    // The defaults are RenderSettings' own, so a component lists only what its scene changes.
    Color _ambientSkyColor = RenderSettings::DEFAULT_AMBIENT_SKY;
    Color _ambientEquatorColor = RenderSettings::DEFAULT_AMBIENT_EQUATOR;
    Color _ambientGroundColor = RenderSettings::DEFAULT_AMBIENT_GROUND;
    // 1: the colours as they are.
    float _ambientIntensity = 1.0f;
    bool _fog = false;
    Color _fogColor = RenderSettings::DEFAULT_FOG_COLOR;
    // 1 linear, 2 exponential, 3 exponential squared.
    FogMode _fogMode = FogMode::Linear;
    // Metres from the camera, for linear fog.
    float _fogStartDistance = 0.0f;
    float _fogEndDistance = RenderSettings::DEFAULT_FOG_END;
    // Per metre, for the exponential modes.
    float _fogDensity = RenderSettings::DEFAULT_FOG_DENSITY;
};

}  // namespace engine
