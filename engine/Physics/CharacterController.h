#pragma once

#include <memory>
#include <vector>

#include "engine/Core/Event.h"
#include "engine/Physics/Collider.h"

class btCapsuleShape;

namespace engine {

class CharacterController;

// Which parts of the capsule touched something during a move, combinable.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// True when every bit of `flag` is set in `flags`.
constexpr bool HasFlags(CollisionFlags flags, CollisionFlags flag) {
    return (flags & flag) == flag;
}

// One contact of a controller's move, raised once the move is done. From here the caller may push
// the body it touched.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    // The collider's body; null for a static collider.
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    // On the collider's surface, world space.
    Vector3 point{0.0f};
    // Away from the collider, towards the capsule.
    Vector3 normal{0.0f};
    // The direction the capsule was travelling in when it touched (unit length).
    Vector3 moveDirection{0.0f};
    // How far the capsule had travelled in this move when it touched, in metres.
    float moveLength = 0.0f;
};

// An upright capsule moved by code: Move sweeps it through the world, sliding along what it meets,
// stepping up low steps, keeping to the ground and never passing through anything solid. It ignores
// the object's rotation; its centre is an offset in world axes, so with the centre at half the height
// the object's origin is the capsule's bottom. Dynamic bodies block it and are not pushed by it;
// triggers let it through and see it enter and leave.
class CharacterController : public Collider {
    CAMPER_FIELDS(CharacterController, Collider, _slopeLimit, _stepOffset, _skinWidth, _minMoveDistance,
                  _center, _radius, _height)
public:
    CharacterController();
    ~CharacterController() override;

    // Moves by `motion` (metres, world space) now: the transform is at its new place when this
    // returns and every query sees it. Collisions of the move are raised before it returns.
    CollisionFlags Move(const Vector3& motion);

    // Touching ground after the last move.
    bool IsGrounded() const { return _isGrounded; }
    CollisionFlags Flags() const { return _collisionFlags; }
    // What the last move covered divided by its frame time; zero for a zero frame time.
    Vector3 Velocity() const { return _velocity; }

    // The setters refuse a value that is not finite (logged) and keep the current one.
    float SlopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees);
    float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float metres);
    float SkinWidth() const { return _skinWidth; }
    void SetSkinWidth(float metres);
    float MinMoveDistance() const { return _minMoveDistance; }
    void SetMinMoveDistance(float metres);
    Vector3 Center() const { return _center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);

    // Every contact of a move, after the move; behaviours of the object also get
    // OnControllerColliderHit.
    Event<const ControllerColliderHit&> ColliderHit;

protected:
    void OnEnable() override;
    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) override;
    Vector3 ShapeCenter() const override { return _center; }
    bool FollowsRotation() const override { return false; }
    bool CanAttachToBody() const override { return false; }

private:
    struct Sweep;
    class Mover;
    friend class Mover;

    void RebuildSweepShape();
    // True, with a log line naming the setter, when the value is not finite.
    bool RefusesNonFinite(const char* setter, float value) const;
    bool RefusesNonFinite(const char* setter, const Vector3& value) const;

    // degrees from level; 45 climbs ramps and stairs' slopes but not rock faces
    float _slopeLimit = 45.0f;
    // metres; 0.3 climbs kerbs and stairs, not crates
    float _stepOffset = 0.3f;
    // metres kept between the capsule and what it touches, so moves never start inside anything;
    // 0.08 is a tenth-ish of a person-sized radius, large enough to be numerically safe
    float _skinWidth = 0.08f;
    // metres; a shorter move does nothing. 0 moves for every request
    float _minMoveDistance = 0.0f;
    // metres in world axes from the object's origin; (0, 1, 0) with height 2 puts the origin at the feet
    Vector3 _center{0.0f, 1.0f, 0.0f};
    // metres; 0.5 is a person-sized capsule
    float _radius = 0.5f;
    // metres end to end; 2 is a person-sized capsule
    float _height = 2.0f;

    bool _isGrounded = false;
    CollisionFlags _collisionFlags = CollisionFlags::None;
    Vector3 _velocity{0.0f};
    std::unique_ptr<btCapsuleShape> _sweepShape;
    float _sweepRadius = 0.0f;
    float _sweepHalfHeight = 0.0f;
    std::vector<ControllerColliderHit> _hits;
    std::vector<ControllerColliderHit> _sentHits;
    bool _sendingHits = false;
};

}  // namespace engine
