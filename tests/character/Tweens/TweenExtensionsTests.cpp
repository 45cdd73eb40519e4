/*
 * Checks the helpers that build a ready-made tween for one property of a transform, graphic, group
 * or sprite. Most tests are tables: each row pairs a function that makes the tween with one that
 * reads the property, and a shared loop plays the row and compares start, middle and end. Making a
 * tween must neither start it nor touch the property; that happens once the caller plays it. With
 * PlayAndRelease the tween returns to its pool when it ends, and the owner passed to it ties the
 * play to an object's lifetime.
 */
#include <gtest/gtest.h>

#include <functional>

#include "character/Tweens/TweenExtensions.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Quat.h"
#include "tests/character/Tweens/InterfaceElement.h"
#include "tests/support/EngineTest.h"

using engine::Color;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// Frames of an eighth of a second add up exactly: a 1 s tween is halfway after four of them.
constexpr float EIGHTH = 0.125f;

// Supplies the nested transform that the transform tests animate. Each call makes a new pair of
// objects, so one table row cannot inherit what an earlier row moved.
class TweenExtensionsTest : public testing_support::EngineTest {
protected:
    // A transform under a moved and turned parent, so that world and local values differ.
    Transform& MakeChild() {
        // With the parent at x = 100 and turned 30 degrees about Y, the child's local (1, 2, 3) is
        // about (102.4, 2, 2.1) in the world. A helper that mixed up the two spaces would miss its
        // expected values by far.
        engine::SceneObject* parent = engine::SceneObject::Create("parent");
        parent->GetTransform().SetPositionAndRotation({100, 0, 0}, engine::Quat::Euler(0, 30, 0));
        engine::SceneObject* child = engine::SceneObject::Create("child", &parent->GetTransform());
        child->GetTransform().SetLocalPosition({1, 2, 3});
        child->GetTransform().SetLocalScale({1, 1, 1});
        return child->GetTransform();
    }
};

