/*
 * Times one frame of a capsule walking a random course of boxes, with the engine's controller and
 * with Bullet's, then times ray and sphere queries among boxes laid out the same way. The layout
 * and the walking inputs are computed from fixed seeds and frame numbers, so both courses get the
 * same work. Each move benchmark first walks one untimed lap to count frames that end in overlap,
 * clears the distance sum, then times single frames, with the course restarting itself at the end
 * of a lap. The query benchmarks build a scene of their own and take 256 prepared rays in turn.
 */
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/CharacterController.h"
#include "engine/Physics/Physics.h"

using namespace engine;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float GRAVITY = 9.81f;
// Frames of one lap of the course; then the walker goes back to the start.
constexpr int COURSE_FRAMES = 600;
// Side of the square that box centres fall in, -60 to 60 on x and z. The floor is twice as wide,
// so a box at the very edge still stands on it.
constexpr float FIELD = 120.0f;

struct Box {
    Vector3 center, size;
};

// The same field for every benchmark: a floor and `count` crates, walls and kerbs scattered at random
// (seeded), leaving the start clear.
std::vector<Box> Field(int count) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-FIELD * 0.5f, FIELD * 0.5f);
    std::uniform_real_distribution<float> side(0.3f, 3.0f);
    std::uniform_real_distribution<float> tall(0.1f, 2.5f);
    std::vector<Box> boxes;
    // Counts the boxes kept, not the tries, so a rejected box is replaced and the result holds
    // `count` of them. Boxes may overlap one another.
    while (static_cast<int>(boxes.size()) < count) {
        const Vector3 size(side(rng), tall(rng), side(rng));
        // Half the height as the centre's y rests the box on the floor's top at y = 0: a crate 2 m
        // tall is centred at y = 1.
        const Vector3 center(place(rng), size.y * 0.5f, place(rng));
        // Measured on the ground to the box's centre. Sides are at most 3 m, so a corner reaches
        // about 2.1 m inward at most and the nearest 1.8 m stay free.
        if (glm::length(Vector3(center.x, 0, center.z)) < 4.0f) continue;
        boxes.push_back({center, size});
    }
    return boxes;
}

// The wish velocity of each frame of the lap: a walk that turns, speeds up and slows down, the same for
// every walker.
Vector3 Wish(int frame) {
    // Time comes from the frame number, not from a clock, so the path does not depend on how fast
    // the benchmark runs. Frame 0 gives heading 0 and speed 4, a wish of (0, 0, 4).
    const float t = static_cast<float>(frame) * FRAME;
    const float heading = 0.6f * t + 1.5f * std::sin(0.4f * t);
    // Swings between 2 and 6 m/s, so the walker is asked to move on every frame.
    const float speed = 4.0f + 2.0f * std::sin(1.3f * t);
    return Vector3(std::sin(heading) * speed, 0.0f, std::cos(heading) * speed);
}

// Our controller on the course, in an engine runtime.
class OurCourse {
public:
    // The runtime is a member, so it already exists when this body creates scene objects.
    explicit OurCourse(int boxes) {
        SceneObject* floor = SceneObject::Create("Floor");
        // The floor is 1 m thick, so a centre half a metre down puts its top at y = 0.
        floor->GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->SetSize(Vector3(FIELD * 2, 1, FIELD * 2));
        for (const Box& b : Field(boxes)) {
            SceneObject* object = SceneObject::Create("Box");
            object->GetTransform().SetPosition(b.center);
            object->AddComponent<BoxCollider>()->SetSize(b.size);
        }
        controller = SceneObject::Create("Walker")->AddComponent<CharacterController>();
        _runtime.Tick(FRAME);
        // Comes after the tick, so a lap begins from the same state whatever the tick did to the
        // walker.
        Restart();
    }

    // Clears the state carried from frame to frame but leaves `moved`, which goes on adding up
    // across laps.
    void Restart() {
        controller->GetTransform().SetPosition(Vector3(0, 0.08f, 0));
        _fall = 0;
        _frame = 0;
    }

    void Frame() {
        if (_frame == COURSE_FRAMES) Restart();
        const Vector3 wish = Wish(_frame++);
        // Move is given a displacement, so the fall speed is kept here. From rest the first frame
        // gives -9.81 / 60 = -0.1635 m/s, a drop of about 2.7 mm.
        _fall -= GRAVITY * FRAME;
        const Vector3 before = controller->GetTransform().Position();
        const CollisionFlags flags = controller->Move(Vector3(wish.x, _fall, wish.z) * FRAME);
        // Without this reset the fall speed would build up while standing, and a step off a kerb
        // would begin at that speed.
        if (HasFlags(flags, CollisionFlags::Below)) _fall = 0;
        // Measures the distance really covered, so a frame blocked by a wall adds less than its
        // wish. The jump back to the start happens before `before` is read and is not counted.
        moved += glm::length(controller->GetTransform().Position() - before);
    }

