/*
 * Exercises the canvas from layout to draw data. Images, text, groups and masks are placed under
 * one root canvas, and Canvas::ForceUpdateCanvases turns them into a batch of vertices and
 * commands in screen pixels, which the tests read back. UiDrawQueue::Prepare then gathers the
 * batches of the root canvases in drawing order. The fixture sets a 1280 x 720 screen, so expected
 * positions are worked out from its centre at 640, 360. After a change the batch is stale until
 * the next update, which is why most checks follow one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Core/Scene.h"
#include "engine/Core/Time.h"
#include "engine/Rendering/DisplaySettings.h"
#include "engine/Rendering/UiDrawQueue.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/CanvasRenderer.h"
#include "engine/Widgets/IWidgetListener.h"
#include "engine/Widgets/UiImage.h"
#include "engine/Widgets/RawImage.h"
#include "engine/Widgets/RectMask2D.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/Text.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class CanvasTest : public EngineTest {
protected:
    // The scene comes from the base fixture's runtime, which exists before this initialiser runs.
    // The resolution is set before the canvas is created and again in each test, because a test
    // may change it.
    CanvasTest() : scene(runtime->CreateScene("Ui")) {
        DisplaySettings::SetResolution(1280, 720, FullScreenMode::Windowed);
        SceneObject* o = SceneObject::Create("Canvas", scene);
        canvas = o->AddComponent<Canvas>();
    }

    // A null parent stands for the canvas itself. The position is an offset from the anchor, so
    // {0, 0} puts the image's centre at the centre of its parent.
    UiImage* AddImage(const char* name, Transform* parent, Vector2 position, Vector2 size = {100, 100}) {
        SceneObject* o = SceneObject::Create(name, parent ? parent : &canvas->GetTransform());
        auto* image = o->AddComponent<UiImage>();
        image->GetRectTransform().SetSizeDelta(size);
        image->GetRectTransform().SetAnchoredPosition(position);
        return image;
    }

    Scene& scene;
    Canvas* canvas = nullptr;
};

// Counts the notices that reach a widget, so tests can tell one combined notice from several and a
// real change from a repeated value.
struct GroupListener : Behaviour, IWidgetListener {
    int notices = 0;
    void OnCanvasGroupChanged() override { ++notices; }
};

}  // namespace

TEST_F(CanvasTest, AScreenSpaceCanvasCoversTheScreenScaledFromItsReferenceResolution) {
    Canvas::ForceUpdateCanvases();
    RectTransform& rect = canvas->GetRectTransform();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(rect.Size().x, 1280);
    EXPECT_FLOAT_EQ(rect.GetTransform().Position().x, 640);

    // Twice the width, the same height, halfway between: 2^0.5.
    DisplaySettings::SetResolution(2560, 720, FullScreenMode::Windowed);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(2.0f), 1e-5);
    // The rectangle is in canvas units: 2560 / 1.414 is about 1810, and multiplying by the scale
    // gives the screen's pixels again.
    EXPECT_NEAR(rect.Size().x * canvas->ScaleFactor(), 2560, 1e-2);
    // At 0 only the width counts. The scale is 2560 / 1280 = 2, which leaves 1280 x 360 canvas
    // units.
    canvas->SetMatchWidthOrHeight(0);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(rect.Size().x, 1280);
    EXPECT_FLOAT_EQ(rect.Size().y, 360);
    // An element at the canvas's top-right corner lands on the screen's.
    RectTransform* corner = &AddImage("Corner", nullptr, {0, 0})->GetRectTransform();
    corner->SetAnchors({1, 1}, {1, 1});
    EXPECT_NEAR(corner->GetTransform().Position().x, 2560, 1e-2);
    EXPECT_NEAR(corner->GetTransform().Position().y, 720, 1e-2);
}

TEST_F(CanvasTest, TheBatchIsRebuiltOnlyWhenSomethingInTheCanvasChanged) {
    UiImage* a = AddImage("A", nullptr, {0, 0});
    UiImage* b = AddImage("B", nullptr, {200, 0});
    Canvas::ForceUpdateCanvases();
    // The tests below compare against a count taken at that moment, since setting up has already
    // caused rebuilds.
    const uint64_t built = canvas->RebuildCount();
    ASSERT_EQ(canvas->Batch().vertices.size(), 8u);
    // White, untextured quads merge into one command.
    EXPECT_EQ(canvas->Batch().commands.size(), 1u);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(canvas->RebuildCount(), built);

    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"colour", [&] { a->SetColor({1, 0, 0, 1}); }},
        {"moved by its transform", [&] { b->GetTransform().SetLocalPosition({5, 5, 0}); }},
        {"resized", [&] { a->GetRectTransform().SetSizeDelta({10, 10}); }},
        {"renderer alpha", [&] { b->GetCanvasRenderer().SetAlpha(0.5f); }},
        {"sibling order", [&] { a->GetTransform().SetAsLastSibling(); }},
        {"disabled", [&] { a->SetEnabled(false); }},
        {"object deactivated", [&] { b->GetSceneObject().SetActive(false); }},
    };
    // The changes add up from row to row. The last two take both images out of drawing, which is
    // why the batch is empty after the loop.
    for (const Change& change : changes) {
        const uint64_t before = canvas->RebuildCount();
        change.apply();
        Canvas::ForceUpdateCanvases();
        // One update after one change must rebuild exactly once, so a change that goes unnoticed
        // fails as surely as one that rebuilds twice.
        EXPECT_EQ(canvas->RebuildCount(), before + 1) << change.what;
    }
    EXPECT_TRUE(canvas->Batch().vertices.empty());
}

TEST_F(CanvasTest, LaterSiblingsDrawOverEarlierOnesAndVerticesAreInScreenPixels) {
    UiImage* back = AddImage("Back", nullptr, {0, 0}, {100, 50});
    UiImage* front = AddImage("Front", nullptr, {0, 0}, {10, 10});
    front->SetColor({0, 1, 0, 1});
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(canvas->Graphics().size(), 2u);
    EXPECT_EQ(canvas->Graphics()[0], back);
    EXPECT_EQ(back->DrawOrder(), 0);
    EXPECT_EQ(front->DrawOrder(), 1);
    const UiBatch& batch = canvas->Batch();
    // Starts from values far outside the screen so that the first vertex replaces both. The order
    // of a quad's corners then does not matter.
    Vector2 low(1e9f), high(-1e9f);
    for (int i = 0; i < 4; ++i) {
        low = glm::min(low, Vector2(batch.vertices[i].position));
        high = glm::max(high, Vector2(batch.vertices[i].position));
    }
    // The back image is 100 x 50 around 640, 360, so it runs from 640 - 50 = 590 to 690 across and
    // from 360 - 25 = 335 to 385 upwards.
    EXPECT_EQ(low, Vector2(590, 335));
    EXPECT_EQ(high, Vector2(690, 385));
    // Vertices 0 to 3 belong to the back image, so index 4 is the first corner of the front one.
    EXPECT_EQ(batch.vertices[4].color, Color(0, 1, 0, 1));

    front->GetTransform().SetAsFirstSibling();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(canvas->Graphics()[0], front);
}

TEST_F(CanvasTest, GroupsCombineDownTheHierarchyAndTellTheWidgetsBelow) {
    SceneObject* outer = SceneObject::Create("Outer", &canvas->GetTransform());
    outer->AddComponent<RectTransform>();
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    UiImage* inner = AddImage("Inner", &outer->GetTransform(), {0, 0});
    auto* innerGroup = inner->GetSceneObject().AddComponent<CanvasGroup>();
    auto* listener = inner->GetSceneObject().AddComponent<GroupListener>();

    outerGroup->SetAlpha(0.5f);
    innerGroup->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(inner->GetSceneObject()), 0.25f);
    Canvas::ForceUpdateCanvases();
    // The combined alpha of 0.5 * 0.5 ends up in the vertex colours, on top of the image's own
    // alpha of 1.
    EXPECT_FLOAT_EQ(canvas->Batch().vertices[0].color.a, 0.25f);
    // The listener sits below both groups, so each of the two SetAlpha calls reached it once.
    EXPECT_EQ(listener->notices, 2);

    outerGroup->SetInteractable(false);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(inner->GetSceneObject()));
    innerGroup->SetIgnoreParentGroups(true);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(inner->GetSceneObject()));
    // Once the inner group ignores its parents, only its own 0.5 counts, and the outer group's
    // block on interaction no longer reaches it.
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(inner->GetSceneObject()), 0.5f);
    EXPECT_EQ(listener->notices, 4);
    // The same value again is no change.
    outerGroup->SetAlpha(0.5f);
    EXPECT_EQ(listener->notices, 4);
    // All three at once are one change, and none when nothing differs; alpha is clamped as alone.
    outerGroup->Set(2.0f, true, false);
    EXPECT_EQ(listener->notices, 5);
    EXPECT_FLOAT_EQ(outerGroup->Alpha(), 1.0f);
    EXPECT_TRUE(outerGroup->Interactable());
    EXPECT_FALSE(outerGroup->BlocksRaycasts());
    outerGroup->Set(1.0f, true, false);
    EXPECT_EQ(listener->notices, 5);
    // NaN compares false with everything, so an ordinary clamp may let it through. The group
    // stores 0 instead, and the step from 1 to 0 counts as a change.
    outerGroup->Set(std::nanf(""), true, false);
    EXPECT_EQ(outerGroup->Alpha(), 0.0f);
    EXPECT_EQ(listener->notices, 6);

    // A fully transparent group draws nothing.
    innerGroup->SetAlpha(0);
    // The outer group is already at alpha 0 here, but the inner one ignores its parents and
    // vanishes only through its own 0.
    Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(canvas->Batch().vertices.empty());
}

TEST_F(CanvasTest, AMaskClipsAndCullsWhatLiesOutsideIt) {
    SceneObject* viewport = SceneObject::Create("Viewport", &canvas->GetTransform());
    viewport->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    viewport->AddComponent<RectMask2D>();
    AddImage("Inside", &viewport->GetTransform(), {0, 0}, {20, 20});
    AddImage("Outside", &viewport->GetTransform(), {500, 0}, {20, 20});
    Canvas::ForceUpdateCanvases();
    const UiBatch& batch = canvas->Batch();
    // The outside image is centred at x = 640 + 500 = 1140, far past the mask's right edge at 690,
    // so it adds no vertices. The four left belong to the inside image.
    ASSERT_EQ(batch.vertices.size(), 4u);
    ASSERT_EQ(batch.commands.size(), 1u);
    EXPECT_TRUE(batch.commands[0].clipped);
    // The order is left, bottom, right, top: 640 - 50, 360 - 50, 640 + 50, 360 + 50.
    EXPECT_EQ(batch.commands[0].clipRect, Vector4(590, 310, 690, 410));
}

TEST_F(CanvasTest, RaycastsHonourGroupsAndFilters) {
    UiImage* image = AddImage("Button", nullptr, {0, 0}, {100, 100});
    // The button spans 590 to 690 across, so 700 misses it by ten pixels.
    const Vector2 inside(640, 360), outside(700, 360);
    EXPECT_TRUE(image->Raycast(inside, nullptr));
    EXPECT_FALSE(image->Raycast(outside, nullptr));
    // A group on the canvas object applies to the image below it, until the image's own group
    // stops looking at its parents.
    auto* group = canvas->GetSceneObject().AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_FALSE(image->Raycast(inside, nullptr));
    auto* own = image->GetSceneObject().AddComponent<CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    EXPECT_TRUE(image->Raycast(inside, nullptr));
    image->SetEnabled(false);
    EXPECT_FALSE(image->Raycast(inside, nullptr));
}

TEST_F(CanvasTest, NestedCanvasesDrawInTheirRootsBatchAndCanvasesJoinTheDrawQueueInOrder) {
    SceneObject* nestedObject = SceneObject::Create("Nested", &canvas->GetTransform());
    auto* nested = nestedObject->AddComponent<Canvas>();
    AddImage("Image", &nestedObject->GetTransform(), {0, 0});
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->RootCanvas(), canvas);

    SceneObject* otherObject = SceneObject::Create("Other", scene);
    auto* other = otherObject->AddComponent<Canvas>();
    other->SetSortingOrder(-1);
    UiDrawQueue::Prepare();
    // Three canvases exist, but the nested one draws into its root's batch and gets no entry of
    // its own.
    ASSERT_EQ(UiDrawQueue::ScreenSpace().size(), 2u);
    // Sorting order -1 puts the second root ahead of the first, although it was created later.
    // Entries are pointers to the canvases' own batches.
    EXPECT_EQ(UiDrawQueue::ScreenSpace()[0], &other->Batch());
    EXPECT_EQ(canvas->Batch().vertices.size(), 4u);
    EXPECT_EQ(Canvas::AllRoots().size(), 2u);

    // Moved out from under its root, the nested canvas becomes one itself.
    nestedObject->GetTransform().SetParent(nullptr);
    UiDrawQueue::Prepare();
    EXPECT_TRUE(nested->IsRootCanvas());
    EXPECT_EQ(UiDrawQueue::ScreenSpace().size(), 3u);
    // The only image moved away with the nested canvas, so the old root has to rebuild to an empty
    // batch while the new one takes over the four vertices.
    EXPECT_TRUE(canvas->Batch().vertices.empty());
    EXPECT_EQ(nested->Batch().vertices.size(), 4u);

    Object::DestroyImmediate(otherObject);
    // The queue points into the canvases, so it must be prepared again after one is destroyed and
    // before anything reads it.
    UiDrawQueue::Prepare();
    EXPECT_EQ(UiDrawQueue::ScreenSpace().size(), 2u);
}

TEST_F(CanvasTest, CrossFadesMoveTheRenderersColourInScaledOrRealTime) {
    UiImage* image = AddImage("Image", nullptr, {0, 0});
    image->CrossFadeAlpha(0.0f, 1.0f, false);
    // Half of a one second fade from 1 to 0 leaves about 0.5; the tolerance allows for time
    // passing in whole frames.
    Simulate(0.5f);
    EXPECT_NEAR(image->GetCanvasRenderer().GetColor().a, 0.5f, 0.02f);
    // The graphic's own colour is left alone.
    EXPECT_EQ(image->GetColor().a, 1.0f);
    Time::SetTimeScale(0.0f);
    // The first fade runs on scaled time, so with the scale at 0 it stays where it was however
    // many frames pass.
    Step(10);
    EXPECT_NEAR(image->GetCanvasRenderer().GetColor().a, 0.5f, 0.02f);
    // The third argument selects real time, so this fade finishes with the time scale at 0. The
    // fourth leaves alpha out, and the check below compares only red, green and blue.
    image->CrossFadeColor({1, 0, 0, 1}, 0.1f, true, false);
    Step(10);
    const Color c = image->GetCanvasRenderer().GetColor();
    EXPECT_EQ(c, Color(1, 0, 0, c.a));
    Time::SetTimeScale(1.0f);
    image->CrossFadeAlpha(1.0f, 0.0f, false);
    // A duration of 0 takes effect inside the call, with no frame needed.
    EXPECT_EQ(image->GetCanvasRenderer().GetColor().a, 1.0f);
}

TEST_F(CanvasTest, TextLaysOutInItsRectangleWithTheDefaultFont) {
    SceneObject* o = SceneObject::Create("Label", &canvas->GetTransform());
    auto* text = o->AddComponent<Text>();
    text->GetRectTransform().SetSizeDelta({200, 40});
    text->SetText("Hi <b>there</b>");
    Canvas::ForceUpdateCanvases();
    const UiBatch& batch = canvas->Batch();
    // Two glyphs regular, five bold, each its own atlas: two commands.
    EXPECT_EQ(batch.vertices.size(), 7u * 4u);
    ASSERT_EQ(batch.commands.size(), 2u);
    EXPECT_EQ(batch.commands[0].texture.kind, UiTextureKind::Coverage);
    EXPECT_NE(batch.commands[0].texture, batch.commands[1].texture);
    EXPECT_GT(text->PreferredWidth(), 0.0f);
    EXPECT_LT(text->PreferredWidth(), 200.0f);
    // Glyphs hang from the rectangle's top edge (y 380).
    float top = -1e9f;
    // Looks for the highest vertex. It may not rise above the rectangle and must lie within ten
    // pixels of its top edge, which rules out text centred or set at the bottom.
    for (const UiVertex& v : batch.vertices) top = std::max(top, v.position.y);
    EXPECT_LE(top, 380.0f);
    EXPECT_GT(top, 370.0f);
}

TEST_F(CanvasTest, ARawImageShowsARenderTextureOverItsImage) {
    SceneObject* o = SceneObject::Create("Mirror", &canvas->GetTransform());
    auto* raw = o->AddComponent<RawImage>();
    raw->SetUvRect({0.25f, 0, 0.5f, 1});
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(canvas->Batch().commands.size(), 1u);
    EXPECT_EQ(canvas->Batch().commands[0].texture.kind, UiTextureKind::White);
    // The rectangle is given as x, y, width, height, so the quad's left edge samples at 0.25.
    EXPECT_FLOAT_EQ(canvas->Batch().vertices[0].uv.x, 0.25f);

    std::unique_ptr<RenderTexture> target = RenderTexture::Create(64, 32);
    raw->SetRenderTexture(target.get());
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(canvas->Batch().commands[0].texture, UiTexture::Of(static_cast<const RenderTexture*>(target.get())));
    EXPECT_TRUE(canvas->Batch().commands[0].texture.Alive());
    // Dropped without the canvas hearing of it: the batch still names it, but as gone, so no back end
    // follows the pointer; the next rebuild draws white.
    target.reset();
    // Nothing marked the canvas as changed, so this update keeps the old batch and its dead
    // texture.
    Canvas::ForceUpdateCanvases();
    EXPECT_FALSE(canvas->Batch().commands[0].texture.Alive());
    // The colour matters only as a change that makes the canvas rebuild.
    raw->SetColor({1, 1, 1, 0.5f});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(canvas->Batch().commands[0].texture.kind, UiTextureKind::White);
}
