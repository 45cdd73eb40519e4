/*
 * Creates render textures from float sizes, good and bad, and checks that cameras let go of a
 * texture once it is destroyed. Creation either returns a texture with whole sides from 1 to 8192,
 * or returns null and logs one error. The caller owns the texture, and a camera merely refers to
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/Content/Instantiate.h"
#include "engine/Core/SceneObject.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/RenderTexture.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class RenderTextureTest : public testing_support::EngineTest {};

TEST_F(RenderTextureTest, SidesAreRoundedAndClampedAndNonsenseIsRefused) {
    struct Case {
        float width, height;
        int expectedWidth, expectedHeight;
    };
    // 0.3 rounds to 0 and is raised to 1, 99.6 rounds to 100, and 1e9 is cut to 8192.
    for (const Case& c : {Case{256, 128, 256, 128}, Case{0.3f, 99.6f, 1, 100}, Case{1e9f, 20, 8192, 20},
                          Case{8193, 8192, 8192, 8192}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const auto texture = RenderTexture::Create(c.width, c.height);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), c.expectedWidth);
        EXPECT_EQ(texture->Height(), c.expectedHeight);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (auto [width, height] : {std::pair{0.0f, 10.0f}, {10.0f, -4.0f}, {nan, 10.0f}, {10.0f, inf}, {-inf, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        // The log keeps growing through the loop, so each case compares with the count just before
        // it.
        const int errors = log.Count(LogLevel::Error);
        EXPECT_EQ(RenderTexture::Create(width, height), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), errors + 1);
    }
    EXPECT_TRUE(log.Contains("render texture"));
}

TEST_F(RenderTextureTest, ACameraAndItsCopiesLoseTheTargetWhenTheTextureGoes) {
    auto texture = RenderTexture::Create(64, 32);
    Camera* camera = SceneObject::Create("Mirror")->AddComponent<Camera>();
    EXPECT_EQ(camera->TargetTexture(), nullptr);
    camera->SetTargetTexture(texture.get());
    EXPECT_FLOAT_EQ(texture->Aspect(), 2.0f);

    Camera* copy = Instantiate(camera->GetSceneObject())->GetComponent<Camera>();
    ASSERT_NE(copy, nullptr);
    // Copying a camera copies the reference, so both draw into the same texture.
    EXPECT_EQ(copy->TargetTexture(), texture.get());

    texture.reset();
    EXPECT_EQ(camera->TargetTexture(), nullptr);
    EXPECT_EQ(copy->TargetTexture(), nullptr);
}

}  // namespace