    // Frames of one lap that end with the capsule overlapping a box by more than a millimetre.
    int OverlappingFramesInALap() {
        Restart();
        int overlapping = 0;
        for (int i = 0; i < COURSE_FRAMES; ++i) {
            Frame();
            const Vector3 feet = controller->GetTransform().Position();
            const float r = controller->Radius() - 0.001f;
            // The capsule's end spheres are centred 0.5 and 1.5 above the feet; a controller
            // radius of 0.5 makes the probe span 0.001 to 1.999 m, so resting on the floor does
            // not count.
            for (Collider* c :
                 Physics::OverlapCapsule(feet + Vector3(0, 0.5f, 0), feet + Vector3(0, 1.5f, 0), r))
                if (c != controller) {
                    // The walker's own collider is passed over, and the break counts a frame once
                    // however many boxes it overlaps.
                    ++overlapping;
                    break;
                }
        }
        Restart();
        return overlapping;
    }

    CharacterController* controller = nullptr;
    double moved = 0;

private:
    Runtime _runtime;
    float _fall = 0;
    int _frame = 0;
};

// Bullet's own kinematic character controller on the same course with the same inputs.
class PeerCourse {
public:
    explicit PeerCourse(int boxes) {
        // Must be in place before the ghost is added: this callback fills the ghost's own list of
        // overlapping pairs, which the controller reads to push itself out of boxes.
        _broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&_ghostPairs);
        _world.setGravity(btVector3(0, -GRAVITY, 0));
        AddBox(Vector3(0, -0.5f, 0), Vector3(FIELD * 2, 1, FIELD * 2));
        for (const Box& b : Field(boxes)) AddBox(b.center, b.size);
        // The shape is set before the ghost joins the world, because adding an object computes its
        // bounds from its shape.
        _ghost.setCollisionShape(&_capsule);
        _ghost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
        // Bullet's default filter needs both sides to agree: the ghost accepts static objects
        // here, and the mask in AddBox accepts characters.
        _world.addCollisionObject(&_ghost, btBroadphaseProxy::CharacterFilter,
                                  btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
        _controller =
            std::make_unique<btKinematicCharacterController>(&_ghost, &_capsule, 0.3f, btVector3(0, 1, 0));
        _controller->setGravity(btVector3(0, -GRAVITY, 0));
        _controller->setMaxSlope(glm::radians(45.0f));
        Restart();
    }

    // Members die in reverse order, so the ghost and the boxes would go before the world that
    // still holds bare pointers to them. They are taken out of it first.
    ~PeerCourse() {
        _world.removeCollisionObject(&_ghost);
        for (auto& object : _objects) _world.removeCollisionObject(object.get());
    }

    void Restart() {
        // Bullet places a capsule by its centre, so y = 1 puts the lower end of the 2 m capsule at
        // y = 0.
        _controller->warp(btVector3(0, 1.0f, 0));
        _frame = 0;
    }

    void Frame() {
        if (_frame == COURSE_FRAMES) Restart();
        const Vector3 wish = Wish(_frame++);
        const btVector3 before = _ghost.getWorldTransform().getOrigin();
        // Bullet takes a displacement per step here, not a velocity, hence the product with FRAME.
        // The fall is left to the controller and its own gravity.
        _controller->setWalkDirection(btVector3(wish.x, 0, wish.z) * FRAME);
        // Runs the character's step directly; the world itself is not stepped, so the time is the
        // controller's alone.
        _controller->updateAction(&_world, FRAME);
        moved += (_ghost.getWorldTransform().getOrigin() - before).length();
    }

    // How far into a box the capsule got during the overlap lap (m, negative).
    float deepest = 0;

    int OverlappingFramesInALap() {
        Restart();
        int overlapping = 0;
        for (int i = 0; i < COURSE_FRAMES; ++i) {
            Frame();
            // The same test: the capsule shrunk by a millimetre against every box.
            btCapsuleShape probeShape(0.499f, 1.0f);
            // A separate object takes the ghost's pose, so the test leaves the ghost as it is.
            btCollisionObject probe;
            probe.setCollisionShape(&probeShape);
            probe.setWorldTransform(_ghost.getWorldTransform());
            struct Any : btCollisionWorld::ContactResultCallback {
                const btCollisionObject* ghost = nullptr;
                bool hit = false;
                float deepest = 0;
                // Replaces the usual group and mask test: everything but the ghost counts, since
                // the probe lies inside the ghost's capsule and would hit it on every frame.
                bool needsCollision(btBroadphaseProxy* proxy) const override {
                    return proxy->m_clientObject != ghost;
                }
                btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                                         const btCollisionObjectWrapper*, int, int) override {
                    // A negative distance means penetration. As `deepest` starts at 0, contacts
                    // with a gap change neither result.
                    hit |= p.getDistance() < 0;
                    deepest = std::min(deepest, static_cast<float>(p.getDistance()));
                    return 0;
                }
            } any;
            any.ghost = &_ghost;
            _world.contactTest(&probe, any);
            overlapping += any.hit;
            // Adds back the millimetre taken off the probe: a probe depth of -0.004 means the full
            // capsule was 5 mm inside.
            deepest = std::min(deepest, any.deepest - 0.001f);
        }
        Restart();
        return overlapping;
    }

    double moved = 0;

