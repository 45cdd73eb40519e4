#include "engine/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"
#include "engine/Core/Time.h"
#include "engine/Core/Transform.h"
#include "engine/Physics/Internal/PhysicsWorld.h"
#include "engine/Physics/Rigidbody.h"

namespace engine {

CAMPER_REGISTER_TYPE(CharacterController)

namespace {
// Bullet's sweeps stop within a millimetre of a surface; the capsule backs off to this gap (m) so
// the next sweep starts clear of it and tangent moves are not mistaken for hits. The sweep shape is
// the skin width minus this gap larger than the capsule, so the capsule itself ends a skin width away.
constexpr float CONTACT_GAP = 0.002f;
// Sliding iterations per pass; more than this in one move means the capsule is wedged.
constexpr int MAX_SLIDES = 5;
// Depenetration rounds per move; each resolves the deepest overlap.
constexpr int MAX_DEPENETRATION = 4;
// Shorter sweeps (m) are skipped.
constexpr float MIN_SWEEP = 1e-5f;
// Overlaps shallower than this (m) are left for the sweeps to keep.
constexpr float PENETRATION_TOLERANCE = 1e-4f;
// Clearance (m) over a step exactly the step offset high. Half a centimetre: a step of the offset is
// cleared and one a centimetre higher is not, with Bullet's millimetre of slack either way.
constexpr float STEP_CLEARANCE = 0.005f;
// Bullet's contact points on an edge may lie this much (m) below the edge; a point lower than the step
// offset by more than this is under it without a closer look.
constexpr float EDGE_POINT_SLACK = 0.02f;
// How much further (m) than it rose the capsule sweeps down onto the step's top.
constexpr float STEP_LANDING_REACH = 0.01f;
// Backing off along a grazing direction is capped at this many gaps.
constexpr float MAX_BACKOFF_FACTOR = 20.0f;

enum class Pass { Side, Down };
}  // namespace

struct CharacterController::Sweep {
    bool hit = false;
    float fraction = 1.0f;
    Vector3 normal{0.0f};
    Vector3 point{0.0f};
    const btCollisionObject* object = nullptr;
    int child = -1;
};

namespace {

// Closest solid hit of the controller's sweep shape, skipping itself, triggers and whatever its layer
// does not meet.
class ControllerSweep : public btCollisionWorld::ConvexResultCallback {
public:
    ControllerSweep(PhysicsWorld& world, const btCollisionObject* self, int layer, uint32_t exclude)
        : _world(world), _self(self), _layer(layer), _exclude(exclude) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == _self || !object->hasContactResponse()) return false;
        if (static_cast<PhysicsLink>(object->getUserIndex()) == PhysicsLink::None) return false;
        return _world.LayersAllow(_layer, _exclude, object);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        m_closestHitFraction = result.m_hitFraction;
        object = result.m_hitCollisionObject;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        point = result.m_hitPointLocal;
        child = -1;
        if (result.m_localShapeInfo && result.m_localShapeInfo->m_shapePart < 0)
            child = result.m_localShapeInfo->m_triangleIndex;
        return result.m_hitFraction;
    }

    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
    int child = -1;

private:
    PhysicsWorld& _world;
    const btCollisionObject* _self;
    int _layer;
    uint32_t _exclude;
};

// The deepest overlap of the sweep shape with solid, non-dynamic geometry.
class ControllerOverlap : public btCollisionWorld::ContactResultCallback {
public:
    ControllerOverlap(PhysicsWorld& world, const btCollisionObject& probe, const btCollisionObject* self,
                      int layer, uint32_t exclude)
        : _world(world), _probe(&probe), _self(self), _layer(layer), _exclude(exclude) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == _self || object == _probe || !object->hasContactResponse()) return false;
        if (static_cast<PhysicsLink>(object->getUserIndex()) == PhysicsLink::None) return false;
        // A simulated body leaning on the capsule must not shove it around.
        if (const Rigidbody* body = BodyOf(object); body && !body->IsKinematic()) return false;
        return _world.LayersAllow(_layer, _exclude, object);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float distance = point.getDistance();
        if (distance >= -PENETRATION_TOLERANCE || distance >= deepest) return 0;
        deepest = distance;
        // Bullet's normal points from the second object to the first.
        const bool probeFirst = wrapper0->getCollisionObject() == _probe;
        push = probeFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        return 0;
    }

    float deepest = 0.0f;
    btVector3 push{0, 0, 0};

