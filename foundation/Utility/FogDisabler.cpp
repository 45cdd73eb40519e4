/*
 * Brackets the drawing of one camera with two pipeline events: the first handler saves the scene's
 * fog setting and turns fog off, the second puts the saved value back. `_switchedOff` ties them
 * together, so a restore only follows a save.
 */
#include "foundation/Utility/FogDisabler.h"

#include "engine/Content/TypeRegistry.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/RenderPipeline.h"
#include "engine/Rendering/RenderSettings.h"

CAMPER_REGISTER_TYPE(FogDisabler)

void FogDisabler::OnEnable() {
    _beginToken = engine::RenderPipeline::BeginCameraRendering().Add([this](engine::Camera& c) { Begin(c); });
    _endToken = engine::RenderPipeline::EndCameraRendering().Add([this](engine::Camera& c) { End(c); });
}

void FogDisabler::OnDisable() {
    // The handlers capture `this`, so they must not stay registered beyond the component's active
    // time.
    engine::RenderPipeline::BeginCameraRendering().Remove(_beginToken);
    engine::RenderPipeline::EndCameraRendering().Remove(_endToken);
    // Disabled between the two events: the fog still goes back.
    if (_switchedOff) engine::RenderSettings::SetFog(_fogBefore);
    _switchedOff = false;
}

void FogDisabler::Begin(engine::Camera& camera) {
    // A second begin before the end would save the fog as already off, and the true setting would
    // be lost.
    if (camera.Name() != TOP_DOWN_CAMERA || _switchedOff) return;
    _fogBefore = engine::RenderSettings::Fog();
    _switchedOff = true;
    engine::RenderSettings::SetFog(false);
}

void FogDisabler::End(engine::Camera& camera) {
    if (camera.Name() != TOP_DOWN_CAMERA || !_switchedOff) return;
    _switchedOff = false;
    engine::RenderSettings::SetFog(_fogBefore);
}
