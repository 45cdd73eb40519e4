/*
 * Runs the Bullet simulation and turns its results into engine callbacks. Each fixed step first
 * pushes moved transforms into Bullet, lets bodies and participants prepare, simulates, lets them
 * read the result and then reports contacts. The report compares the pairs touching now with those
 * of the step before to tell enter, stay and exit apart. Bullet objects lead back to colliders and
 * bodies through their user index and pointer, which both the pair filter and the report rely on.
 * Colliders and bodies join and leave through the membership methods, which also wake whatever
 * rested on them.
 */
#include "engine/Physics/Internal/PhysicsWorld.h"

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "engine/Core/Behaviour.h"
#include "engine/Core/Log.h"
#include "engine/Core/Runtime.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/CharacterController.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Collision.h"
#include "engine/Physics/PhysicsLayers.h"
#include "engine/Physics/PhysicsMaterial.h"

namespace engine {
namespace {

// A solid contact counts as touching up to this separation (m): resting contacts hover around zero,
// and Bullet keeps points a little beyond it before it lets them go.
constexpr float TOUCH_DISTANCE = 0.005f;

// The view of one side of a pair that the contact rules need.
struct Side {
    int layer = 0;
    // Bit n set means no contacts with layer n.
    uint32_t exclude = 0;
    bool trigger = false;
    bool controller = false;
    // Null for a collider that moves with no body.
    IWorldBody* body = nullptr;
};

// Gathers what the filter needs from either kind of linked object. An object linked to neither a
// body nor a collider keeps the defaults: layer 0, nothing excluded, no body.
Side SideOf(const btCollisionObject* object) {
    Side side;
    switch (static_cast<PhysicsLink>(object->getUserIndex())) {
        case PhysicsLink::Body: {
            auto* body = static_cast<IWorldBody*>(object->getUserPointer());
            // The whole body is filtered by its owner's layer, whatever layers its parts' objects
            // are on.
            side.layer = body->Owner().Layer();
            side.body = body;
            for (int i = 0;; ++i) {
                // Ends at the first index without a part. A body that isn't listed in the world
                // adds no exclusions.
                Collider* part = body->worldIndex >= 0 ? ColliderOf(object, i) : nullptr;
                if (!part) break;
                // Bullet filters a body as one object, so a layer excluded by one part is excluded
                // for all of them: masks 0b0100 and 0b0001 give 0b0101.
                side.exclude |= part->ExcludeLayers();
            }
            break;
        }
        case PhysicsLink::Collider: {
            auto* collider = static_cast<Collider*>(object->getUserPointer());
            side.layer = collider->GetSceneObject().Layer();
            side.exclude = collider->ExcludeLayers();
            side.trigger = collider->IsTrigger();
            // For a trigger on a body this is the body it moves with, which lets PairAllowed keep
            // the two apart.
            side.body = WorldBodyOf(object);
            side.controller = collider->IsController();
            break;
        }
        default:
            break;
    }
    return side;
}

// Bullet calls this as a contact point is added, before the solver uses it, so the friction and
// bounce set here apply to that very point.
bool OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                    const btCollisionObjectWrapper* wrapper1, int, int) {
    const int child0 = CompoundChildIndex(wrapper0);
    const int child1 = CompoundChildIndex(wrapper1);
    const Collider* c0 = ColliderOf(wrapper0->getCollisionObject(), child0);
    const Collider* c1 = ColliderOf(wrapper1->getCollisionObject(), child1);
    // A side without a collider or without a material uses the default one.
    const PhysicsMaterial& m0 = c0 && c0->Material() ? *c0->Material() : PhysicsMaterial::Default();
    const PhysicsMaterial& m1 = c1 && c1->Material() ? *c1->Material() : PhysicsMaterial::Default();
    point.m_combinedFriction =
        PhysicsMaterial::Combine(m0.Friction(), m0.FrictionCombine(), m1.Friction(), m1.FrictionCombine());
    point.m_combinedRestitution =
        PhysicsMaterial::Combine(m0.Bounciness(), m0.BounceCombine(), m1.Bounciness(), m1.BounceCombine());
    // The part ids are free for our use: the report after the step reads which collider of a body
    // each point belongs to from them.
    point.m_partId0 = child0;
    point.m_partId1 = child1;
    return false;
}

}  // namespace

