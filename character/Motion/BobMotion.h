#pragma once

#include "character/Motion/AdditiveForceMotion.h"
#include "character/Motion/DataMotionBehaviour.h"
#include "character/Motion/IBobMotionData.h"
#include "character/Movement/IMotorCC.h"
#include "character/Movement/IMovementControllerCC.h"

// The head or hands bob: a swing that follows the character's step cycle (or the game clock) and
// eases back to rest once the character stands still.
class BobMotion final : public DataMotionBehaviour<IBobMotionData> {
    CAMPER_FIELDS(BobMotion, MotionBehaviour, _resetSpeed, _rotationDelay)

public:
    static constexpr float POSITION_BOB_MOD = 0.01f;
    static constexpr float ROTATION_BOB_MOD = 0.5f;

    void UpdateMotion(float deltaTime) override;

    // The bob runs with data: always on the clock, on the step cycle only while the character is
    // grounded and moves or turns.
    bool CanBob() const;
    // The bob's angle in radians. A mode outside BobMode throws std::out_of_range (content that
    // names one is refused when it loads).
    static float BobPhase(BobMode mode, float gameTime, float bobSpeed, float stepCycle, bool inversed);

    float BobParam() const { return _bobParam; }
    // Flipped at every step end, so alternate steps swing to the other side.
    bool Inversed() const { return _inversed; }

protected:
    void OnBehaviourStart(ICharacter& character) override;
    void OnBehaviourEnable(ICharacter& character) override;
    void OnBehaviourDisable(ICharacter& character) override;
    void OnDataChanged(IBobMotionData* data) override;

private:
    void OnStepped();

    // Per second by which the bob returns to rest once it stops (position units and radians alike).
    float _resetSpeed = 1.5f;
    // Radians by which the rotation swing lags the position swing.
    float _rotationDelay = 0.5f;
    // The mixer's, which plays the step impulses.
    engine::Ref<AdditiveForceMotion> _additiveForce;
    engine::Ref<IMovementControllerCC> _movement;
    float _bobParam = 0.0f;
    bool _inversed = false;
    engine::Ref<IMotorCC> _motor;
    glm::vec3 _posBob{0};
    glm::vec3 _rotBob{0};
};
