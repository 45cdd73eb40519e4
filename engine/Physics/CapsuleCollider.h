#pragma once

#include "engine/Physics/Collider.h"

namespace engine {

// A capsule along the object's Y axis. The radius scales with the larger of the X and Z scales, the
// height with Y; a height below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
    CAMPER_FIELDS(CapsuleCollider, Collider, _center, _radius, _height)
public:
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    // End to end, caps included.
    float Height() const { return _height; }
    void SetHeight(float height);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) override;
    Vector3 ShapeCenter() const override { return _center; }

private:
    // metres, in the object's space; 0 centres the capsule on the object's origin
    Vector3 _center{0.0f};
    // metres before scale; 0.5 with height 2 is a person-sized capsule
    float _radius = 0.5f;
    // metres end to end before scale; 2 with radius 0.5 is a person-sized capsule
    float _height = 2.0f;
};

}  // namespace engine
