#pragma once

#include "character/Motion/ShakeMotionData.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"

// A shake asset with the strength it plays at.
struct ShakeData {
    // Scales the asset's amplitudes; at or below 0.01 the shake is not worth playing.
    float Multiplier = 1.0f;
    engine::Ref<ShakeMotionData> Shake;

    CAMPER_RECORD(ShakeData, Multiplier, Shake)

    ShakeData() = default;
    ShakeData(ShakeMotionData* shake, float multiplier) : Multiplier(multiplier), Shake(shake) {}

    bool IsPlayable() const { return Shake && Multiplier > 0.01f; }
};