private:
    PhysicsWorld& _world;
    const btCollisionObject* _probe;
    const btCollisionObject* _self;
    int _layer;
    uint32_t _exclude;
};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 Horizontal(const Vector3& v) {
    return Vector3(v.x, 0.0f, v.z);
}

}  // namespace

// One move of one controller: the passes, their hits and the flags, over the capsule's centre.
class CharacterController::Mover {
public:
    Mover(CharacterController& controller, PhysicsWorld& world, const Vector3& motion)
        : _c(controller),
          _world(world),
          _self(controller._object.get()),
          _layer(controller.GetSceneObject().Layer()),
          _motion(motion),
          _cosSlope(std::cos(glm::radians(std::clamp(controller._slopeLimit, 0.0f, 90.0f)))) {
        const Vector3 scale = glm::abs(controller.GetTransform().LossyScale());
        _radius = controller._radius * std::max(scale.x, scale.z);
        _halfHeight = std::max(controller._height * scale.y * 0.5f, _radius);
        _stepOffset = std::max(controller._stepOffset, 0.0f);
        // The capsule rests this far above what it stands on: the skin, or the contact gap when the
        // skin is thinner than that.
        _restGap = std::max(controller._skinWidth, CONTACT_GAP);
    }

    CollisionFlags flags = CollisionFlags::None;
    float travelled = 0.0f;

    Vector3 Depenetrate(Vector3 center) {
        btCollisionObject probe;
        probe.setCollisionShape(_c._sweepShape.get());
        for (int i = 0; i < MAX_DEPENETRATION; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
            ControllerOverlap overlap(_world, probe, _self, _layer, _c.ExcludeLayers());
            _world.Bullet().contactTest(&probe, overlap);
            if (overlap.deepest >= 0) break;
            center += ToGlm(overlap.push) * (-overlap.deepest + CONTACT_GAP);
        }
        return center;
    }

    // Sweeps from `center` by `motion`; on a hit, `advance` is how far the capsule may go along the
    // motion, backed off to the contact gap.
    Sweep Cast(const Vector3& center, const Vector3& motion, float& advance) const {
        Sweep sweep;
        const float length = glm::length(motion);
        advance = length;
        if (length < MIN_SWEEP) {
            advance = 0.0f;
            return sweep;
        }
        const btTransform from(btQuaternion::getIdentity(), ToBt(center));
        const btTransform to(btQuaternion::getIdentity(), ToBt(center + motion));
        ControllerSweep callback(_world, _self, _layer, _c.ExcludeLayers());
        _world.Bullet().convexSweepTest(_c._sweepShape.get(), from, to, callback);
        if (!callback.hasHit()) return sweep;
        sweep.hit = true;
        sweep.fraction = callback.m_closestHitFraction;
        sweep.normal = glm::normalize(ToGlm(callback.normal));
        sweep.point = ToGlm(callback.point);
        sweep.object = callback.object;
        sweep.child = callback.child;
        const Vector3 direction = motion / length;
        const float facing = std::max(-glm::dot(direction, sweep.normal), 1.0f / MAX_BACKOFF_FACTOR);
        advance = std::max(sweep.fraction * length - CONTACT_GAP / facing, 0.0f);
        return sweep;
    }

    bool Walkable(const Vector3& normal) const { return normal.y >= _cosSlope - 1e-4f; }

