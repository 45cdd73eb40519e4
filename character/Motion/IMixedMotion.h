#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// One motion a mixer sums: asked for its offsets once per mixer update.
class IMixedMotion {
public:
    virtual ~IMixedMotion() = default;

    // The mixer's weight as handed down to the motion.
    virtual float Multiplier() const = 0;
    virtual void SetMultiplier(float multiplier) = 0;
    virtual void UpdateMotion(float deltaTime) = 0;
    virtual glm::vec3 GetPosition(float deltaTime) = 0;
    virtual glm::quat GetRotation(float deltaTime) = 0;
};
