/*
 * Draws a small two-layer terrain through the GL fixture and compares two pixels of the same
 * frame, one per layer. The terrain works from pointers to the data and its layers, so all of them
 * are locals that outlast the draw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Physics/TerrainData.h"
#include "engine/Rendering/RenderPipeline.h"
#include "engine/Rendering/Terrain.h"
#include "tests/engine/Rendering/GL/RenderGLTest.h"

using namespace engine;
using render_gl_test::RenderGLTest;
using render_gl_test::Rgb;

// A flat terrain 2 m below the camera, green on the left half and red on the right, seen from above.
TEST_F(RenderGLTest, ATerrainShowsTheColourOfItsLayersAndEachPassRaisesItsEvents) {
    TerrainLayer grass, clay;
    grass.SetLayerColor(Color(0.1f, 0.9f, 0.1f, 1.0f));
    clay.SetLayerColor(Color(0.9f, 0.1f, 0.1f, 1.0f));
    TerrainData data;
    data.SetSize({8, 1, 8});
    // Nine samples a side make 81 heights, all zero, so the surface lies at the terrain's own y of
    // -2.
    data.SetHeights(9, std::vector<float>(81, 0.0f));
    data.SetTerrainLayers({&grass, &clay});
    // Two cells by one with a weight per layer: {1, 0} is all grass, {0, 1} all clay.
    data.SetAlphamaps(2, 1, {1, 0, 0, 1});
    auto* terrain = SceneObject::Create("Terrain")->AddComponent<Terrain>();
    terrain->GetTransform().SetPosition({-4, -2, -4});
    terrain->SetTerrainData(&data);
    camera->GetTransform().SetEulerAngles({90, 0, 0});

    std::vector<std::string> seen;
    RenderPipeline::BeginCameraRendering().Add([&](Camera& c) { seen.push_back("begin " + c.Name()); });
    RenderPipeline::EndCameraRendering().Add([&](Camera& c) { seen.push_back("end " + c.Name()); });
    const Rgb left = Draw(render_gl_test::WIDTH / 4, render_gl_test::HEIGHT / 2);
    const Rgb right = Pixel(render_gl_test::WIDTH * 3 / 4, render_gl_test::HEIGHT / 2);
    EXPECT_GT(left.g, left.r + 40);
    EXPECT_GT(right.r, right.g + 40);
    EXPECT_EQ(seen, (std::vector<std::string>{"begin Eye", "end Eye"}));
}
