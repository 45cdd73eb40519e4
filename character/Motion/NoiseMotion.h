#pragma once

#include "character/Motion/DataMotionBehaviour.h"
#include "character/Motion/NoiseMotionData.h"

// A slow, smooth drift of the view or the hands, so that even standing still looks alive.
class NoiseMotion final : public DataMotionBehaviour<NoiseMotionData> {
    CAMPER_FIELDS(NoiseMotion, MotionBehaviour, _positionSpring, _rotationSpring)

public:
    static constexpr float POSITION_FORCE_MOD = 0.01f;
    static constexpr float ROTATION_FORCE_MOD = 2.0f;

    void UpdateMotion(float deltaTime) override;

protected:
    SpringSettings GetDefaultPositionSpringSettings() const override { return _positionSpring; }
    SpringSettings GetDefaultRotationSpringSettings() const override { return _rotationSpring; }

private:
    // Soft springs of its own whatever the data: the drift should never snap.
    SpringSettings _positionSpring{10.0f, 100.0f, 1.0f, 1.0f};
    SpringSettings _rotationSpring{10.0f, 100.0f, 1.0f, 1.0f};
};
