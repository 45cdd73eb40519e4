/*
 * Turns stick input into a ground velocity. The target is the move direction times a speed picked
 * from the raw stick, and the current velocity is blended towards it each frame.
 */
#include "character/Movement/CharacterGroundedState.h"

#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Math/Mathf.h"
#include "foundation/Options/InputOptions.h"

engine::Vector3 CharacterGroundedState::GetTargetVelocity(const engine::Vector3& moveDirection,
                                                          const engine::Vector3& /*currentVelocity*/) const {
    if (moveDirection == engine::Vector3(0.0f)) return engine::Vector3(0.0f);
    const engine::Vector2 raw = Input().RawMovementInput();
    float speed = _forwardSpeed;
    // Later tests override earlier ones, so a stick at (0.5, -1) ends with the back speed.
    if (std::abs(raw.x) > 0.01f) speed = _sideSpeed;
    if (raw.y < 0.0f) speed = _backSpeed;
    return moveDirection * speed;
}

engine::Vector3 CharacterGroundedState::UpdateVelocity(const engine::Vector3& currentVelocity, float deltaTime) {
    engine::Vector3 target = GetTargetVelocity(Input().MovementInput(), currentVelocity);
    float t;
    if (glm::dot(target, target) > 0.001f) {
        target *= Controller().SpeedModifier().EvaluateValue() * Motor().GetSlopeSpeedMultiplier();
        t = Controller().AccelerationModifier().EvaluateValue() * deltaTime;
    } else {
        t = Controller().DecelerationModifier().EvaluateValue() * deltaTime;
    }
    // The clamp makes a long frame land on the target instead of overshooting. With a modifier of
    // 8 and a 0.02 s frame, t is 0.16, and a start from rest towards 2.5 reaches 0.4.
    return currentVelocity + (target - currentVelocity) * engine::Mathf::Clamp01(t);
}

bool CharacterGroundedState::AutoRun() {
    InputOptions* options = InputOptions::Instance();
    return options && options->AutoRun().Value();
}

CAMPER_DEFINE_FIELDS(CharacterGroundedState)