    // Whether the ground under a hit is walkable: its contact normal, or else the face next to the
    // contact on the side the capsule stands on (`toward`), since the rounded bottom meets edges at a
    // slant the surface does not have.
    bool WalkableGround(const Sweep& sweep, const Vector3& toward) const {
        if (Walkable(sweep.normal)) return true;
        return sweep.normal.y > 0 && WalkableFace(sweep, toward);
    }

    // Whether the face of the hit object just beside the contact, on the side of `toward`, is walkable;
    // `top`, when given and the face is found, gets its height.
    bool WalkableFace(const Sweep& sweep, Vector3 toward, float* top = nullptr) const {
        toward = Horizontal(toward);
        const float length = glm::length(toward);
        toward = length > 1e-6f ? toward / length : Vector3(0.0f);
        const btVector3 from = ToBt(sweep.point + toward * 0.02f + Vector3(0.0f, 0.05f, 0.0f));
        const btVector3 to = from - btVector3(0, 0.1f, 0);
        btCollisionWorld::ClosestRayResultCallback ray(from, to);
        btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
        btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(sweep.object),
                                        sweep.object->getCollisionShape(), sweep.object->getWorldTransform(),
                                        ray);
        if (!ray.hasHit()) return false;
        if (top) *top = ray.m_hitPointWorld.y();
        return Walkable(glm::normalize(ToGlm(ray.m_hitNormalWorld)));
    }

    // Standing on something, so the ground the step offset is measured from is under the capsule.
    bool Standing() const { return _c._isGrounded || HasFlags(flags, CollisionFlags::Below); }

    // The height of what the capsule stands on: its bottom rests the rest gap above it.
    float Ground(const Vector3& center) const { return center.y - _halfHeight - _restGap; }

    // How high above the ground the top of what was hit lies, moving `ahead`. Bullet's contact points on
    // an edge may lie a few millimetres low, so the face found beyond the edge gives the height.
    float HeightAboveGround(const Sweep& sweep, const Vector3& center, const Vector3& ahead) const {
        float top = sweep.point.y;
        WalkableFace(sweep, ahead, &top);
        return top - Ground(center);
    }

    // Whether a side hit may be walked up: its contact normal is gentle enough, and it is not the edge of
    // something higher than the step offset, which the rounded bottom meets at a slant gentle enough to
    // ride up on. A slope's own face on the capsule's side tells a slope from an edge.
    bool Climbable(const Sweep& sweep, const Vector3& center) const {
        if (!Walkable(sweep.normal)) return false;
        if (!Standing() || sweep.point.y - Ground(center) <= _stepOffset - EDGE_POINT_SLACK) return true;
        if (WalkableFace(sweep, center - sweep.point)) return true;
        return HeightAboveGround(sweep, center, sweep.point - center) <= _stepOffset + STEP_CLEARANCE;
    }

    CollisionFlags Classify(const Sweep& sweep, const Vector3& center, Pass pass, bool walkable) const {
        if (pass == Pass::Down || walkable) return CollisionFlags::Below;
        if (sweep.point.y > center.y + _halfHeight - _radius) return CollisionFlags::Above;
        return CollisionFlags::Sides;
    }

    void Record(const Sweep& sweep, const Vector3& direction) {
        ControllerColliderHit hit;
        hit.controller = &_c;
        hit.collider = ColliderOf(sweep.object, sweep.child);
        if (!hit.collider) return;
        hit.rigidbody = hit.collider->AttachedRigidbody();
        hit.transform = &hit.collider->GetTransform();
        hit.point = sweep.point;
        hit.normal = sweep.normal;
        hit.moveDirection = direction;
        hit.moveLength = travelled;
        _c._hits.push_back(hit);
    }

    // Collide and slide: move, and on each hit keep the part of the rest of the motion that runs along
    // the surfaces met so far.
    // Returns true when a downward slide came to rest on walkable ground.
    bool Slide(Vector3& center, const Vector3& motion, Pass pass, bool mayStep) {
        Vector3 remaining = motion;
        Vector3 planes[MAX_SLIDES];
        int planeCount = 0;
        bool stepped = false;
        for (int i = 0; i < MAX_SLIDES; ++i) {
            const float length = glm::length(remaining);
            if (length < MIN_SWEEP) return false;
            const Vector3 direction = remaining / length;
            float advance = 0.0f;
            const Sweep sweep = Cast(center, remaining, advance);
            center += direction * advance;
            travelled += advance;
            if (!sweep.hit) return false;
            const bool walkable = pass == Pass::Side ? Climbable(sweep, center) : Walkable(sweep.normal);
            flags |= Classify(sweep, center, pass, walkable);
            Record(sweep, direction);
            Vector3 rest = remaining - direction * advance;

            if (pass == Pass::Down) {
                // Ground that holds stops the fall; steeper ground lets it slide off.
                if (WalkableGround(sweep, center - sweep.point) || OntoStep(sweep, center)) return true;
                rest -= sweep.normal * glm::dot(rest, sweep.normal);
            } else {
                if (mayStep && !stepped && !walkable && IsStep(sweep, center)) {
                    stepped = true;
                    if (StepUp(center, Horizontal(rest))) return false;
                }
                // Too steep to climb: it blocks like a wall, whatever it leans.
                Vector3 plane = sweep.normal;
                if (!walkable && plane.y > 0) {
                    const Vector3 flat = Horizontal(plane);
                    if (glm::length(flat) > 1e-4f) plane = glm::normalize(flat);
                }
                rest -= plane * glm::dot(rest, plane);
                if (planeCount < MAX_SLIDES) planes[planeCount++] = plane;
                // In a crease, run along it; in a corner of three, stop.
                for (int p = 0; p + 1 < planeCount; ++p) {
                    if (glm::dot(rest, planes[p]) >= 0) continue;
                    Vector3 crease = glm::cross(planes[p], plane);
                    const float creaseLength = glm::length(crease);
                    if (creaseLength < 1e-4f) continue;
                    crease /= creaseLength;
                    rest = crease * glm::dot(rest, crease);
                    for (int q = 0; q + 1 < planeCount; ++q)
                        if (q != p && glm::dot(rest, planes[q]) < -1e-6f) return false;
                    break;
                }
            }
            // Never turn back against the wish: that is how capsules jitter in corners.
            if (glm::dot(rest, motion) <= 0) return false;
            remaining = rest;
        }
        return false;
    }

    bool IsStep(const Sweep& sweep, const Vector3& center) const {
        if (_stepOffset <= 0 || Walkable(sweep.normal) || !Standing()) return false;
        return sweep.point.y - Ground(center) <= _stepOffset + STEP_CLEARANCE;
    }

    // The edge of a step the capsule walks onto holds it, so that a pull down does not slide it back
    // off while the side passes carry its rounded bottom up and over, however little it moves a frame.
    bool OntoStep(const Sweep& sweep, const Vector3& center) const {
        const Vector3 ahead = Horizontal(sweep.point - center);
        if (glm::dot(ahead, Horizontal(_motion)) <= 0 || !IsStep(sweep, center)) return false;
        return WalkableGround(sweep, ahead);
    }

    // Up until the sweep shape's bottom clears the step offset above the ground, across, then down
    // onto ground; kept only if that ground is walkable. The sweep shape's bottom is the contact gap
    // above the ground, so rising by the offset less that gap (plus the clearance) clears a step of
    // the offset and nothing higher.
    bool StepUp(Vector3& center, const Vector3& across) {
        if (glm::length(across) < MIN_SWEEP) return false;
        float up = 0.0f;
        Cast(center, Vector3(0.0f, _stepOffset + STEP_CLEARANCE - CONTACT_GAP, 0.0f), up);
        if (up < STEP_CLEARANCE) return false;
        const Vector3 raised = center + Vector3(0.0f, up, 0.0f);
        float forward = 0.0f;
        const Sweep ahead = Cast(raised, across, forward);
        if (forward < MIN_SWEEP * 10.0f) return false;
        const Vector3 moved = raised + glm::normalize(across) * forward;
        float down = 0.0f;
        const Sweep ground = Cast(moved, Vector3(0.0f, -(up + STEP_LANDING_REACH), 0.0f), down);
        if (!ground.hit || !WalkableGround(ground, across)) return false;
        if (HeightAboveGround(ground, center, across) > _stepOffset + STEP_CLEARANCE) return false;
        const Vector3 landed = moved - Vector3(0.0f, down, 0.0f);
        if (landed.y < center.y - 1e-4f) return false;
        center = landed;
        travelled += forward;
        flags |= CollisionFlags::Below;
        Record(ground, Vector3(0.0f, -1.0f, 0.0f));
        if (ahead.hit) {
            flags |= Classify(ahead, moved, Pass::Side, Walkable(ahead.normal));
            Record(ahead, glm::normalize(across));
        }
        return true;
    }

    // Down to walkable ground within the step offset, for a capsule that stood on ground before; off an
    // edge it slides down the way a ball would. Without ground to land on it stays where it was.
    void Snap(Vector3& center) {
        if (_stepOffset <= 0) return;
        const Vector3 start = center;
        const CollisionFlags before = flags;
        const size_t hitCount = _c._hits.size();
        const float travelledBefore = travelled;
        if (Slide(center, Vector3(0.0f, -_stepOffset, 0.0f), Pass::Down, false)) return;
        center = start;
        flags = before;
        travelled = travelledBefore;
        _c._hits.resize(hitCount);
    }