// The child index matters only for bodies; a lone collider is its own answer. An index of -1,
// meaning no compound was involved, still finds the part when the body has exactly one.
Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    switch (static_cast<PhysicsLink>(object->getUserIndex())) {
        case PhysicsLink::Collider:
            return static_cast<Collider*>(object->getUserPointer());
        case PhysicsLink::Body: {
            auto* body = static_cast<IWorldBody*>(object->getUserPointer());
            if (childIndex < 0 && body->PartCount() == 1) childIndex = 0;
            return body->Part(childIndex);
        }
        default:
            return nullptr;
    }
}

// A collider object can have a body too: a trigger keeps its own object but moves with the body
// above it.
IWorldBody* WorldBodyOf(const btCollisionObject* object) {
    if (!object) return nullptr;
    switch (static_cast<PhysicsLink>(object->getUserIndex())) {
        case PhysicsLink::Body:
            return static_cast<IWorldBody*>(object->getUserPointer());
        case PhysicsLink::Collider:
            return static_cast<Collider*>(object->getUserPointer())->WorldBody();
        default:
            return nullptr;
    }
}

Rigidbody* BodyOf(const btCollisionObject* object) {
    IWorldBody* body = WorldBodyOf(object);
    return body ? &body->Component() : nullptr;
}

// Climbs from the innermost wrapper until the one directly below a compound. The climb is needed
// because Bullet wraps a mesh triangle once more: a triangle of part 2 has its own index, and only
// its parent wrapper carries the 2. Returns -1 when there is no compound.
int CompoundChildIndex(const btCollisionObjectWrapper* wrapper) {
    for (; wrapper; wrapper = wrapper->m_parent)
        if (wrapper->m_parent &&
            wrapper->m_parent->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE)
            return wrapper->m_index;
    return -1;
}

// ---------------------------------------------------------------- dispatcher

class PhysicsWorld::Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* configuration, PhysicsWorld& owner)
        : btCollisionDispatcher(configuration), _owner(owner) {}

    // Replaces Bullet's own test. Static shapes are kept asleep, so a sleeping body resting on a
    // floor is dropped by the first line without looking at layers.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!a->isActive() && !b->isActive()) return false;
        return _owner.PairAllowed(a, b);
    }

private:
    PhysicsWorld& _owner;
};

// News about one pair, held until it can be delivered. The sides are Refs because a callback may
// destroy a collider that later events still name.
struct PhysicsWorld::PendingEvent {
    Phase phase;
    Ref<Collider> a, b;
    bool trigger = false;
    // Seen from a; b's view is mirrored.
    std::vector<ContactPoint> contacts;
    // Sum over the contact points, acting on a; b receives the opposite.
    Vector3 impulse{0.0f};
    // Velocity of b minus velocity of a.
    Vector3 relativeVelocity{0.0f};
};

// ---------------------------------------------------------------- life

PhysicsWorld* PhysicsWorld::TryCurrent() {
    // Null until something has asked for Current.
    return FindService<PhysicsWorld>();
}

// Creates the world on first use, so a scene without physics never pays for one.
PhysicsWorld& PhysicsWorld::Current() {
    if (PhysicsWorld* world = TryCurrent()) return *world;
    Runtime& runtime = Runtime::Current();
    return runtime.Services().Emplace<PhysicsWorld>(runtime);
}

PhysicsWorld::PhysicsWorld(Runtime& runtime) : _runtime(&runtime) {
    // All bits set: every layer meets every other until a pair is ignored.
    std::fill(std::begin(_layerMasks), std::end(_layerMasks), ~0u);
    // Bullet takes no ownership of these parts, so each is made before whatever points to it and
    // must outlive it.
    _configuration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<Dispatcher>(_configuration.get(), *this);
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _configuration.get());
    _world->setGravity(ToBt(_gravity));
    // Static colliders only move when code moves them, and then we update their boxes ourselves.
    _world->setForceUpdateAllAabbs(false);
    // A global of Bullet's, shared by all worlds. The callback works only from the contact's own
    // objects, so it doesn't matter which world set it.
    gContactAddedCallback = &OnContactAdded;

    if (const PhysicsLayers* layers = PhysicsLayers::Load())
        for (const glm::ivec2& pair : layers->IgnoredCollisions()) {
            // The layer numbers become shift counts into 32-bit masks, so a bad pair is logged and
            // skipped while the rest still apply.
            if (pair.x < 0 || pair.x > 31 || pair.y < 0 || pair.y > 31) {
                Log::Error(
                    fmt::format("Physics/Layers: the ignored pair [{}, {}] names a layer outside 0 to 31",
                                pair.x, pair.y));
                continue;
            }
            IgnoreLayerCollision(pair.x, pair.y, true);
        }

    // Both go with the world (see the destructor), so `this` is never called once gone.
    _stepSystem = runtime.AddFixedStepSystem([this](float dt) { Step(dt); });
    _interpolateSystem = runtime.AddFrameSystem([this] { Interpolate(); });
}

