/*
 * Renders frames with a backend that draws nothing and checks the figures it keeps of interface
 * batches, commands, triangles and passes into textures. A hand-made batch is listed from its
 * construction to its destruction, so the scopes in a test decide what a frame holds. Each call of
 * Render takes the fixture's runtime and replaces the figures of the call before, which is why the
 * tests change one thing and then render again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/Core/SceneObject.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/RenderBackend.h"
#include "engine/Rendering/RenderTexture.h"
#include "tests/engine/Rendering/HandMadeUiBatch.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class NullRenderBackendUiTest : public testing_support::EngineTest {
protected:
    NullRenderBackend backend;
};

TEST_F(NullRenderBackendUiTest, CountsTheInterfaceOfTheLastFrameWithWorldBatchesOnlyWhereACameraLooks) {
    HandMadeUiBatch hud;
    hud.AddQuad({0, 0, 0}, {10, 10}, Color::White);
    hud.AddQuad({5, 5, 0}, {20, 20}, Color::Red);
    HandMadeUiBatch sign(false);
    // Layer 3 is bit 3 of a culling mask, the bit cleared for the last part of the test.
    sign.batch.layer = 3;
    sign.AddQuad({0, 0, 4}, {1, 1}, Color::White);
    HandMadeUiBatch lost(false);
    lost.batch.layer = 40;  // no mask holds it
    lost.AddQuad({0, 0, 4}, {1, 1}, Color::White);

    backend.Render(*runtime);
    // No camera: only the screen's interface.
    EXPECT_EQ(backend.UiBatchesDrawn(), 1u);
    // Each quad is a command of two triangles, so the two quads of the hud give two commands and
    // four triangles.
    EXPECT_EQ(backend.UiCommandsDrawn(), 2u);
    EXPECT_EQ(backend.UiTrianglesDrawn(), 4u);

    Camera* camera = SceneObject::Create("Eye")->AddComponent<Camera>();
    backend.Render(*runtime);
    // The camera adds the sign's batch, one command and two triangles; the batch on layer 40 still
    // adds nothing.
    EXPECT_EQ(backend.UiBatchesDrawn(), 2u);
    EXPECT_EQ(backend.UiCommandsDrawn(), 3u);
    EXPECT_EQ(backend.UiTrianglesDrawn(), 6u);

    camera->SetCullingMask(~(1u << 3));
    backend.Render(*runtime);
    EXPECT_EQ(backend.UiBatchesDrawn(), 1u);

    // The frame's figures, not a running total; a canvas that went is not counted.
    { HandMadeUiBatch gone; gone.AddQuad({0, 0, 0}, {1, 1}, Color::White); }
    backend.Render(*runtime);
    EXPECT_EQ(backend.UiTrianglesDrawn(), 4u);
}

TEST_F(NullRenderBackendUiTest, RunsTheWidgetLayerOnceAFrameBeforeListingTheBatches) {
    struct Preparer final : IUiPreparer {
        HandMadeUiBatch* canvas = nullptr;
        int runs = 0;
        // Called from inside Render. The canvas keeps its earlier quads, so the second frame holds
        // two of them and counts four triangles.
        void PrepareUi() override {
            ++runs;
            canvas->AddQuad({0, 0, 0}, {1, 1}, Color::White);
        }
    };
    HandMadeUiBatch canvas;
    Preparer preparer;
    preparer.canvas = &canvas;
    UiDrawQueue::SetPreparer(&preparer);
    backend.Render(*runtime);
    EXPECT_EQ(preparer.runs, 1);
    EXPECT_EQ(backend.UiTrianglesDrawn(), 2u);  // what the preparer built this frame
    backend.Render(*runtime);
    EXPECT_EQ(preparer.runs, 2);
    EXPECT_EQ(backend.UiTrianglesDrawn(), 4u);
    // The preparer is a local, so the queue has to let go of its pointer before the test returns.
    UiDrawQueue::SetPreparer(nullptr);
}

TEST_F(NullRenderBackendUiTest, ACommandDrawsOnlyWholeTrianglesInsideItsBatchAndItsClip) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        uint32_t firstIndex, indexCount;
        bool clipped;
        // Two corners, the lower one first: {4, 0, 4, 4} has no width and {0, 4, 4, 0} has its top
        // below its bottom.
        Vector4 clip;
        uint32_t expected;
    };
    // The batch has twelve indices: two quads.
    for (const Case& c : {
             // The expected count is what the batch still holds from firstIndex, cut to a multiple
             // of three. From 6, a count of 12 leaves 12 - 6 = 6; a count of 5 leaves 3. The huge
             // count guards the sum: 3 + 0xFFFFFFFF wraps to 2 in 32 bits, which would look as if
             // it fitted, while the right answer is 12 - 3 = 9.
             Case{"all of it", 0, 12, false, {}, 12},
             Case{"running past the end", 6, 12, false, {}, 6},
             Case{"starting past the end", 12, 6, false, {}, 0},
             Case{"a huge count", 3, 0xFFFFFFFFu, false, {}, 9},
             Case{"part of a triangle", 0, 5, false, {}, 3},
             Case{"a clip that holds something", 0, 6, true, {0, 0, 4, 4}, 6},
             Case{"a clip to everything", 0, 6, true, {-inf, -inf, inf, inf}, 6},
             Case{"an empty clip", 0, 6, true, {4, 0, 4, 4}, 0},
             Case{"an inverted clip", 0, 6, true, {0, 4, 4, 0}, 0},
             Case{"a clip that is not a number", 0, 6, true, {0, 0, nan, 4}, 0},
             Case{"an unclipped command ignores its rectangle", 0, 6, false, {nan, nan, nan, nan}, 6},
         }) {
        SCOPED_TRACE(c.what);
        HandMadeUiBatch canvas;
        canvas.AddQuad({0, 0, 0}, {1, 1}, Color::White);
        canvas.AddQuad({0, 0, 0}, {1, 1}, Color::White);
        // Replaces the two commands AddQuad wrote but keeps their twelve indices.
        canvas.batch.commands = {{{}, c.firstIndex, c.indexCount, c.clipped, c.clip}};
        EXPECT_EQ(DrawableIndexCount(canvas.batch, canvas.batch.commands[0]), c.expected);
        backend.Render(*runtime);
        // A command left with no indices is not counted as drawn at all.
        EXPECT_EQ(backend.UiCommandsDrawn(), c.expected > 0 ? 1u : 0u);
        EXPECT_EQ(backend.UiTrianglesDrawn(), c.expected / 3);
    }
}

TEST_F(NullRenderBackendUiTest, CountsTheCamerasThatDrawIntoTextures) {
    auto mirror = RenderTexture::Create(32, 32);
    auto map = RenderTexture::Create(16, 16);
    SceneObject::Create("Eye")->AddComponent<Camera>();
    Camera* a = SceneObject::Create("Mirror")->AddComponent<Camera>();
    Camera* b = SceneObject::Create("Map")->AddComponent<Camera>();
    a->SetTargetTexture(mirror.get());
    b->SetTargetTexture(map.get());
    backend.Render(*runtime);
    // The camera named Eye has no target texture and is not part of this figure.
    EXPECT_EQ(backend.TargetPassesDrawn(), 2u);

    map.reset();
    b->SetTargetTexture(mirror.get());  // two cameras may share one
    backend.Render(*runtime);
    // Passes are counted by camera, not by texture, so sharing one still makes two.
    EXPECT_EQ(backend.TargetPassesDrawn(), 2u);
    // Destroying the texture takes the target from both cameras, so neither counts any more.
    mirror.reset();
    backend.Render(*runtime);
    EXPECT_EQ(backend.TargetPassesDrawn(), 0u);
}

}  // namespace
