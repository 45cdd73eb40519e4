#pragma once

#include "engine/Physics/Collider.h"

namespace engine {

// A box, turned and scaled with its object.
class BoxCollider : public Collider {
    CAMPER_FIELDS(BoxCollider, Collider, _center, _size)
public:
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    Vector3 Size() const { return _size; }
    // Negative sizes are taken by their absolute value.
    void SetSize(const Vector3& size);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) override;
    Vector3 ShapeCenter() const override { return _center; }

private:
    // metres, in the object's space; 0 puts the box on the object's origin
    Vector3 _center{0.0f};
    // metres, full edge lengths before scale; 1 m matches a unit cube model
    Vector3 _size{1.0f};
};

}  // namespace engine
