#pragma once

#include "character/Motion/IOffsetMotionData.h"
#include "character/Motion/MotionData.h"

// A held offset of one movement state, with kicks on entering and leaving it.
class OffsetMotionData final : public MotionData, public IOffsetMotionData {
    CAMPER_FIELDS(OffsetMotionData, MotionData, _positionSpring, _rotationSpring, _enterForce, _exitForce,
                  _positionOffset, _rotationOffset)

public:
    SpringSettings PositionSettings() const override { return _positionSpring; }
    SpringSettings RotationSettings() const override { return _rotationSpring; }
    glm::vec3 PositionOffset() const override { return _positionOffset; }
    glm::vec3 RotationOffset() const override { return _rotationOffset; }
    SpringForce3D EnterForce() const override { return _enterForce; }
    SpringForce3D ExitForce() const override { return _exitForce; }

private:
    SpringSettings _positionSpring = SpringSettings::Default();
    SpringSettings _rotationSpring = SpringSettings::Default();
    // Rotation kick when the offset starts; none by default.
    SpringForce3D _enterForce{glm::vec3(0), 0.0f};
    // Rotation kick when it ends.
    SpringForce3D _exitForce{glm::vec3(0), 0.0f};
    glm::vec3 _positionOffset{0};
    // Degrees per axis.
    glm::vec3 _rotationOffset{0};
};
