#pragma once

#include <cstdint>
#include <memory>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Bounds.h"
#include "engine/Math/Ray.h"
#include "engine/Physics/PhysicsMaterial.h"
#include "engine/Physics/RaycastHit.h"

class btCollisionObject;
class btCollisionShape;
class btTransform;

namespace engine {

class IWorldBody;
class PhysicsWorld;
class Rigidbody;

// A shape in the physics world, following its object's transform (scale included). Enabled and
// active, it is in the world; disabled, it is gone, and whatever it touched gets its exit callbacks.
// On an object below an enabled Rigidbody a solid collider becomes part of that body; otherwise it is
// static, and moving its transform moves it in the world.
// Nothing per frame: the physics world moves it.
class Collider : public FrameFreeBehaviour {
    CAMPER_FIELDS(Collider, FrameFreeBehaviour, _isTrigger, _excludeLayers, _material)
public:
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    // Layers this collider makes no contacts with; queries still find it.
    uint32_t ExcludeLayers() const { return _excludeLayers; }
    void SetExcludeLayers(uint32_t mask) { _excludeLayers = mask; }
    // Null for the default material.
    PhysicsMaterial* Material() const { return _material.Get(); }
    void SetMaterial(PhysicsMaterial* material);

    // The body this collider moves with; null while it is static or not in the world.
    Rigidbody* AttachedRigidbody() const { return _body; }
    // The world-space box around the shape; empty (zero size at the transform) while not in the world.
    engine::Bounds Bounds() const;
    // Casts against this collider alone, ignoring layers and the trigger flag.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // True while the collider is in the physics world.
    bool IsInWorld() const { return _world != nullptr; }
    bool IsController() const { return _isController; }

protected:
    // Out of line, so users never need Bullet's types complete.
    Collider();

    void OnEnable() override;
    void OnDisable() override;

    // Makes the Bullet shape for the current fields at this world scale (absolute values); null when
    // the fields describe no usable shape.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) = 0;
    // Where the shape's own frame sits relative to the object, before scale.
    virtual Vector3 ShapeCenter() const { return Vector3(0.0f); }
    virtual Quaternion ShapeRotation() const { return Quaternion(1, 0, 0, 0); }
    // Whether the shape turns with the object; a character capsule stays upright.
    virtual bool FollowsRotation() const { return true; }
    // A controller's capsule is never part of a body.
    virtual bool CanAttachToBody() const { return true; }
    // Call after a field that changes the shape changed: the shape is rebuilt and put back.
    void ShapeChanged();
    // Takes the collider out of the world while data its shape points into is replaced; contacts are
    // kept, so nothing exits and enters again for an edit.
    void BeginShapeEdit();
    void EndShapeEdit();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterController;
    friend IWorldBody* WorldBodyOf(const btCollisionObject* object);

    void Register(PhysicsWorld& world);
    // Leaves the world; `quiet` keeps the contacts for a re-registration right after.
    void Unregister(bool quiet);
    // The shape's pose in the world for the transform's current state.
    void ShapePose(Vector3& position, Quaternion& rotation) const;
    Vector3 WorldScale() const;

    // The collision object the shape lives in and where the shape is in the world; false while it has
    // none.
    bool ShapeTransform(const btCollisionObject*& object, btTransform& transform) const;
    // The nearest body in the world on this object or above it.
    Rigidbody* FindBody() const;

    // a trigger only reports overlaps and pushes nothing; off, as most colliders are solid
    bool _isTrigger = false;
    // layer mask; 0 so a collider touches every layer the collision matrix allows
    uint32_t _excludeLayers = 0;
    // resource path of a PhysicsMaterial; empty for the default (friction 0.6, no bounce)
    Ref<PhysicsMaterial> _material;

    // The body it moves with, as the world sees it; null when there is none.
    IWorldBody* WorldBody() const;

    PhysicsWorld* _world = nullptr;
    Rigidbody* _body = nullptr;
    int _childIndex = -1;
    int _worldIndex = -1;
    PhysicsWorld* _editingWorld = nullptr;
    bool _isController = false;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;
    // What the shape was last built and placed for, so the world can tell a moved transform.
    glm::mat4 _pushedMatrix{0.0f};
    Vector3 _pushedScale{0.0f};
};

}  // namespace engine
