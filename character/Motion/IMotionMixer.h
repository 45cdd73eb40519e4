#pragma once

#include <string>
#include <typeindex>

#include <glm/glm.hpp>

#include "character/Character/ISceneBehaviour.h"
#include "character/Motion/IMixedMotion.h"

namespace engine {
class Transform;
}

// Mixes the procedural motions of the head or the hands into the pose of its target transform.
// Motions are registered one per concrete class and found again by that class.
class IMotionMixer : public virtual ISceneBehaviour {
public:
    virtual engine::Transform* TargetTransform() const = 0;
    virtual float WeightMultiplier() const = 0;
    // Clamped to [0, 1] and handed to every registered motion.
    virtual void SetWeightMultiplier(float weight) = 0;
    // A wieldable's motion moves the mixing onto its own pivot and offsets; rotationOffset is in
    // Euler degrees.
    virtual void ResetMixer(engine::Transform* targetTransform, glm::vec3 pivotOffset, glm::vec3 positionOffset,
                            glm::vec3 rotationOffset, glm::vec3 scale) = 0;

    // Logs an error when none is registered; use TryGetMotionOfType where missing is expected.
    template <class T>
    T* GetMotionOfType() const {
        T* motion = dynamic_cast<T*>(FindMotion(typeid(T)));
        if (!motion) LogMissingMotion(typeid(T));
        return motion;
    }
    template <class T>
    bool TryGetMotionOfType(T*& motion) const {
        motion = dynamic_cast<T*>(FindMotion(typeid(T)));
        return motion != nullptr;
    }

    // None and a second motion of a registered class are ignored.
    virtual void AddMixedMotion(IMixedMotion* motion) = 0;
    virtual void RemoveMixedMotion(IMixedMotion* motion) = 0;

protected:
    // The registered motion whose concrete class is exactly `type`.
    virtual IMixedMotion* FindMotion(std::type_index type) const = 0;

private:
    static void LogMissingMotion(std::type_index type);
};
