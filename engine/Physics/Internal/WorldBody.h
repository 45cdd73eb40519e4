#pragma once
// Internal to engine/Physics.

#include <cstddef>

#include "engine/Math/Types.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

// What the world asks of a body it simulates. Rigidbody implements it, so the world steps bodies
// without knowing the component, and the two do not need each other both ways. The body is the
// user pointer of its Bullet object.
class IWorldBody {
public:
    // The component, as hits and callbacks hand it out.
    virtual Rigidbody& Component() = 0;
    virtual SceneObject& Owner() const = 0;
    virtual bool Kinematic() const = 0;
    // The solid colliders it is made of, in the order of its compound's children.
    virtual size_t PartCount() const = 0;
    virtual Collider* Part(int index) const = 0;
    virtual Vector3 VelocityBeforeStep() const = 0;
    virtual bool Interpolates() const = 0;

    virtual void LeaveWorld() = 0;
    virtual void GravityChanged() = 0;
    virtual void Wake() = 0;
    // Catches up with its transform when code moved it.
    virtual void FollowTransform() = 0;
    virtual void PartMoved(Collider& part) = 0;
    virtual void BeforeStep(float dt) = 0;
    virtual void AfterStep(float alpha) = 0;
    virtual void ShowBetweenSteps(float alpha) = 0;

    // Its place in the world's list, so leaving costs no search; -1 while outside.
    int worldIndex = -1;

protected:
    ~IWorldBody() = default;
};

}  // namespace engine
