#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "vehicle/Controller/Veltrum_Component.h"

// The air on the car at speed: downforce pressing it onto its wheels and drag holding it back, both
// growing with the square of the speed.
class Veltrum_AeroDynamics final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_AeroDynamics, Veltrum_Component, COM, downForce, airResistance)

public:
    // Where the body's weight sits; the body tilt turns about it.
    engine::Ref<engine::Transform> COM;
    // N of downforce per (m/s)².
    float downForce = 0.5f;
    // N of drag per (m/s)².
    float airResistance = 0.8f;

protected:
    void OnFixedUpdate() override;
};
