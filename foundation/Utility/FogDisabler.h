#pragma once

#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"

namespace engine {
class Camera;
}

// Keeps fog off the map view: while the camera named "TopDownCamera" draws, scene fog is off, and
// afterwards it is as it was (so a scene without fog stays without).
class FogDisabler final : public engine::Behaviour {
public:
    static constexpr const char* TOP_DOWN_CAMERA = "TopDownCamera";

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Begin(engine::Camera& camera);
    void End(engine::Camera& camera);

    engine::EventToken _beginToken = 0;
    engine::EventToken _endToken = 0;
    bool _switchedOff = false;
    bool _fogBefore = false;
};