private:
    CharacterController& _c;
    PhysicsWorld& _world;
    const btCollisionObject* _self;
    int _layer;
    Vector3 _motion;
    float _cosSlope;
    float _radius = 0.0f;
    float _halfHeight = 0.0f;
    float _stepOffset = 0.0f;
    float _restGap = 0.0f;
};

// ---------------------------------------------------------------- component

CharacterController::CharacterController() {
    _isController = true;
}

CharacterController::~CharacterController() = default;

void CharacterController::OnEnable() {
    Collider::OnEnable();
    RebuildSweepShape();
}

std::unique_ptr<btCollisionShape> CharacterController::MakeShape(const Vector3& scale) {
    const float radius = std::abs(_radius) * std::max(scale.x, scale.z);
    const float height = std::abs(_height) * scale.y;
    if (!(radius > 0)) return nullptr;
    RebuildSweepShape();
    return std::make_unique<btCapsuleShape>(radius, std::max(height - 2.0f * radius, 0.0f));
}

void CharacterController::RebuildSweepShape() {
    const Vector3 scale = glm::abs(GetTransform().LossyScale());
    const float radius = std::abs(_radius) * std::max(scale.x, scale.z);
    const float height = std::abs(_height) * scale.y;
    const float cylinder = std::max(height - 2.0f * radius, 0.0f);
    const float inflated = radius + std::max(_skinWidth - CONTACT_GAP, 0.0f);
    if (_sweepShape && inflated == _sweepRadius && cylinder * 0.5f == _sweepHalfHeight) return;
    _sweepShape = std::make_unique<btCapsuleShape>(std::max(inflated, 1e-4f), cylinder);
    _sweepRadius = inflated;
    _sweepHalfHeight = cylinder * 0.5f;
}