TEST_F(TweenExtensionsTest, EachVectorTweenStartsFromThePropertyAndWritesItBackToTheTarget) {
    // One row per property: make builds the 1 s tween towards a target, and read fetches the same
    // property from the transform, so a tween that writes to a different property fails its row.
    struct Case {
        const char* name;
        std::function<ValueTween<Vector3>*(Transform&, const Vector3&)> make;
        std::function<Vector3(const Transform&)> read;
    };
    const Case cases[] = {
        {"local position", [](Transform& t, const Vector3& v) { return TweenExtensions::TweenLocalPosition(t, v, 1.0f); },
         [](const Transform& t) { return t.LocalPosition(); }},
        {"local scale", [](Transform& t, const Vector3& v) { return TweenExtensions::TweenLocalScale(t, v, 1.0f); },
         [](const Transform& t) { return t.LocalScale(); }},
        {"position", [](Transform& t, const Vector3& v) { return TweenExtensions::TweenPosition(t, v, 1.0f); },
         [](const Transform& t) { return t.Position(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& transform = MakeChild();
        // The start is read from the transform, not written down, so the same offsets fit every
        // row. For the local position it is (1, 2, 3), the target is (5, -6, 5) and the halfway
        // point (3, -2, 4).
        const Vector3 start = c.read(transform);
        const Vector3 target = start + Vector3(4, -8, 2);
        ValueTween<Vector3>* tween = c.make(transform, target);
        EXPECT_FALSE(tween->IsPlaying());  // the caller plays it
        EXPECT_EQ(tween->FromValue(), start);
        // Building the tween must leave the property alone; only playing may write to it.
        EXPECT_EQ(c.read(transform), start);
        // Sampled after the tween was taken out, so its return shows as one more, whether it was
        // newly made or reused from the row before.
        const size_t idle = Tweens::Pool().IdleCount<Vector3>();
        tween->PlayAndRelease(&transform);
        Step(4, EIGHTH);
        // Compared by distance with a small tolerance, because a world position is converted
        // through the turned parent and back and does not come out bit for bit.
        EXPECT_NEAR(glm::distance(c.read(transform), start + Vector3(2, -4, 1)), 0.0f, 1e-4f);
        // Four frames and five make nine: the tween reaches 1 s on the eighth and completes and
        // goes back to the pool on the ninth.
        Step(5, EIGHTH);
        EXPECT_NEAR(glm::distance(c.read(transform), target), 0.0f, 1e-4f);
        EXPECT_EQ(Tweens::Pool().IdleCount<Vector3>(), idle + 1);
    }
}

TEST_F(TweenExtensionsTest, EulerTargetsTurnNumberByNumberRotationTargetsTheShorterWay) {
    struct Case {
        const char* name;
        bool world;
        bool euler;
    };
    // The four rows cover both spaces with both kinds of target. The kind is picked by overload: a
    // Vector3 selects the turn by numbers, a quaternion the shorter way.
    for (const Case& c : {Case{"local euler", false, true}, Case{"local rotation", false, false},
                          Case{"world euler", true, true}, Case{"world rotation", true, false}}) {
        SCOPED_TRACE(c.name);
        Transform& transform = MakeChild();
        auto rotation = [&] { return c.world ? transform.Rotation() : transform.LocalRotation(); };
        // Each row sets the identity in the space it animates. Under the turned parent, a local
        // identity is 30 degrees about Y in the world, so resetting the wrong space would shift
        // the start.
        if (c.world)
            transform.SetRotation(engine::Quat::Identity());
        else
            transform.SetLocalRotation(engine::Quat::Identity());
        // 270 degrees about Y: numerically it passes 135 halfway; as a rotation it is -90, passing -45.
        ValueTween<>* tween;
        if (c.euler)
            tween = c.world ? TweenExtensions::TweenRotation(transform, Vector3(0, 270, 0), 1.0f)
                            : TweenExtensions::TweenLocalRotation(transform, Vector3(0, 270, 0), 1.0f);
        else
            tween = c.world ? TweenExtensions::TweenRotation(transform, engine::Quat::Euler(0, 270, 0), 1.0f)
                            : TweenExtensions::TweenLocalRotation(transform, engine::Quat::Euler(0, 270, 0), 1.0f);
        tween->PlayAndRelease(&transform);
        Step(4, EIGHTH);
        // The two candidates, 135 and -45 degrees, lie 180 degrees apart, so this check tells the
        // two ways of turning apart beyond doubt.
        EXPECT_LT(engine::Quat::Angle(rotation(), engine::Quat::Euler(0, c.euler ? 135.0f : -45.0f, 0)), 0.05f);
        Step(5, EIGHTH);
        // 270 and -90 degrees are the same orientation, so both kinds must end here; the end alone
        // could not show which way the tween went.
        EXPECT_LT(engine::Quat::Angle(rotation(), engine::Quat::Euler(0, 270, 0)), 0.05f);
    }
}

TEST_F(TweenExtensionsTest, InterfaceTweensMoveTheirPropertyAndAlphaTweensKeepTheColour) {
    // Every property as four numbers, so one table holds them all.
    struct Case {
        const char* name;
        std::function<ValueTween<>*(engine::SceneObject&)> make;
        std::function<Vector4(engine::SceneObject&)> read;
        // Components that a property does not have are zero in all three vectors and in what read
        // returns, so they add nothing to the distance. A size of (100, 100) becomes (100, 100, 0,
        // 0).
        Vector4 start, half, end;
    };
    // The functions in the table capture these small helpers by reference, so the helpers have to
    // stay in the same scope as the table and the loop that uses it.
    auto rect = [](engine::SceneObject& o) -> engine::RectTransform& { return *o.GetComponent<engine::RectTransform>(); };
    auto image = [](engine::SceneObject& o) -> engine::UiImage& { return *o.GetComponent<engine::UiImage>(); };
    auto sprite = [](engine::SceneObject& o) -> engine::SpriteRenderer& { return *o.GetComponent<engine::SpriteRenderer>(); };
    auto two = [](Vector2 v) { return Vector4(v, 0, 0); };
    auto one = [](float v) { return Vector4(v, 0, 0, 0); };
    const Vector4 teal = tween_tests::TEAL.ToVector4();
    // Half values are plain averages per component: teal to white gives (0.2 + 1) / 2 = 0.6, then
    // 0.7 and 0.8. The alpha rows expect red, green and blue to stay as they were while alpha goes
    // from 1 through 0.5 to 0.
    const Case cases[] = {
        {"anchored position", [&](engine::SceneObject& o) { return TweenExtensions::TweenAnchoredPosition(rect(o), {30, -10}, 1.0f); },
         [&](engine::SceneObject& o) { return two(rect(o).AnchoredPosition()); }, {10, 10, 0, 0}, {20, 0, 0, 0}, {30, -10, 0, 0}},
        {"size", [&](engine::SceneObject& o) { return TweenExtensions::TweenAnchoredScale(rect(o), {300, 50}, 1.0f); },
         [&](engine::SceneObject& o) { return two(rect(o).SizeDelta()); }, {100, 100, 0, 0}, {200, 75, 0, 0}, {300, 50, 0, 0}},
        {"group alpha",
         [&](engine::SceneObject& o) { return TweenExtensions::TweenCanvasGroupAlpha(*o.GetComponent<engine::CanvasGroup>(), 0.0f, 1.0f); },
         [&](engine::SceneObject& o) { return one(o.GetComponent<engine::CanvasGroup>()->Alpha()); }, one(1), one(0.5f), one(0)},
        {"renderer alpha",
         [&](engine::SceneObject& o) { return TweenExtensions::TweenCanvasRendererAlpha(image(o).GetCanvasRenderer(), 0.0f, 1.0f); },
         [&](engine::SceneObject& o) { return one(image(o).GetCanvasRenderer().Alpha()); }, one(1), one(0.5f), one(0)},
        {"graphic alpha", [&](engine::SceneObject& o) { return TweenExtensions::TweenGraphicAlpha(image(o), 0.0f, 1.0f); },
         [&](engine::SceneObject& o) { return image(o).GetColor().ToVector4(); }, teal, {0.2f, 0.4f, 0.6f, 0.5f}, {0.2f, 0.4f, 0.6f, 0}},
        {"graphic colour", [&](engine::SceneObject& o) { return TweenExtensions::TweenGraphicColor(image(o), Color::White, 1.0f); },
         [&](engine::SceneObject& o) { return image(o).GetColor().ToVector4(); }, teal, {0.6f, 0.7f, 0.8f, 1}, {1, 1, 1, 1}},
        {"sprite alpha", [&](engine::SceneObject& o) { return TweenExtensions::TweenSpriteRendererAlpha(sprite(o), 0.0f, 1.0f); },
         [&](engine::SceneObject& o) { return sprite(o).GetColor().ToVector4(); }, teal, {0.2f, 0.4f, 0.6f, 0.5f}, {0.2f, 0.4f, 0.6f, 0}},
        {"sprite colour", [&](engine::SceneObject& o) { return TweenExtensions::TweenSpriteRendererColor(sprite(o), Color::White, 1.0f); },
         [&](engine::SceneObject& o) { return sprite(o).GetColor().ToVector4(); }, teal, {0.6f, 0.7f, 0.8f, 1}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new element for each row, since several rows animate the same image or sprite and
        // every row expects the untouched starting values.
        engine::SceneObject* element = tween_tests::MakeElement();
        ValueTween<>* tween = c.make(*element);
        EXPECT_FALSE(tween->IsPlaying());
        EXPECT_NEAR(glm::distance(c.read(*element), c.start), 0.0f, 1e-5f);
        // The image serves as owner in every row, even where the group or the sprite is animated:
        // the owner only has to be a component that lives as long as the play.
        tween->PlayAndRelease(element->GetComponent<engine::UiImage>());
        Step(4, EIGHTH);
        EXPECT_NEAR(glm::distance(c.read(*element), c.half), 0.0f, 1e-5f);
        Step(5, EIGHTH);
        EXPECT_NEAR(glm::distance(c.read(*element), c.end), 0.0f, 1e-5f);
    }
}

TEST_F(TweenExtensionsTest, ATweenPlayedWithoutAnOwnerOutlivesItsTransformHarmlessly) {
    Transform& transform = MakeChild();
    ValueTween<Vector3>* tween = TweenExtensions::TweenLocalPosition(transform, {9, 9, 9}, 1.0f);
    tween->PlayAndRelease();
    Step(2, EIGHTH);
    // Destroying the parent takes the child with it, so the reference to the child's transform
    // must not be used after this. The tween has no owner to stop it and keeps running.
    engine::Object::Destroy(&transform.Parent()->GetSceneObject());
    Step(8, EIGHTH);  // every step after the object went finds no one to write to
    // Two frames and eight exceed the nine that a 1 s tween needs, so it has run out and been
    // released. The pointer can still be read because the pool keeps the idle tween.
    EXPECT_FALSE(tween->IsPlaying());
    EXPECT_EQ(Tweens::Pool().IdleCount<Vector3>(), 1u);
}

}  // namespace