private:
    void AddBox(const Vector3& center, const Vector3& size) {
        // btBoxShape takes half extents. Bullet keeps bare pointers to shapes and objects, so each
        // is allocated on its own and stays put when the vectors grow.
        _shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        _objects.push_back(std::make_unique<btCollisionObject>());
        _objects.back()->setCollisionShape(_shapes.back().get());
        _objects.back()->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(center.x, center.y, center.z)));
        // The XOR clears the static bit from the full mask, so boxes do not pair with each other.
        _world.addCollisionObject(_objects.back().get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }

    // The order matters: the world takes the addresses of the four members before it, so they must
    // be built earlier and destroyed later.
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
    btGhostPairCallback _ghostPairs;
    // The same person-sized capsule: radius 0.5, 2 m end to end.
    btCapsuleShape _capsule{0.5f, 1.0f};
    btPairCachingGhostObject _ghost;
    std::unique_ptr<btKinematicCharacterController> _controller;
    std::vector<std::unique_ptr<btBoxShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
    int _frame = 0;
};

void BM_CapsuleMove(benchmark::State& state) {
    OurCourse course(static_cast<int>(state.range(0)));
    state.counters["overlaps/lap"] = course.OverlappingFramesInALap();
    // The overlap lap has added to the distance too; clearing it makes m/move an average over the
    // timed frames.
    course.moved = 0;
    for (auto _ : state) course.Frame();
    state.counters["m/move"] = benchmark::Counter(course.moved / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CapsuleMove)->Arg(1000);

void BM_PeerKinematicMove(benchmark::State& state) {
    PeerCourse course(static_cast<int>(state.range(0)));
    state.counters["overlaps/lap"] = course.OverlappingFramesInALap();
    state.counters["deepest mm"] = -course.deepest * 1000;
    course.moved = 0;
    for (auto _ : state) course.Frame();
    state.counters["m/move"] = benchmark::Counter(course.moved / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PeerKinematicMove)->Arg(1000);

// Queries as the foundation's shared-buffer helpers make them, among the course's boxes.
class QueryField {
public:
    explicit QueryField(int boxes) {
        for (const Box& b : Field(boxes)) {
            SceneObject* object = SceneObject::Create("Box");
            object->GetTransform().SetPosition(b.center);
            object->AddComponent<BoxCollider>()->SetSize(b.size);
        }
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> place(-FIELD * 0.5f, FIELD * 0.5f);
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        for (auto& ray : rays) {
            const float a = angle(rng);
            // Rays start 1 m up and sink 0.05 for each metre forward, so they near y = 0 at the 20
            // m range used below. This scene has no floor, so hits come from boxes.
            ray = Ray(Vector3(place(rng), 1.0f, place(rng)), Vector3(std::sin(a), -0.05f, std::cos(a)));
        }
        // No tick runs in this scene, so the new positions are passed to physics explicitly before
        // the first query.
        Physics::SyncTransforms();
    }

    Runtime runtime;
    std::array<Ray, 256> rays;
};

void BM_RaycastOptimized(benchmark::State& state) {
    QueryField field(static_cast<int>(state.range(0)));
    std::array<RaycastHit, 32> hits;
    size_t next = 0;
    int found = 0;
    for (auto _ : state) {
        // 256 is a power of two, so the mask wraps the index: 255 is followed by 0.
        const Ray& ray = field.rays[next++ & 255];
        const int count = Physics::RaycastNonAlloc(ray, hits, 20.0f);
        // The scan does not rely on the hits being sorted. -1 stands for no hit, and equal
        // distances keep the earlier one.
        int closest = -1;
        for (int i = 0; i < count; ++i)
            if (closest < 0 || hits[i].distance < hits[closest].distance) closest = i;
        found += closest >= 0;
        benchmark::DoNotOptimize(closest);
    }
    state.counters["hit rate"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaycastOptimized)->Arg(1000);

// Uses the same rays and range as the buffer version above, but leaves finding the hit to a single
// engine call, so the two times can be compared.
void BM_RaycastClosest(benchmark::State& state) {
    QueryField field(static_cast<int>(state.range(0)));
    RaycastHit hit;
    size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(field.rays[next++ & 255], hit, 20.0f));
}
BENCHMARK(BM_RaycastClosest)->Arg(1000);

// Uses just the origins of the rays, as centres of 2 m spheres; `found` reports the mean number of
// colliders per query.
void BM_OverlapSphereOptimized(benchmark::State& state) {
    QueryField field(static_cast<int>(state.range(0)));
    std::array<Collider*, 64> found{};
    size_t next = 0;
    int total = 0;
    for (auto _ : state) {
        const int count = Physics::OverlapSphereNonAlloc(field.rays[next++ & 255].Origin(), 2.0f, found);
        total += count;
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(total) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OverlapSphereOptimized)->Arg(1000);

}  // namespace
