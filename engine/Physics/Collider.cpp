/*
 * Puts a collider's shape into the Bullet world and takes it out again. Register builds the shape
 * for the current scale, then either hands it to the nearest body above or wraps it in a collision
 * object of its own; Unregister undoes both. Changes to the trigger flag or the shape go through
 * such a leave and rejoin, where the quiet flag decides whether touching pairs get their exit
 * callbacks. Bounds and Raycast find the shape in either home through ShapeTransform.
 */
#include "engine/Physics/Collider.h"

#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/Content/Serialization.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/Internal/PhysicsWorld.h"
#include "engine/Physics/Internal/Queries.h"
#include "engine/Physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // The teardown hooks normally took it out already; this covers a collider freed without them.
    if (_world) Unregister(true);
}

void Collider::OnEnable() {
    Register(PhysicsWorld::Current());
}

void Collider::OnDisable() {
    Unregister(false);
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    // Kept aside because Unregister clears _world.
    PhysicsWorld* world = _world;
    // A pair of the old kind ends; the new kind begins at the next step.
    if (world) Unregister(false);
    // Changed only while out of the world: Register reads the flag to choose between joining a
    // body and keeping an own object.
    _isTrigger = trigger;
    if (world) Register(*world);
}

void Collider::SetMaterial(PhysicsMaterial* material) {
    _material = material;
}

// Rebuilds from the current fields. Outside the world both calls do nothing, because no editing
// world gets remembered.
void Collider::ShapeChanged() {
    BeginShapeEdit();
    EndShapeEdit();
}

// Dropping the shape here is what frees its source data for replacement. A second call before
// EndShapeEdit changes nothing, as _world is already null.
void Collider::BeginShapeEdit() {
    if (!_world) return;
    _editingWorld = _world;
    Unregister(true);
}

void Collider::EndShapeEdit() {
    PhysicsWorld* world = _editingWorld;
    _editingWorld = nullptr;
    // A collider disabled during the edit stays out.
    if (world && IsActiveAndEnabled()) Register(*world);
}

// Climbs from the collider's own object to the root. A Rigidbody that isn't in the world is passed
// over and the search goes on above it.
Rigidbody* Collider::FindBody() const {
    if (!CanAttachToBody()) return nullptr;
    for (const SceneObject* object = &GetSceneObject(); object; object = object->Parent())
        if (Rigidbody* body = object->GetComponent<Rigidbody>(); body && body->IsInWorld()) return body;
    return nullptr;
}

Vector3 Collider::WorldScale() const {
    return GetTransform().LossyScale();
}

// With centre (0,1,0), scale 2, position (5,0,0) and a quarter turn about z, a following shape
// sits at (3,0,0); one that stays upright ignores the turn and sits at (5,2,0).
void Collider::ShapePose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = GetTransform();
    if (FollowsRotation()) {
        position = t.TransformPoint(ShapeCenter());
        rotation = t.Rotation() * ShapeRotation();
    } else {
        position = t.Position() + ShapeCenter() * t.LossyScale();
        rotation = ShapeRotation();
    }
}

void Collider::Register(PhysicsWorld& world) {
    _world = &world;
    GetTransform().MarkMirrored();
    // Listed before the shape is made, so a collider without a usable shape can still be found by
    // Sync.
    world.AddCollider(*this);
    const Transform& t = GetTransform();
    _pushedMatrix = t.LocalToWorldMatrix();
    _pushedScale = t.LossyScale();
    // A mirrored scale of -2 builds the same shape as 2, while _pushedScale keeps the sign for
    // comparison with WorldScale.
    _shape = MakeShape(glm::abs(_pushedScale));
    // Fields that describe no shape keep the collider registered, so fixing them brings it back.
    if (!_shape) return;

    Rigidbody* body = FindBody();
    if (body && !_isTrigger) {
        _body = body;
        body->Attach(*this);
        return;
    }
    // A trigger on a body moves with it but keeps its own object, so the body's contacts stay solid.
    _body = body;
    // Triggers on a body and controllers count as kinematic, since they are expected to move.
    const bool isStatic = !_body && !_isController;
    _object = std::make_unique<btCollisionObject>();
    _object->setCollisionShape(_shape.get());
    _object->setUserPointer(this);
    _object->setUserIndex(static_cast<int>(PhysicsLink::Collider));
    // This flag makes Bullet call the contact-added callback, which combines the two materials.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (_isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    _object->setCollisionFlags(flags);
    Vector3 position;
    Quaternion rotation;
    ShapePose(position, rotation);
    _object->setWorldTransform(ToBt(position, rotation));
    _object->setInterpolationWorldTransform(_object->getWorldTransform());
    world.AddObject(*_object, isStatic);
}

IWorldBody* Collider::WorldBody() const {
    return _body ? static_cast<IWorldBody*>(_body) : nullptr;
}

void Collider::Unregister(bool quiet) {
    if (!_world) return;
    PhysicsWorld& world = *_world;
    if (_childIndex >= 0 && _body) _body->Detach(*this);
    if (_object) {
        // The object leaves the world and is freed before _shape, which it points to.
        world.RemoveObject(*_object);
        _object.reset();
    }
    world.RemoveCollider(*this);
    _body = nullptr;
    _world = nullptr;
    _shape.reset();
    // Last, so exit callbacks already see this collider out of the world.
    if (!quiet) world.ForgetContacts(*this);
}

engine::Bounds Collider::Bounds() const {
    const btCollisionObject* object = nullptr;
    btTransform transform;
    if (!_shape || !ShapeTransform(object, transform))
        return engine::Bounds(GetTransform().Position(), Vector3(0));
    btVector3 min, max;
    _shape->getAabb(transform, min, max);
    return engine::Bounds::FromMinMax(ToGlm(min), ToGlm(max));
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    hit = RaycastHit{};
    // Written as a negation so that a NaN distance is refused too.
    if (!_world || !_shape || !(maxDistance > 0) || ray.Direction() == Vector3(0.0f)) return false;
    // May move or even rebuild this collider, so the object and transform are looked up
    // afterwards.
    _world->Sync();
    const btCollisionObject* object = nullptr;
    btTransform transform;
    if (!ShapeTransform(object, transform)) return false;
    // An endless ray is cut to a length that surely passes the shape: distance to the box centre,
    // plus the box diagonal, plus 1. From 10 m away, a 1 m cube gives about 12.7 m.
    if (!std::isfinite(maxDistance)) {
        btVector3 min, max;
        _shape->getAabb(transform, min, max);
        maxDistance =
            glm::length(ray.Origin() - ToGlm((min + max) * 0.5f)) + glm::length(ToGlm(max - min)) + 1.0f;
    }
    const btVector3 from = ToBt(ray.Origin());
    const btVector3 to = ToBt(ray.GetPoint(maxDistance));
    RayQuery query(QueryFilter{*_world, Physics::AllLayers, true, this}, from, to, RayQuery::Mode::Closest);
    if (!_world->queriesHitBackfaces) query.flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    query.TestShape(const_cast<Collider*>(this), object, _shape.get(), transform);
    if (query.count == 0) return false;
    hit = query.closest;
    return true;
}

bool Collider::ShapeTransform(const btCollisionObject*& object, btTransform& transform) const {
    if (_object) {
        object = _object.get();
        transform = object->getWorldTransform();
        return true;
    }
    if (_body && _childIndex >= 0 && _body->_rigidBody) {
        object = _body->_rigidBody.get();
        // A part's pose is stored relative to its body, so the two are chained.
        transform = object->getWorldTransform() * _body->_compound->getChildTransform(_childIndex);
        return true;
    }
    return false;
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::Collider)
