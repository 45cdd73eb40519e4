/*
 * Checks which widgets a screen point hits and in what order the hits come back. The fixture
 * builds a scene with an event system and one canvas, and the tests add images, groups, masks,
 * cameras and further canvases to it. Most checks go through a helper that runs the event system's
 * raycast and reduces the results to object names, front first, so an expectation reads as a list.
 * The tests change the scene and ask again without stepping a frame, so a hit test has to see the
 * scene as it stands at the moment of the call.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Content/ImageAsset.h"
#include "engine/Core/Scene.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/DisplaySettings.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/CanvasGroup.h"
#include "engine/Widgets/EventSystem.h"
#include "engine/Widgets/GraphicRaycaster.h"
#include "engine/Widgets/RectMask2D.h"
#include "engine/Widgets/RectTransform.h"
#include "engine/Widgets/Sprite.h"
#include "engine/Widgets/UiImage.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

namespace {

// Points are in pixels of a 1280 x 720 screen with y going up, and images sit at the middle of
// their parent by default. An image at (0, 0) with the default size of 100 x 100 thus covers x 590
// to 690 and y 310 to 410.
class RaycasterTest : public ContentFolderTest {
protected:
    RaycasterTest() : scene(runtime->CreateScene("Ui")) {
        DisplaySettings::SetResolution(1280, 720, FullScreenMode::Windowed);
        system = SceneObject::Create("EventSystem", scene)->AddComponent<EventSystem>();
        canvas = MakeCanvas("Canvas");
    }

    // Canvases with equal sorting orders are told apart by when they were enabled, so the order of
    // calls to this helper is part of what a test sets up.
    Canvas* MakeCanvas(const char* name, int sortingOrder = 0) {
        SceneObject* o = SceneObject::Create(name, scene);
        auto* made = o->AddComponent<Canvas>();
        made->SetSortingOrder(sortingOrder);
        o->AddComponent<GraphicRaycaster>();
        return made;
    }

    // The position is the offset of the image's centre from the centre of its parent, in canvas
    // units. Among siblings, the image added last is drawn last and so is hit first.
    static UiImage* AddImage(const char* name, Transform& parent, Vector2 position = {0, 0},
                             Vector2 size = {100, 100}) {
        SceneObject* o = SceneObject::Create(name, &parent);
        auto* image = o->AddComponent<UiImage>();
        image->GetRectTransform().SetSizeDelta(size);
        image->GetRectTransform().SetAnchoredPosition(position);
        return image;
    }
    UiImage* AddImage(const char* name, Vector2 position = {0, 0}, Vector2 size = {100, 100}) {
        return AddImage(name, canvas->GetTransform(), position, size);
    }

    // The names of what is hit at the point, front first.
    std::vector<std::string> HitsAt(Vector2 point) {
        // The pointer event carries nothing but a position, so the result depends on the scene and
        // not on an earlier press or hover. The loop also checks that index counts up from 0 in
        // the sorted list, in every test that asks for names.
        PointerEventData data(system);
        data.position = point;
        std::vector<RaycastResult> results;
        system->RaycastAll(data, results);
        std::vector<std::string> names;
        for (size_t i = 0; i < results.size(); ++i) {
            EXPECT_EQ(results[i].index, static_cast<int>(i));
            names.push_back(results[i].object->Name());
        }
        return names;
    }

    using Names = std::vector<std::string>;
    static constexpr Vector2 MIDDLE{640, 360};

    Scene& scene;
    EventSystem* system = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(RaycasterTest, HitsComeFrontFirstInACanvasAndByCanvasSortingOrder) {
    AddImage("Back");
    UiImage* front = AddImage("Front", {30, 0});
    // Back covers x 590 to 690 and Front, moved by 30, covers 620 to 720. The middle at 640 lies
    // in both, while 600 lies in Back alone.
    EXPECT_EQ(HitsAt(MIDDLE), (Names{"Front", "Back"}));
    EXPECT_EQ(HitsAt({600, 360}), (Names{"Back"}));
    EXPECT_TRUE(HitsAt({100, 100}).empty());

    // A change this frame counts at once: the raycaster brings the canvas up to date.
    front->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(HitsAt(MIDDLE), (Names{"Back", "Front"}));

    Canvas* over = MakeCanvas("Over", 1);
    AddImage("Popup", over->GetTransform());
    Canvas* under = MakeCanvas("Under", -1);
    AddImage("Backdrop", under->GetTransform());
    // Of equal sorting orders, the canvas enabled later draws on top, and is hit first.
    Canvas* level = MakeCanvas("Level", 0);
    AddImage("Badge", level->GetTransform());
    // Sorting order comes first: Popup at 1, then the two canvases at 0, then Backdrop at -1.
    // Sibling order counts only inside a canvas, which is why Back and Front stay together behind
    // Badge.
    EXPECT_EQ(HitsAt(MIDDLE), (Names{"Popup", "Badge", "Back", "Front", "Backdrop"}));

    // Off: a disabled raycaster, or a canvas disabled under it, hits nothing.
    over->GetSceneObject().GetComponent<GraphicRaycaster>()->SetEnabled(false);
    under->SetEnabled(false);
    EXPECT_EQ(HitsAt(MIDDLE), (Names{"Badge", "Back", "Front"}));
}

TEST_F(RaycasterTest, ANestedCanvasIsHitOnceWhetherOrNotItHasARaycasterOfItsOwn) {
    // The nested canvas has no raycaster at first, so its image must be found through the outer
    // canvas. Once it has one, two raycasters could report Inner, and it must still appear once.
    // Outer is the later sibling and so stays in front in both cases.
    SceneObject* nestedObject = SceneObject::Create("Nested", &canvas->GetTransform());
    nestedObject->AddComponent<Canvas>();
    AddImage("Inner", nestedObject->GetTransform());
    AddImage("Outer");
    EXPECT_EQ(HitsAt(MIDDLE), (Names{"Outer", "Inner"}));
    nestedObject->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(HitsAt(MIDDLE), (Names{"Outer", "Inner"}));
}

TEST_F(RaycasterTest, AWorldSpaceCanvasIsHitThroughItsCameraByDistanceAndNeverFromBehind) {
    SceneObject* cameraObject = SceneObject::Create("Camera", scene);
    auto* camera = cameraObject->AddComponent<Camera>();
    // Makes a 4 x 2 board facing the camera, filled by one image named after it. The camera stays
    // at the origin looking along +z, so z is also the distance to the board along the ray through
    // the middle of the screen.
    auto board = [&](const char* name, float z) {
        Canvas* c = MakeCanvas(name);
        c->SetRenderMode(CanvasRenderMode::WorldSpace);
        c->SetWorldCamera(camera);
        c->GetRectTransform().SetSizeDelta({4, 2});
        c->GetTransform().SetLocalPosition({0, 0, z});
        UiImage* image = AddImage((std::string(name) + "Image").c_str(), c->GetTransform(), {0, 0}, {4, 2});
        return image;
    };
    UiImage* near = board("Near", 10);
    board("Far", 20);

    PointerEventData data(system);
    data.position = MIDDLE;
    std::vector<RaycastResult> results;
    system->RaycastAll(data, results);
    // An assert and not an expect, since the lines below index into the results and would read
    // past the end of a shorter list.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].object->Name(), "NearImage");
    EXPECT_NEAR(results[0].distance, 10.0f, 1e-3f);
    EXPECT_NEAR(results[0].worldPosition.z, 10.0f, 1e-3f);
    EXPECT_EQ(results[0].graphic.Get(), near);
    EXPECT_EQ(data.position, results[0].screenPosition);

    // The screen's interface draws over the world.
    AddImage("Hud");
    EXPECT_EQ(HitsAt(MIDDLE), (Names{"Hud", "NearImage", "FarImage"}));
    // Takes Hud away so that the later lists hold boards alone. The canvas member points at a
    // destroyed object from here on, so the AddImage overload that uses it must not be called
    // again in this test.
    Object::DestroyImmediate(&canvas->GetSceneObject());

    // Turned round, a board shows its back and is passed over, unless the raycaster is told otherwise.
    Canvas* nearCanvas = near->GetCanvas();
    // Half a turn about y leaves the board in the same place with its back to the camera, so its
    // facing is the one thing that changes between this list and the one before.
    nearCanvas->GetTransform().SetLocalEulerAngles({0, 180, 0});
    EXPECT_EQ(HitsAt(MIDDLE), (Names{"FarImage"}));
    nearCanvas->GetSceneObject().GetComponent<GraphicRaycaster>()->SetIgnoreReversedGraphics(false);
    EXPECT_EQ(HitsAt(MIDDLE), (Names{"NearImage", "FarImage"}));

    // Past the near board, it is behind the camera.
    cameraObject->GetTransform().SetLocalPosition({0, 0, 15});
    // The camera at z 15 has Near at 10 behind it and Far at 20 still 5 ahead. Near's raycaster
    // accepts reversed graphics by now, so it is the position behind the camera that rules it out,
    // not its facing.
    EXPECT_EQ(HitsAt(MIDDLE), (Names{"FarImage"}));
    // No camera at all: nothing on a world canvas can be hit.
    Object::DestroyImmediate(cameraObject);
    EXPECT_TRUE(HitsAt(MIDDLE).empty());
}

TEST_F(RaycasterTest, WhatTurnsAHitDownSkipsOnlyWhatItCovers) {
    // A 2 x 1 sprite: the left texel clear, the right one opaque.
    const std::vector<uint8_t> texels = {255, 255, 255, 0, 255, 255, 255, 255};
    const auto png = Root() / "Half.png";
    // The last argument is the length of a row in bytes: 2 texels of 4 bytes make 8.
    ASSERT_NE(stbi_write_png(png.c_str(), 2, 1, 4, texels.data(), 8), 0);
    ImageAsset image(png);
    // The test owns the sprite and the images get a plain pointer to it, so it is declared outside
    // the loop and outlives the images that show it.
    const std::unique_ptr<Sprite> half = Sprite::Create(&image);

    // Each case changes Front or its holder and lists the hits at two points, x 620 in the left
    // half of Back and x 660 in its right half. Back has to show up in both lists, since turning
    // down Front must not stop the ray.
    struct Case {
        const char* what;
        std::function<void(UiImage& front, SceneObject& holder)> apply;
        Names left, right;
    } cases[] = {
        {"a raycast target", [](UiImage&, SceneObject&) {}, {"Front", "Back"}, {"Front", "Back"}},
        {"not a raycast target", [](UiImage& f, SceneObject&) { f.SetRaycastTarget(false); }, {"Back"}, {"Back"}},
        {"under a group that lets hits through",
         [](UiImage&, SceneObject& h) { h.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, {"Back"}, {"Back"}},
        {"in its own group that ignores the parent's that lets hits through",
         [](UiImage& f, SceneObject& h) {
             h.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             // The parent's group alone would let the hit through, as in the case before. Ignoring
             // parent groups cuts Front off from that setting, so its own group, which blocks by
             // default, decides.
             f.GetSceneObject().AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         {"Front", "Back"}, {"Front", "Back"}},
        {"clipped by a mask around its right half",
         [](UiImage&, SceneObject& h) {
             // The holder shrinks to 50 wide and moves by 25, so the mask covers x 640 to 690.
             // Front moves with it and covers 615 to 715, so 620 is still on Front but outside the
             // mask, and 660 is inside both.
             h.GetComponent<RectTransform>()->SetSizeDelta({50, 100});
             h.GetComponent<RectTransform>()->SetAnchoredPosition({25, 0});
             h.AddComponent<RectMask2D>();
         },
         {"Back"}, {"Front", "Back"}},
        {"a sprite clear on its left, tested by alpha",
         [&](UiImage& f, SceneObject&) {
             // Stretched over 100 units, each texel covers 50. The point 620 falls on the clear
             // one, with alpha 0 below the threshold of 0.5, and 660 on the opaque one with alpha
             // 1.
             f.SetSprite(half.get());
             f.SetAlphaHitTestMinimumThreshold(0.5f);
         },
         {"Back"}, {"Front", "Back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* holder = SceneObject::Create("Holder", &canvas->GetTransform());
        holder->AddComponent<RectTransform>();
        UiImage* back = AddImage("Back", canvas->GetTransform());
        // Back is created after the holder and would be drawn over it, so it is moved to the front
        // of the sibling list, which is the back of the drawing order.
        back->GetTransform().SetAsFirstSibling();
        UiImage* front = AddImage("Front", holder->GetTransform());
        c.apply(*front, *holder);
        EXPECT_EQ(HitsAt({620, 360}), c.left);
        EXPECT_EQ(HitsAt({660, 360}), c.right);
        // Destroyed at once and not at the end of a frame, as the next case runs in the same frame
        // and would otherwise hit these objects too. Front goes with its holder.
        Object::DestroyImmediate(holder);
        Object::DestroyImmediate(&back->GetSceneObject());
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(RaycasterTest, WhatAHitTestKeepsFollowsMovesAndComponentsComingAndGoing) {
    SceneObject* holder = SceneObject::Create("Holder", &canvas->GetTransform());
    holder->AddComponent<RectTransform>()->SetSizeDelta({200, 200});
    UiImage* image = AddImage("Image", holder->GetTransform());
    const Vector2 moved(940, 360);
    // This first hit test has to come before the changes: it gives the image a chance to keep what
    // it worked out, which the steps below then make out of date.
    EXPECT_EQ(HitsAt(MIDDLE), (Names{"Image"}));
    // The parent moves: the image with it.
    holder->GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});
    EXPECT_TRUE(HitsAt(MIDDLE).empty());
    EXPECT_EQ(HitsAt(moved), (Names{"Image"}));
    // A group arrives above, then goes at once.
    auto* group = holder->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    // Asks the image itself before a raycast over the whole scene has run, so the new group must
    // count without a raycaster refreshing anything first.
    EXPECT_FALSE(image->Raycast(moved, nullptr));
    EXPECT_TRUE(HitsAt(moved).empty());
    Object::DestroyImmediate(group);
    EXPECT_EQ(HitsAt(moved), (Names{"Image"}));
    // A mask arrives on the image's own object, and clips it to itself: still hit inside.
    image->GetSceneObject().AddComponent<RectMask2D>();
    EXPECT_EQ(HitsAt(moved), (Names{"Image"}));
    image->GetRectTransform().SetSizeDelta({10, 10});
    // The image now covers x 935 to 945, so 960 misses it, though it lay inside the former 100 x
    // 100 rectangle.
    EXPECT_TRUE(HitsAt(moved + Vector2(20, 0)).empty());
    // Moved to another parent, the image is tested where it now is.
    image->GetTransform().SetParent(&canvas->GetTransform(), false);
    // Passing false to SetParent keeps the layout values, so the anchored position of (0, 0) now
    // means the canvas's middle and no longer the holder's at x 940.
    EXPECT_EQ(HitsAt(MIDDLE), (Names{"Image"}));
}