// A size that is not a number would pass every clamp and leave a capsule that falls through the
// world; the setter keeps the current value instead.
bool CharacterController::RefusesNonFinite(const char* setter, const Vector3& value) const {
    if (Finite(value)) return false;
    Log::Error(fmt::format("CharacterController on '{}': {} refuses a value that is not finite; the current one "
                           "is kept",
                           Name(), setter),
               this);
    return true;
}

bool CharacterController::RefusesNonFinite(const char* setter, float value) const {
    return RefusesNonFinite(setter, Vector3(value));
}

void CharacterController::SetSlopeLimit(float degrees) {
    if (RefusesNonFinite("SetSlopeLimit", degrees)) return;
    _slopeLimit = std::clamp(degrees, 0.0f, 180.0f);
}
void CharacterController::SetStepOffset(float metres) {
    if (RefusesNonFinite("SetStepOffset", metres)) return;
    _stepOffset = std::max(metres, 0.0f);
}
void CharacterController::SetMinMoveDistance(float metres) {
    if (RefusesNonFinite("SetMinMoveDistance", metres)) return;
    _minMoveDistance = std::max(metres, 0.0f);
}

void CharacterController::SetSkinWidth(float metres) {
    if (RefusesNonFinite("SetSkinWidth", metres)) return;
    _skinWidth = std::max(metres, 0.0f);
    RebuildSweepShape();
}

