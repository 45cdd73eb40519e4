#pragma once

#include "engine/Content/FieldMacros.h"
#include "vehicle/Utilities/Veltrum_GenericComponent.h"

// A point on a driven path, with the speed to hold there.
class Veltrum_Waypoint final : public Veltrum_GenericComponent {
    CAMPER_FIELDS(Veltrum_Waypoint, Veltrum_GenericComponent, targetSpeed)

public:
    float TargetSpeed() const { return targetSpeed; }

private:
    // Kilometres an hour.
    float targetSpeed = 100.0f;
};