// Stops the systems first, then empties the lists. Colliders go before bodies because a part
// detaches from its body on the way out. Each loop relies on its call removing the last entry from
// the list.
PhysicsWorld::~PhysicsWorld() {
    _runtime->RemoveFixedStepSystem(_stepSystem);
    _runtime->RemoveFrameSystem(_interpolateSystem);
    // Scenes are gone before the world; anything still here was never torn down properly.
    while (!_colliders.empty()) _colliders.back()->Unregister(true);
    while (!_bodies.empty()) _bodies.back()->LeaveWorld();
    // Walks the live list, so WorldGone must not add or remove participants.
    for (IStepParticipant* participant : _participants) participant->WorldGone();
}

uint64_t PhysicsWorld::TransformChangeCount() {
    // Colliders and bodies mark their transforms mirrored when they join the world.
    return Transform::MirroredChangeCount();
}

// ---------------------------------------------------------------- settings

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    _gravity = gravity;
    _world->setGravity(ToBt(gravity));
    // Bullet hands a new gravity only to bodies that are awake, so each body is told here as well.
    for (IWorldBody* body : _bodies) body->GravityChanged();
}

// Both rows are changed to keep the table symmetric: ignoring 3 and 5 clears bit 5 of mask 3 and
// bit 3 of mask 5. The layers must be 0 to 31, as nothing here checks them.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (ignore) {
        _layerMasks[a] &= ~(1u << b);
        _layerMasks[b] &= ~(1u << a);
    } else {
        _layerMasks[a] |= 1u << b;
        _layerMasks[b] |= 1u << a;
    }
    // A sleeping body could otherwise go on resting on something it may no longer touch.
    for (IWorldBody* body : _bodies) body->Wake();
}

// The layer part of the pair rules, for a caller that has a layer and a mask but no object of its
// own to test. Either side's exclusion is enough to refuse.
bool PhysicsWorld::LayersAllow(int layer, uint32_t excludeLayers, const btCollisionObject* other) const {
    const Side side = SideOf(other);
    return LayersCollide(layer, side.layer) && !((excludeLayers >> side.layer) & 1u) &&
           !((side.exclude >> layer) & 1u);
}

// The single rule for who may touch whom, asked before Bullet computes contacts and again when
// they are reported. The tests run from body to layers to triggers to solids, and the first that
// applies decides.
bool PhysicsWorld::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    const Side sa = SideOf(a);
    const Side sb = SideOf(b);
    // Keeps a trigger from noticing the body it rides on. Two sides without a body don't count as
    // the same one.
    if (sa.body && sa.body == sb.body) return false;
    if (!LayersCollide(sa.layer, sb.layer)) return false;
    if (((sa.exclude >> sb.layer) & 1u) || ((sb.exclude >> sa.layer) & 1u)) return false;
    // Triggers notice what moves: bodies and controllers, not other static colliders.
    if (sa.trigger || sb.trigger) return sa.body || sa.controller || sb.body || sb.controller;
    // Solid contacts need something simulated; static, kinematic and controller shapes only meet
    // through their own queries.
    const bool dynamicA = sa.body && !sa.body->Kinematic() && !sa.trigger;
    const bool dynamicB = sb.body && !sb.body->Kinematic() && !sb.trigger;
    // A kinematic lift against a static wall gives false, a dynamic crate against either gives
    // true.
    return dynamicA || dynamicB;
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::AddCollider(Collider& collider) {
    // The collider remembers its slot, so removal needs no search.
    collider._worldIndex = static_cast<int>(_colliders.size());
    _colliders.push_back(&collider);
}

// Fills the gap with the last entry, so the order of the list isn't kept: removing A from [A, B,
// C] leaves [C, B] with C at index 0. A collider that isn't listed is left alone.
void PhysicsWorld::RemoveCollider(Collider& collider) {
    const int index = collider._worldIndex;
    if (index < 0) return;
    _colliders[index] = _colliders.back();
    _colliders[index]->_worldIndex = index;
    _colliders.pop_back();
    // Must come last: when the removed collider was itself the last entry, the lines above have
    // just written its old index back.
    collider._worldIndex = -1;
}