void CharacterController::SetCenter(const Vector3& center) {
    if (RefusesNonFinite("SetCenter", center)) return;
    _center = center;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    if (RefusesNonFinite("SetRadius", radius)) return;
    _radius = std::abs(radius);
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    if (RefusesNonFinite("SetHeight", height)) return;
    _height = std::abs(height);
    ShapeChanged();
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!IsInWorld() || !_sweepShape || !_object) {
        Log::Error(
            fmt::format("CharacterController on '{}': Move needs an active, enabled controller", Name()),
            this);
        return CollisionFlags::None;
    }
    if (!Finite(motion)) {
        Log::Error(
            fmt::format("CharacterController on '{}': Move ignores a motion that is not a number", Name()),
            this);
        return CollisionFlags::None;
    }
    PhysicsWorld& world = *_world;
    world.Sync();
    Transform& t = GetTransform();
    const Vector3 start = t.Position();
    const float dt = Time::DeltaTime();
    if (glm::length(motion) < _minMoveDistance) {
        _velocity = Vector3(0.0f);
        return CollisionFlags::None;
    }

    const Vector3 offset = _center * t.LossyScale();
    Vector3 center = start + offset;
    Mover mover(*this, world, motion);
    _hits.clear();
    // Placed, grown or run into: out of overlaps first, so the sweeps start clear.
    center = mover.Depenetrate(center);

    const Vector3 side = motion.y > 0 ? motion : Horizontal(motion);
    mover.Slide(center, side, Pass::Side, true);
    if (motion.y < 0) mover.Slide(center, Vector3(0.0f, motion.y, 0.0f), Pass::Down, false);
    if (_isGrounded && motion.y <= 0 && !HasFlags(mover.flags, CollisionFlags::Below)) mover.Snap(center);

    _collisionFlags = mover.flags;
    _isGrounded = HasFlags(mover.flags, CollisionFlags::Below);
    const Vector3 end = center - offset;
    _velocity = dt > 0 ? (end - start) / dt : Vector3(0.0f);

    const bool synced = world.IsSynced();
    if (end != start) t.SetPosition(end);
    _pushedMatrix = t.LocalToWorldMatrix();
    _object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    _object->setInterpolationWorldTransform(_object->getWorldTransform());
    world.Bullet().updateSingleAabb(_object.get());
    // Only this transform moved; with nothing below it the world is still in step.
    if (synced && GetSceneObject().ChildCount() == 0) world.MarkSynced();

    if (!_hits.empty()) {
        // The hits go out from a second buffer, so a callback may move this controller again, and
        // both buffers keep their memory from move to move. A move from inside a callback uses a
        // buffer of its own.
        std::vector<ControllerColliderHit> nested;
        std::vector<ControllerColliderHit>& hits = _sendingHits ? nested : _sentHits;
        hits.clear();
        hits.swap(_hits);
        const bool outermost = !_sendingHits;
        _sendingHits = true;
        Ref<CharacterController> alive(this);
        for (size_t i = 0; alive && i < hits.size(); ++i) world.SendControllerHit(*this, hits[i]);
        if (alive && outermost) _sendingHits = false;
    }
    return _collisionFlags;
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::CharacterController)
