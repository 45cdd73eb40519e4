/*
 * Checks the physics query helpers against small scenes of box and capsule colliders. The casts
 * are tested for skipping a given hierarchy and for what they report on a miss, the overlaps for
 * their shared result buffer, and the aim ray for its offset and spread.
 */
#include <gtest/gtest.h>

#include "engine/Math/Random.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/CapsuleCollider.h"
#include "engine/Physics/SphereCollider.h"
#include "foundation/Utilities/PhysicsUtils.h"
#include "tests/support/EngineTest.h"

using namespace engine;

class PhysicsUtilsTest : public testing_support::EngineTest {
protected:
    BoxCollider* Box(const char* name, const Vector3& at, const Vector3& size = {1, 1, 1}, Transform* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->GetTransform().SetPosition(at);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
};

TEST_F(PhysicsUtilsTest, CastsSkipTheIgnoredHierarchy) {
    SceneObject* character = SceneObject::Create("character");
    SceneObject* body = SceneObject::Create("body", &character->GetTransform());
    auto* capsule = body->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    // The shield's near face is at 1 - 0.1 = 0.9 and the wall's at 5 - 0.5 = 4.5, the distances
    // expected below. The ray starts inside the capsule, which is not reported even when nothing
    // is ignored.
    Box("shield", {0, 0, 1}, {1, 1, 0.2f}, &character->GetTransform());
    Box("wall", {0, 0, 5}, {4, 4, 1});
    const Ray ray({0, 0, 0}, {0, 0, 1});

    RaycastHit hit;
    ASSERT_TRUE(PhysicsUtils::RaycastOptimized(ray, 20, hit, PhysicsUtils::AllLayers, &character->GetTransform()));
    EXPECT_EQ(hit.collider->Name(), "wall");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    EXPECT_NEAR(PhysicsUtils::RaycastOptimizedClosestDistance(ray, 20), 0.9f, 1e-3);  // the shield, not ignored
    EXPECT_TRUE(PhysicsUtils::SphereCastOptimized(ray, 0.2f, 20, PhysicsUtils::AllLayers, &character->GetTransform()));

    // Nothing but the ignored hierarchy in reach.
    EXPECT_FALSE(PhysicsUtils::RaycastOptimized(ray, 2, hit, PhysicsUtils::AllLayers, &character->GetTransform()));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, 0.0f);
    // A miss gives infinity, so a caller can compare distances without a special case.
    EXPECT_EQ(PhysicsUtils::RaycastOptimizedClosestDistance(ray, 2, PhysicsUtils::AllLayers, &character->GetTransform()),
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(PhysicsUtils::SphereCastOptimizedClosestDistance(ray, 0.2f, 2, PhysicsUtils::AllLayers,
                                                               &character->GetTransform()),
              std::numeric_limits<float>::infinity());
    EXPECT_EQ(PhysicsUtils::AllLayers, 0x7FFFFFFFu);
}

TEST_F(PhysicsUtilsTest, OverlapsFillTheSharedBufferUpToItsSize) {
    // Seventy crates in rows of ten, all within the sphere, exceed the 64 buffer entries, so the
    // count is cut off there.
    for (int i = 0; i < 70; ++i) Box("crate", {static_cast<float>(i % 10) * 0.3f, 0, static_cast<float>(i / 10) * 0.3f}, {0.2f, 0.2f, 0.2f});
    std::span<Collider*> found;
    int count = PhysicsUtils::OverlapSphereOptimized({1.5f, 0, 1}, 10, found);
    EXPECT_EQ(count, PhysicsUtils::COLLIDER_BUFFER_SIZE);
    EXPECT_EQ(found.size(), 64u);
    std::span<Collider*> again;
    EXPECT_EQ(PhysicsUtils::OverlapBoxOptimized(Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f}), Quaternion(1, 0, 0, 0), again), 1);
    // Each overlap query reuses this storage, so use or copy the results before making the next
    // one.
    EXPECT_EQ(again.data(), found.data());  // one buffer for everyone
}

TEST_F(PhysicsUtilsTest, AimRayWithoutSpreadFollowsTheTransform) {
    Transform& aim = SceneObject::Create("aim")->GetTransform();
    aim.SetPosition({1, 2, 3});
    aim.SetEulerAngles({0, 90, 0});
    // A yaw of 90 degrees turns Z onto X, so the offset (0, 0, 1) moves the origin from x 1 to x
    // 2.
    Ray ray = PhysicsUtils::GenerateRay(aim, 0, {0, 0, 1});
    EXPECT_NEAR(ray.Direction().x, 1, 1e-5);
    EXPECT_NEAR(ray.Direction().z, 0, 1e-5);
    EXPECT_NEAR(ray.Origin().x, 2, 1e-5);  // the local offset turns with the transform
    EXPECT_NEAR(ray.Origin().z, 3, 1e-5);
    Random::Seed(3);
    Ray spread = PhysicsUtils::GenerateRay(aim, 5, {0, 0, 0});
    EXPECT_NEAR(glm::length(spread.Direction()), 1, 1e-5);
    // The limit leaves room for 5 degrees on two axes at once: 5 * sqrt(2) is about 7.07.
    EXPECT_LT(glm::degrees(std::acos(glm::dot(spread.Direction(), ray.Direction()))), 7.1f);
}
