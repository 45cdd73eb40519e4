#pragma once

#include "engine/Content/FieldMacros.h"

// A decaying oscillation: how long, how fast and how far along each axis.
struct ShakeSettings3D {
    // Seconds until the shake has decayed to nothing.
    float Duration = 0.2f;
    // Radians of oscillation per second of remaining time.
    float Speed = 20.0f;
    float XAmplitude = 0.0f;
    float YAmplitude = 0.0f;
    float ZAmplitude = 0.0f;

    CAMPER_RECORD(ShakeSettings3D, Duration, Speed, XAmplitude, YAmplitude, ZAmplitude)

    static constexpr ShakeSettings3D Default() { return ShakeSettings3D{}; }
};
