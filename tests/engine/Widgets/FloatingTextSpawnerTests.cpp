/*
 * Checks short-lived texts that a spawner puts into the world at its object: how they rise, fade,
 * get drawn and go away. The fixture sets up a main camera and a crate carrying the spawner; tests
 * spawn texts, let time pass, and look both at the spawner's own counts and at the canvases that
 * really exist, so the two must agree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/Core/SceneObject.h"
#include "engine/Core/Transform.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/RenderBackend.h"
#include "engine/Widgets/Canvas.h"
#include "engine/Widgets/FloatingTextSpawner.h"
#include "engine/Widgets/Text.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// The crate stands 3 to the side of the origin, so a text that ignored the object's position would
// show up as a wrong x.
class FloatingTextTest : public testing_support::EngineTest {
protected:
    FloatingTextTest() {
        SceneObject* eye = SceneObject::Create("Eye");
        eye->SetTag(Camera::MAIN_CAMERA_TAG);
        eye->AddComponent<Camera>();
        eye->GetTransform().SetPosition(Vector3(0, 2, -10));
        SceneObject* crate = SceneObject::Create("Crate");
        crate->GetTransform().SetPosition(Vector3(3, 0, 0));
        spawner = crate->AddComponent<FloatingTextSpawner>();
    }
    // Searches the root canvases without asking the spawner, and counts only those in world space
    // that have a text beneath them.
    std::vector<Text*> ShownTexts() const {
        std::vector<Text*> texts;
        for (Canvas* canvas : Canvas::AllRoots())
            if (canvas->RenderMode() == CanvasRenderMode::WorldSpace)
                if (Text* text = canvas->GetSceneObject().GetComponentInChildren<Text>()) texts.push_back(text);
        return texts;
    }

    FloatingTextSpawner* spawner = nullptr;
    NullRenderBackend backend;
};

TEST_F(FloatingTextTest, ATextRisesFadesAndGoesAtTheObjectInWorldSpace) {
    spawner->Spawn("+5 wood");
    Step(1);
    EXPECT_EQ(spawner->SpawnedCount(), 1);
    EXPECT_EQ(spawner->LastText(), "+5 wood");
    std::vector<Text*> texts = ShownTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetText(), "+5 wood");
    backend.Render(*runtime);
    EXPECT_EQ(backend.UiBatchesDrawn(), 1u);
    EXPECT_GT(backend.UiTrianglesDrawn(), 0u);

    // A reference into the live canvas, so it follows the motion, while start is a copy. It must
    // not be read once the text's lifetime has run out.
    const Transform& popup = texts[0]->GetCanvas()->GetTransform();
    const Vector3 start = popup.Position();
    EXPECT_NEAR(start.x, 3.0f, 1e-4f);
    EXPECT_GT(start.y, spawner->Offset().y - 0.1f);
    const float alpha = texts[0]->GetColor().a;
    Simulate(0.5f);
    EXPECT_GT(popup.Position().y, start.y + 0.1f);
    EXPECT_LT(texts[0]->GetColor().a, alpha);

    // Half a second has already passed, so a full lifetime more is certain to go beyond the end.
    Simulate(spawner->Lifetime());
    EXPECT_EQ(spawner->LiveCount(), 0u);
    EXPECT_TRUE(ShownTexts().empty());
    backend.Render(*runtime);
    EXPECT_EQ(backend.UiBatchesDrawn(), 0u);
}

// Equal words do not merge: "two" spawned twice makes two texts, three in all.
TEST_F(FloatingTextTest, SeveralLiveAtOnceAndDisablingClearsThem) {
    spawner->Spawn("one");
    spawner->Spawn("two");
    spawner->Spawn("two");
    Step(1);
    EXPECT_EQ(spawner->SpawnedCount(), 3);
    EXPECT_EQ(spawner->LiveCount(), 3u);
    EXPECT_EQ(ShownTexts().size(), 3u);
    // Disabling the spawner removes the texts that are still up, without waiting for their
    // lifetime.
    spawner->SetEnabled(false);
    Step(1);
    EXPECT_EQ(spawner->LiveCount(), 0u);
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(FloatingTextTest, AnUnusableLifetimeIsTakenAtItsFloor) {
    // Infinity is refused like the rest and falls to the floor of 0.1; kept as it is, it would
    // make a text that never goes.
    for (const float bad : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()}) {
        spawner->SetLifetime(bad);
        EXPECT_EQ(spawner->Lifetime(), 0.1f);
    }
    spawner->Spawn("quick");
    // Three times the floor, which leaves room for the length of a frame.
    Simulate(0.3f);
    EXPECT_EQ(spawner->LiveCount(), 0u);
}

}  // namespace
