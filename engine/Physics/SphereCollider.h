#pragma once

#include "engine/Physics/Collider.h"

namespace engine {

// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
    CAMPER_FIELDS(SphereCollider, Collider, _center, _radius)
public:
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    // Negative radii are taken by their absolute value.
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) override;
    Vector3 ShapeCenter() const override { return _center; }

private:
    // metres, in the object's space; 0 puts the sphere on the object's origin
    Vector3 _center{0.0f};
    // metres before scale; 0.5 fits a unit sphere model
    float _radius = 0.5f;
};

}  // namespace engine
