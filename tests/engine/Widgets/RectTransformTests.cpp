/*
 * Checks how a rectangle is placed from its anchors, pivot, size and position, and how a change to
 * one reaches the others. Small trees of rectangles are built straight in a scene, with no canvas,
 * so world positions can be worked out by hand. The tests set a value and read the outcome in the
 * same frame, since layout has to follow without a step. The rest covers what listeners are told,
 * the refusal of non-finite values and the way from screen points to points on a rectangle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/Core/Scene.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/DisplaySettings.h"
#include "engine/Widgets/IWidgetListener.h"
#include "engine/Widgets/RectTransform.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class RectTest : public EngineTest {
protected:
    RectTest() : scene(runtime->CreateScene("Ui")) {}

    // With no parent the rectangle goes to the root of the scene, where its anchored position is
    // also its world position. Anchors and pivot keep their defaults, which put it at the centre
    // of its parent.
    RectTransform* Make(const char* name, RectTransform* parent, Vector2 size = {100, 100}) {
        SceneObject* o = parent ? SceneObject::Create(name, &parent->GetTransform()) : SceneObject::Create(name, scene);
        auto* rect = o->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        return rect;
    }

    Scene& scene;
};

// The x and y are the bottom-left corner measured from the pivot, not from the parent, so they do
// not change when the rectangle merely moves.
void ExpectRect(const WidgetRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

// Counts the two notices separately, so a test can tell a change of size from a change of parent.
struct Listener : Behaviour, IWidgetListener {
    int dimensions = 0;
    int parents = 0;
    void OnRectTransformDimensionsChange() override { ++dimensions; }
    void OnTransformParentChanged() override { ++parents; }
};

}  // namespace

TEST_F(RectTest, AnchorsPivotAndStretchPlaceTheRectangleInItsParent) {
    RectTransform* root = Make("Root", nullptr, {400, 200});  // pivot in the middle: x -200..200, y -100..100
    // The size is the parent's size times the spread of the anchors, plus the size given here.
    // Stretched over a parent of 400 x 200, a size of -20 gives 380 x 180, while with both anchors
    // at one point the size stands as it is. The pivot's place counts from the anchor: the
    // bottom-left corner at (-200, -100) plus (5, 5) is (-195, -95).
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Vector2 local;  // expected local position of the pivot
        float w, h;
    } cases[] = {
        // Pinned to the middle.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 40}, {10, 20}, 50, 40},
        // Pinned to the bottom-left corner, pivot at the child's own bottom-left.
        {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {50, 40}, {-195, -95}, 50, 40},
        // Stretched over the parent with 10 units in on every side.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {0, 0}, 380, 180},
        // Stretched across the top edge, 30 high, pivot at the top.
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {0, 100}, 400, 30},
    };
    for (const Case& c : cases) {
        RectTransform* child = Make("Child", root);
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetSizeDelta(c.size);
        child->SetAnchoredPosition(c.position);
        const Vector3 local = child->GetTransform().LocalPosition();
        EXPECT_FLOAT_EQ(local.x, c.local.x);
        EXPECT_FLOAT_EQ(local.y, c.local.y);
        // The pivot is the origin of the rectangle's own space, so the corner is minus the pivot's
        // share of the size. In the last case that is (-200, -30).
        ExpectRect(child->Rect(), -c.pivot.x * c.w, -c.pivot.y * c.h, c.w, c.h);
    }
}

TEST_F(RectTest, AParentsNewSizeReachesStretchedChildrenAndTheirListenersAtOnce) {
    RectTransform* root = Make("Root", nullptr, {400, 200});
    RectTransform* panel = Make("Panel", root);
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({0, 0});
    RectTransform* corner = Make("Corner", panel, {10, 10});
    corner->SetAnchors({1, 1}, {1, 1});
    // Added after the layout is set up, so the changes made while building it are not counted.
    auto* listener = corner->GetSceneObject().AddComponent<Listener>();

    root->SetSizeDelta({600, 300});
    ExpectRect(panel->Rect(), -300, -150, 600, 300);
    // Corner is anchored to the panel's top-right corner, which is now at (300, 150). Two levels
    // have to be updated for this: the stretched panel first, then its child.
    EXPECT_FLOAT_EQ(corner->GetTransform().Position().x, 300);
    EXPECT_FLOAT_EQ(corner->GetTransform().Position().y, 150);
    // The corner's own size did not change: only its place did.
    EXPECT_EQ(listener->dimensions, 0);
    panel->SetSizeDelta({-100, 0});
    // The panel is 100 narrower than the root, so 500 wide about the same centre, which puts its
    // right edge at 250.
    EXPECT_FLOAT_EQ(corner->GetTransform().Position().x, 250);
    corner->SetSizeDelta({20, 10});
    EXPECT_EQ(listener->dimensions, 1);
}

TEST_F(RectTest, MovingTheTransformMovesTheAnchoredPositionAndOffsetsKeepTheOtherCorner) {
    RectTransform* root = Make("Root", nullptr, {400, 200});
    RectTransform* child = Make("Child", root, {50, 50});
    child->SetAnchors({0, 0}, {0, 0});
    child->GetTransform().SetLocalPosition({-150, -50, 3});
    // The anchor is the parent's bottom-left corner at (-200, -100), so a local position of (-150,
    // -50) reads back as 50 on both axes. The z has no part in the layout and is kept.
    EXPECT_FLOAT_EQ(child->AnchoredPosition().x, 50);
    EXPECT_FLOAT_EQ(child->AnchoredPosition().y, 50);
    EXPECT_FLOAT_EQ(child->GetTransform().LocalPosition().z, 3);

    // The child is 50 x 50 about (50, 50) from its anchor, so its corners are at 25 and 75. Moving
    // the lower one to 0 must leave the upper one at 75, which makes the size 75 too.
    const Vector2 top = child->OffsetMax();
    child->SetOffsetMin({0, 0});
    EXPECT_EQ(child->OffsetMax(), top);
    EXPECT_FLOAT_EQ(child->Size().x, top.x);
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 12);
    EXPECT_FLOAT_EQ(child->Size().y, 12);
}

TEST_F(RectTest, NonFiniteValuesAreRefused) {
    RectTransform* rect = Make("Rect", nullptr, {40, 40});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rect->SetSizeDelta({nan, 1});
    rect->SetAnchoredPosition({std::numeric_limits<float>::infinity(), 0});
    rect->SetPivot({nan, nan});
    // A vector with one bad component is refused whole: the height stays 40 although the 1 passed
    // with the NaN was a usable value.
    ExpectRect(rect->Rect(), -20, -20, 40, 40);
    EXPECT_EQ(rect->AnchoredPosition(), Vector2(0.0f));
}

TEST_F(RectTest, ReparentingKeepsTheLayoutValuesAndTellsEverythingBelow) {
    RectTransform* a = Make("A", nullptr, {200, 200});
    RectTransform* b = Make("B", nullptr, {400, 100});
    b->SetAnchoredPosition({1000, 0});
    RectTransform* child = Make("Child", a, {10, 10});
    child->SetAnchors({1, 0}, {1, 0});
    RectTransform* grandchild = Make("Grandchild", child);
    auto* listener = grandchild->GetSceneObject().AddComponent<Listener>();

    child->GetTransform().SetParent(&b->GetTransform(), false);
    // Passing false keeps the anchors and offset and lets the world position change. B spans x 800
    // to 1200 and y -50 to 50, and the child sits on its bottom-right corner.
    EXPECT_FLOAT_EQ(child->GetTransform().Position().x, 1200);
    EXPECT_FLOAT_EQ(child->GetTransform().Position().y, -50);
    // The listener is on the grandchild, whose direct parent is still the same object: the notice
    // goes down the whole branch, and once for one move.
    EXPECT_EQ(listener->parents, 1);
}

TEST_F(RectTest, ScreenPointsMeetTheRectangleWithAndWithoutACamera) {
    RectTransform* rect = Make("Rect", nullptr, {100, 50});
    rect->SetAnchoredPosition({300, 200});
    Vector2 local;
    // Without a camera, screen pixels are taken as world units, and the result counts from the
    // pivot: 310 - 300 is 10 and 190 - 200 is -10.
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*rect, {310, 190}, nullptr, local));
    EXPECT_FLOAT_EQ(local.x, 10);
    EXPECT_FLOAT_EQ(local.y, -10);
    // The rectangle covers x 250 to 350 and y 175 to 225, so the points lie one unit inside and
    // one unit outside its edge.
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(*rect, {349, 224}, nullptr));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*rect, {351, 200}, nullptr));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(
        *rect, {std::numeric_limits<float>::quiet_NaN(), 200}, nullptr));

    // A world-space rectangle 10 m in front of a camera at the origin, seen through the screen's middle.
    SceneObject* cameraObject = SceneObject::Create("Camera", scene);
    auto* camera = cameraObject->AddComponent<Camera>();
    RectTransform* board = Make("Board", nullptr, {4, 2});
    board->GetTransform().SetLocalPosition({0, 0, 10});
    // Taken from the current resolution, as the fixture does not set one.
    const Vector2 middle(DisplaySettings::Width() * 0.5f, DisplaySettings::Height() * 0.5f);
    Vector3 world;
    ASSERT_TRUE(RectTransform::ScreenPointToWorldPointInRectangle(*board, middle, camera, world));
    EXPECT_NEAR(world.x, 0, 1e-3);
    EXPECT_NEAR(world.y, 0, 1e-3);
    EXPECT_NEAR(world.z, 10, 1e-3);
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(*board, middle, camera));
    // Behind the camera: no hit.
    board->GetTransform().SetLocalPosition({0, 0, -10});
    EXPECT_FALSE(RectTransform::ScreenPointToWorldPointInRectangle(*board, middle, camera, world));
}