void PhysicsWorld::AddBody(IWorldBody& body) {
    body.worldIndex = static_cast<int>(_bodies.size());
    _bodies.push_back(&body);
}

// Same swap with the last entry as for colliders, so code must not count on the order of bodies or
// call this while looping over them.
void PhysicsWorld::RemoveBody(IWorldBody& body) {
    const int index = body.worldIndex;
    if (index < 0) return;
    _bodies[index] = _bodies.back();
    _bodies[index]->worldIndex = index;
    _bodies.pop_back();
    body.worldIndex = -1;
}

void PhysicsWorld::AddObject(btCollisionObject& object, bool isStatic) {
    if (isStatic) {
        // Asleep, so a static shape never makes a sleeping body's pair look lively.
        object.setActivationState(ISLAND_SLEEPING);
        // Static shapes are filtered against each other already in the broadphase, so such pairs
        // are never created.
        _world->addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    } else {
        // Kept awake for good, so the dispatcher still tests it against bodies that sleep.
        object.setActivationState(DISABLE_DEACTIVATION);
        _world->addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
}

void PhysicsWorld::RemoveObject(btCollisionObject& object) {
    // Before the removal, which deletes the manifolds this reads. Without the wake-up, a body
    // asleep on the object would stay hanging in the air.
    WakeTouching(object);
    _world->removeCollisionObject(&object);
}

void PhysicsWorld::AddParticipant(IStepParticipant& participant) {
    _participants.push_back(&participant);
}

void PhysicsWorld::RemoveParticipant(IStepParticipant& participant) {
    // Does nothing for a participant that isn't listed.
    std::erase(_participants, &participant);
}

void PhysicsWorld::AddRigidBody(btRigidBody& body) {
    // The groups are given explicitly because Bullet would otherwise put a kinematic body in its
    // static group; which pairs count is left to PairAllowed.
    _world->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::RemoveRigidBody(btRigidBody& body) {
    // Comes first for the same reason as in RemoveObject.
    WakeTouching(body);
    _world->removeRigidBody(&body);
}

// Throws away the cached contacts of the object's pairs but keeps the pairs, so the next step
// computes them afresh. The box is then brought up to date. Without a broadphase handle the object
// isn't in the world and there is nothing to refresh.
void PhysicsWorld::RefreshContacts(btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    _broadphase->getOverlappingPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(),
                                                                _dispatcher.get());
    _world->updateSingleAabb(&object);
}

// Looks through every manifold, so its cost grows with all the pairs in the world. A manifold
// without points counts as well, which also wakes bodies that are merely close.
void PhysicsWorld::WakeTouching(const btCollisionObject& object) {
    const int count = _dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (manifold->getBody0() == &object)
            other = manifold->getBody1();
        else if (manifold->getBody1() == &object)
            other = manifold->getBody0();
        // Static objects must be left out: a forced activate would wake them too and undo the
        // sleep that AddObject gave them.
        if (other && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

// ---------------------------------------------------------------- transforms

void PhysicsWorld::Sync() {
    // The counter makes repeated calls cheap, so each query can call this without a thought for
    // whether anything moved.
    const uint64_t now = TransformChangeCount();
    if (now == _syncedChangeCount) return;
    // Stored before the work, so a transform changed during it raises the count past this value
    // and is picked up by the next call.
    _syncedChangeCount = now;
    // Bodies are few and check their own matrix; of the colliders only those on a transform that
    // changed, or sits below one that did, are looked at.
    for (IWorldBody* body : _bodies) body->FollowTransform();
    Transform::TakeMirroredChanges(_changed);
    // Rebuilding takes a collider out of the world and back in, so it waits until the walk is
    // over. Each collider is queued at most once per change, because SyncCollider stores the new
    // matrix before queueing it.
    std::vector<Collider*> rebuild;
    for (const Ref<Transform>& changed : _changed) {
        // A transform destroyed since it changed reads as null.
        if (!changed) continue;
        // Read even with nothing of ours on it now, so no listed transform is left dirty and a later
        // move from above reaches it again.
        changed->LocalToWorldMatrix();
        SceneObject& object = changed->GetSceneObject();
        for (size_t i = 1; i < object.ComponentCount(); ++i) {
            auto* collider = dynamic_cast<Collider*>(object.ComponentAt(i));
            // Leaves out colliders that are disabled or registered elsewhere.
            if (!collider || collider->_world != this || collider->_worldIndex < 0) continue;
            SyncCollider(*collider, rebuild);
        }
    }
    _changed.clear();
    for (Collider* collider : rebuild) collider->ShapeChanged();
}

// Picks the cheapest update that is enough: nothing for an unchanged matrix, a queued rebuild for
// a new scale or body, otherwise a new pose for the part or for the collider's own object.
void PhysicsWorld::SyncCollider(Collider& collider, std::vector<Collider*>& rebuild) {
    const glm::mat4& matrix = collider.GetTransform().LocalToWorldMatrix();
    // Bit for bit, which vectorises; a -0 for a 0 only costs a needless push.
    if (std::memcmp(&matrix, &collider._pushedMatrix, sizeof(glm::mat4)) == 0) return;
    collider._pushedMatrix = matrix;
    // A new scale needs a new shape; a move under another body (or out from one) a new owner.
    if (collider.WorldScale() != collider._pushedScale || collider.FindBody() != collider._body) {
        rebuild.push_back(&collider);
    } else if (collider._childIndex >= 0) {
        // The body holds the shape, so only it can place the part anew.
        collider.WorldBody()->PartMoved(collider);
    } else if (collider._object) {
        Vector3 position;
        Quaternion rotation;
        collider.ShapePose(position, rotation);
        collider._object->setWorldTransform(ToBt(position, rotation));
        collider._object->setInterpolationWorldTransform(collider._object->getWorldTransform());
        // Bullet refreshes only the boxes of active objects here, so a moved static shape would
        // otherwise be searched for at its old place.
        _world->updateSingleAabb(collider._object.get());
        // A static shape is asleep, so its pair with a sleeping body would be skipped; waking what
        // it touched lets that body fall or be pushed.
        if (collider._object->isStaticObject()) WakeTouching(*collider._object);
    }
}

// How far the current frame lies into the next fixed step: 0.005 s accumulated out of 0.02 s gives
// 0.25. Without a step length the answer is 1.
float PhysicsWorld::InterpolationAlpha() const {
    const Clock& clock = _runtime->GetClock();
    if (clock.fixedDeltaTime <= 0) return 1.0f;
    return std::clamp(static_cast<float>(clock.fixedAccumulator / clock.fixedDeltaTime), 0.0f, 1.0f);
}

// Runs per frame rather than per step, and only for bodies that ask for interpolation.
void PhysicsWorld::Interpolate() {
    const float alpha = InterpolationAlpha();
    for (IWorldBody* body : _bodies)
        if (body->Interpolates()) body->ShowBetweenSteps(alpha);
}

// Shortens very long or endless queries to just past the farthest corner of everything in the
// broadphase. From the origin with a box from (-10,0,-10) to (20,5,10), the farther faces are 20,
// 5 and 10 away, which gives about 22.9 plus 1 m. Distances up to LONG_QUERY come back unchanged.
float PhysicsWorld::Reach(const Vector3& origin, float maxDistance) const {
    // Beyond this, distances from fractions lose centimetres; rays that long go to the world's edge.
    constexpr float LONG_QUERY = 10000.0f;
    if (maxDistance <= LONG_QUERY) return maxDistance;
    btVector3 min, max;
    _broadphase->getBroadphaseAabb(min, max);
    Vector3 far(0.0f);
    for (int i = 0; i < 3; ++i) far[i] = std::max(std::abs(origin[i] - min[i]), std::abs(origin[i] - max[i]));
    return std::min(maxDistance, glm::length(far) + 1.0f);
}

// The index of the body's only concave part. None and more than one both give -1, since either way
// no single part can be named.
int PhysicsWorld::ConcaveChildIndex(const IWorldBody& body) {
    int found = -1;
    for (size_t i = 0; i < body.PartCount(); ++i) {
        const Collider* child = body.Part(static_cast<int>(i));
        if (child->_shape && child->_shape->isConcave()) {
            if (found >= 0) return -1;
            found = static_cast<int>(i);
        }
    }
    return found;
}

// ---------------------------------------------------------------- step

void PhysicsWorld::Step(float dt) {
    // First, so that bodies and participants prepare from the positions code has set since the
    // last step.
    Sync();
    for (IWorldBody* body : _bodies) body->BeforeStep(dt);
    for (IStepParticipant* participant : _participants) participant->BeforeSimulation(dt);
    // One step of exactly the fixed step: the runtime does the accumulating.
    _world->stepSimulation(dt, 0);
    const float alpha = InterpolationAlpha();
    for (IWorldBody* body : _bodies) body->AfterStep(alpha);
    for (IStepParticipant* participant : _participants) participant->AfterSimulation();
    // Last, so callbacks find every body already updated and the loops above are done before
    // receivers can add or remove anything.
    ReportContacts();
}

Vector3 PhysicsWorld::VelocityOf(const Collider& collider) {
    // The velocity from before the step, as the solver has already changed the current one by the
    // time contacts are reported.
    if (const IWorldBody* body = collider.WorldBody()) return body->VelocityBeforeStep();
    if (auto* controller = dynamic_cast<const CharacterController*>(&collider)) return controller->Velocity();
    // A static collider counts as still, even when code moves its transform.
    return Vector3(0.0f);
}

void PhysicsWorld::ReportContacts() {
    // One entry per pair of colliders, however many points or manifolds they share. The map is
    // ordered by instance ids, which also fixes the order of the events.
    std::map<PairKey, PendingEvent> current;
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = _dispatcher->getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        // Only the boxes overlap, or the shapes have parted.
        if (points == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        // A pair that no longer may touch keeps its old points until Bullet drops them.
        if (!PairAllowed(o0, o1)) continue;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            Collider* c0 = ColliderOf(o0, point.m_partId0);
            Collider* c1 = ColliderOf(o1, point.m_partId1);
            if (!c0 || !c1) continue;
            const bool trigger = c0->IsTrigger() || c1->IsTrigger();
            const float distance = point.getDistance();
            // Triggers need a real overlap: at 0.003 m apart a solid pair still counts as
            // touching, a trigger pair doesn't.
            if (distance > (trigger ? 0.0f : TOUCH_DISTANCE)) continue;
            // The lower id is always a, so a pair has the same key whichever order Bullet holds it
            // in. Otherwise a flipped order would look like an exit and a new enter.
            const bool swap = c1->InstanceId() < c0->InstanceId();
            Collider* a = swap ? c1 : c0;
            Collider* b = swap ? c0 : c1;
            PendingEvent& event = current[PairKey{a->InstanceId(), b->InstanceId()}];
            // Still null only at the pair's first point; later points just add to the entry.
            if (!event.a) {
                event.a = a;
                event.b = b;
                event.trigger = trigger;
                event.relativeVelocity = VelocityOf(*b) - VelocityOf(*a);
            }
            // Triggers report that they overlap, with no points or impulse.
            if (trigger) continue;
            // Bullet's normal points from body 1 to body 0.
            const Vector3 towardA = ToGlm(point.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            // Halfway between the two surface points, so both sides are told the same place.
            const Vector3 at =
                (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f;
            event.contacts.push_back(ContactPoint{at, towardA, distance, a, b});
            // Adds up the push along the normals; friction isn't part of it.
            event.impulse += towardA * point.getAppliedImpulse();
        }
    }

    std::vector<PendingEvent> events;
    events.reserve(current.size() + _touching.size());
    std::map<PairKey, Touch> touching;
    for (auto& [key, event] : current) {
        // If P and Q touched before and Q and R touch now, Q stays, R enters and P exits through
        // the loop below.
        event.phase = _touching.count(key) ? Phase::Stay : Phase::Enter;
        touching[key] = Touch{event.a, event.b, event.trigger};
        // Moved only after the touch was copied from it. The keys remain in the map, which is all
        // the exit loop needs.
        events.push_back(std::move(event));
    }
    for (auto& [key, touch] : _touching)
        if (!current.count(key))
            events.push_back(PendingEvent{Phase::Exit, touch.a, touch.b, touch.trigger, {}, {}, {}});
    // Stored before delivery, because a callback that disables a collider reaches ForgetContacts,
    // which must find and edit the new set.
    _touching = std::move(touching);
    Deliver(events);
}

// Ends the pairs of a collider that has left. They are erased first and delivered afterwards, so a
// callback that removes more colliders can't disturb the loop, and the next report won't send the
// same exits again.
void PhysicsWorld::ForgetContacts(Collider& collider) {
    std::vector<PendingEvent> exits;
    for (auto it = _touching.begin(); it != _touching.end();) {
        if (it->second.a.Get() == &collider || it->second.b.Get() == &collider) {
            exits.push_back(
                PendingEvent{Phase::Exit, it->second.a, it->second.b, it->second.trigger, {}, {}, {}});
            it = _touching.erase(it);
        } else {
            ++it;
        }
    }
    Deliver(exits);
}

// Calls the enabled behaviours on the collider's own object, then those on its body's object when
// that is a different one, so a script beside the Rigidbody hears about its parts.
template <class F>
void PhysicsWorld::ForEachReceiver(Collider& collider, F&& call) {
    SceneObject* objects[2] = {&collider.GetSceneObject(), nullptr};
    if (IWorldBody* body = collider.WorldBody())
        if (&body->Owner() != objects[0]) objects[1] = &body->Owner();
    for (SceneObject* object : objects) {
        if (!object) continue;
        // Turns null when a receiver destroys the object, which ends the loop before the raw
        // pointer is used again.
        Ref<SceneObject> alive(object);
        // Receivers may add components or destroy the object; count again every time.
        for (size_t i = 1; alive && object->ActiveInHierarchy() && i < object->ComponentCount(); ++i) {
            auto* behaviour = dynamic_cast<Behaviour*>(object->ComponentAt(i));
            if (behaviour && behaviour->IsActiveAndEnabled()) call(*behaviour);
        }
    }
}

// Tells both sides of each event, a first. The list belongs to the caller, so a callback that sets
// off another delivery works on a list of its own.
void PhysicsWorld::Deliver(std::vector<PendingEvent>& events) {
    for (PendingEvent& event : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? event.a.Get() : event.b.Get();
            Collider* other = side == 0 ? event.b.Get() : event.a.Get();
            // Destroyed since the event was made; without both sides neither can be told.
            if (!self || !other) break;
            // Something that left the world meanwhile has already had its exits.
            if (event.phase != Phase::Exit && (!self->IsInWorld() || !other->IsInWorld())) break;
            if (event.trigger) {
                ForEachReceiver(*self, [&](Behaviour& receiver) {
                    // Checked again for each receiver, since the one before may have destroyed a
                    // collider.
                    if (!event.a || !event.b) return;
                    if (event.phase == Phase::Enter)
                        receiver.OnTriggerEnter(*other);
                    else if (event.phase == Phase::Stay)
                        receiver.OnTriggerStay(*other);
                    else
                        receiver.OnTriggerExit(*other);
                });
                continue;
            }
            Collision collision;
            collision.collider = other;
            collision.rigidbody = other->AttachedRigidbody();
            collision.transform = &other->GetTransform();
            // Events are stored as a sees them. If b lands on a at 3 m/s, a is told (0,-3,0) and b
            // is told (0,3,0); impulse and normals flip the same way.
            const float sign = side == 0 ? 1.0f : -1.0f;
            collision.relativeVelocity = event.relativeVelocity * sign;
            collision.impulse = event.impulse * sign;
            collision.contacts.reserve(event.contacts.size());
            for (const ContactPoint& c : event.contacts)
                collision.contacts.push_back(
                    ContactPoint{c.point, c.normal * sign, c.separation, self, other});
            ForEachReceiver(*self, [&](Behaviour& receiver) {
                // A receiver before this one may have destroyed either side outright.
                if (!event.a || !event.b) return;
                if (event.phase == Phase::Enter)
                    receiver.OnCollisionEnter(collision);
                else if (event.phase == Phase::Stay)
                    receiver.OnCollisionStay(collision);
                else
                    receiver.OnCollisionExit(collision);
            });
        }
    }
}

// Raises the controller's own event first, then calls the enabled behaviours on its object. As in
// ForEachReceiver, the count and the object's state are read anew each round, because a receiver
// may change either.
void PhysicsWorld::SendControllerHit(CharacterController& controller, const ControllerColliderHit& hit) {
    controller.ColliderHit.Raise(hit);
    SceneObject& object = controller.GetSceneObject();
    Ref<SceneObject> alive(&object);
    for (size_t i = 1; alive && object.ActiveInHierarchy() && i < object.ComponentCount(); ++i) {
        auto* behaviour = dynamic_cast<Behaviour*>(object.ComponentAt(i));
        if (behaviour && behaviour->IsActiveAndEnabled()) behaviour->OnControllerColliderHit(hit);
    }
}

}  // namespace engine
