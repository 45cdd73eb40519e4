/*
 * Checks the transform tree: how local values and parents combine into world values, what
 * reparenting keeps, and how Euler angles are applied and read back. The tests build small trees
 * of scene objects and compare vectors within a tolerance, because the rotations leave rounding
 * errors. Forward is +Z and up is +Y throughout.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/Core/Runtime.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// A positive angle turns +Z toward +X, so Yaw(90) makes forward (1, 0, 0).
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
}  // namespace

class Transforms : public EngineTest {};

TEST_F(Transforms, WorldValuesComposeThroughParentsAndFollowParentMoves) {
    Transform& parent = SceneObject::Create("parent")->GetTransform();
    Transform& child = SceneObject::Create("child", &parent)->GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Yaw(90));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});

    ExpectNear(child.Position(), {12, 0, 0});  // +Z turned to +X, doubled
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(child.TransformDirection({0, 0, 1}), {1, 0, 0});
    // A vector takes the parent's scale as well as its rotation, while the direction above keeps
    // its length.
    ExpectNear(child.TransformVector({0, 0, 1}), {2, 0, 0});
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});

    parent.SetPosition({0, 5, 0});  // the child's cached pose must follow
    ExpectNear(child.Position(), {2, 5, 0});
    child.SetPosition({0, 5, 4});
    // The target lies 4 along world +Z from the parent. Undoing the yaw turns that to -X, and
    // undoing the scale of 2 halves it to -2.
    ExpectNear(child.LocalPosition(), {-2, 0, 0});
}

TEST_F(Transforms, ReparentingKeepsWorldPoseOrLocalValues) {
    Transform& a = SceneObject::Create("a")->GetTransform();
    Transform& b = SceneObject::Create("b")->GetTransform();
    Transform& c = SceneObject::Create("c")->GetTransform();
    a.SetPosition({1, 2, 3});
    a.SetRotation(Yaw(45));
    b.SetPosition({-5, 0, 0});
    b.SetRotation(Yaw(-30));
    b.SetLocalScale({2, 1, 1});
    c.SetPosition({1, 1, 1});

    a.SetParent(&b);
    ExpectNear(a.Position(), {1, 2, 3});
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(glm::abs(glm::dot(a.Rotation(), Yaw(45))), 1.0f, 1e-5f);

    // With false the local values stay and the world pose changes; the default used for a above
    // does the reverse.
    c.SetParent(&b, false);
    ExpectNear(c.LocalPosition(), {1, 1, 1});
    EXPECT_EQ(b.ChildCount(), 2u);
    EXPECT_EQ(c.GetSiblingIndex(), 1);
    c.SetAsFirstSibling();
    EXPECT_EQ(b.GetChild(0), &c);

    a.SetParent(nullptr);
    EXPECT_EQ(a.Parent(), nullptr);
    ExpectNear(a.Position(), {1, 2, 3});
}

TEST_F(Transforms, CannotParentUnderOwnDescendantAndFindsByPath) {
    Transform& root = SceneObject::Create("root")->GetTransform();
    Transform& mid = SceneObject::Create("mid", &root)->GetTransform();
    Transform& leaf = SceneObject::Create("leaf", &mid)->GetTransform();
    // The request would close a loop, so it is refused with an error and root stays without a
    // parent.
    root.SetParent(&leaf);
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_TRUE(log.Contains("Cannot parent", LogLevel::Error));
    EXPECT_EQ(root.Find("mid/leaf"), &leaf);
    EXPECT_EQ(root.Find("mid/none"), nullptr);
    EXPECT_TRUE(leaf.IsChildOf(root));
    EXPECT_TRUE(leaf.IsChildOf(leaf));
    EXPECT_FALSE(root.IsChildOf(leaf));
    EXPECT_EQ(&leaf.Root(), &root);
}

TEST_F(Transforms, LayerRangeIsChecked) {
    SceneObject* o = SceneObject::Create("o");
    // Layers run from 0 to 31, and both neighbours of that range throw.
    o->SetLayer(31);
    EXPECT_EQ(o->Layer(), 31);
    EXPECT_THROW(o->SetLayer(32), std::out_of_range);
    EXPECT_THROW(o->SetLayer(-1), std::out_of_range);
}

TEST_F(Transforms, EulerAnglesApplyZThenXThenYAndReadBackInRange) {
    Transform& t = SceneObject::Create("t")->GetTransform();
    struct Case {
        glm::vec3 euler, forward, up;
    };
    // The last two rows settle the order. For {90, 90, 0}, pitch sends forward to -Y and yaw
    // leaves it there; yaw first would have ended at +X.
    const Case cases[] = {
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},    // yaw right
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},   // pitch down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // roll: up tips toward -X
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},  // pitch first, then yaw
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},   // roll first, then yaw
    };
    for (const Case& c : cases) {
        t.SetEulerAngles(c.euler);
        ExpectNear(t.Forward(), c.forward);
        ExpectNear(t.Up(), c.up);
    }
    t.SetLocalEulerAngles({-30, 370, 10});
    glm::vec3 e = t.LocalEulerAngles();
    // Angles read back within one positive turn: -30 becomes 330 and 370 becomes 10.
    EXPECT_NEAR(e.x, 330, 1e-3);
    EXPECT_NEAR(e.y, 10, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    t.Rotate({0, 90, 0});
    // LookAt sets the facing from the target alone, so the turn just before must leave no trace in
    // it.
    t.LookAt(t.Position() + glm::vec3(0, 0, -1));
    ExpectNear(t.Forward(), {0, 0, -1});
}
