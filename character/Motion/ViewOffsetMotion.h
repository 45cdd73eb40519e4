#pragma once

#include "character/Camera/ILookHandlerCC.h"
#include "character/Motion/MotionBehaviour.h"

// Shifts and turns the view as the character looks steeply down.
class ViewOffsetMotion final : public MotionBehaviour {
    CAMPER_FIELDS(ViewOffsetMotion, MotionBehaviour, _positionSpring, _rotationSpring, _positionOffset,
                  _rotationOffset)

public:
    // Pitch, degrees, from which the offset grows; it is whole 40 degrees further down.
    static constexpr float MIN_PITCH = 30.0f;

    void UpdateMotion(float deltaTime) override;

protected:
    void OnBehaviourStart(ICharacter& character) override;
    SpringSettings GetDefaultPositionSpringSettings() const override { return _positionSpring; }
    SpringSettings GetDefaultRotationSpringSettings() const override { return _rotationSpring; }

private:
    SpringSettings _positionSpring = SpringSettings::Default();
    SpringSettings _rotationSpring = SpringSettings::Default();
    // The offset at 70 degrees down, in the motion's small position units (hundredths of a metre).
    glm::vec3 _positionOffset{1.0f, -2.0f, 0.0f};
    // Degrees at 70 degrees down.
    glm::vec3 _rotationOffset{2.0f, -0.5f, -2.0f};
    engine::Ref<ILookHandlerCC> _lookHandler;
};
