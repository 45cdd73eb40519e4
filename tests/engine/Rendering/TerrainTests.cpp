/*
 * Checks how a Terrain turns its TerrainData into a mesh with one sub-mesh per painted layer, and
 * the order in which RenderPipeline raises its camera events. The fixture keeps the layers and the
 * data as members, because data and the Terrain component are handed plain pointers to them. The
 * second test makes no terrain; it steps a frame with a render back end attached to the runtime.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Core/SceneObject.h"
#include "engine/Physics/TerrainData.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/RenderBackend.h"
#include "engine/Rendering/RenderPipeline.h"
#include "engine/Rendering/Terrain.h"
#include "tests/support/EngineTest.h"

using namespace engine;

class TerrainRenderTest : public testing_support::EngineTest {
protected:
    // 4 m square, 3 samples a side, painted grass on the left (x < 2) and sand on the right.
    void SetUp() override {
        grass.SetLayerColor(Color(0.2f, 0.8f, 0.2f, 1.0f));
        sand.SetLayerColor(Color(0.9f, 0.8f, 0.5f, 1.0f));
        data.SetSize({4, 2, 4});
        // Heights are fractions of the terrain's height, so the middle one of the nine samples,
        // 0.5 of 2 m, stands at 1 m.
        data.SetHeights(3, {0, 0, 0, 0, 0.5f, 0, 0, 0, 0});
        data.SetTerrainLayers({&grass, &sand});
        // The weights go cell by cell with one per layer: {1, 0} makes the left cell all grass and
        // {0, 1} the right cell all sand.
        data.SetAlphamaps(2, 1, {1, 0, 0, 1});
    }
    TerrainLayer grass, sand;
    TerrainData data;
};

TEST_F(TerrainRenderTest, TheMeshHasASubMeshPerLayerColouredByIt) {
    auto* terrain = SceneObject::Create("Terrain")->AddComponent<Terrain>();
    EXPECT_EQ(terrain->DrawnMesh(), nullptr) << "no data, nothing to draw";
    terrain->SetTerrainData(&data);
    const Mesh* mesh = terrain->DrawnMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->positions.size(), 9u);
    EXPECT_FLOAT_EQ(mesh->positions[4].y, 1.0f) << "half of the 2 m height";
    ASSERT_EQ(mesh->subMeshes.size(), 2u);
    // Two of the four cells lie over each half of the alphamap.
    EXPECT_EQ(mesh->subMeshes[0].indexCount, 12u);
    // A cell is two triangles, so six indices, and two cells make 12.
    EXPECT_EQ(mesh->subMeshes[1].indexCount, 12u);
    ASSERT_EQ(terrain->MaterialCount(), 2u);
    EXPECT_EQ(terrain->SharedMaterials()[1]->MainColor(), sand.LayerColor());

    const uint64_t built = mesh->Id();
    EXPECT_EQ(terrain->DrawnMesh()->Id(), built) << "built once while the data stays";
    // Both alphamap cells now go to sand, so all four terrain cells land in sub-mesh 1: 4 * 6 = 24
    // indices.
    data.SetAlphamaps(2, 1, {0, 1, 0, 1});
    EXPECT_EQ(terrain->DrawnMesh()->subMeshes[1].indexCount, 24u) << "painted again, built again";
}

TEST_F(TerrainRenderTest, TheNullBackEndRaisesEachEnabledCameraBeginThenEnd) {
    NullRenderBackend backend;
    runtime->SetRenderBackend(&backend);
    for (const char* name : {"Main", "Map"}) SceneObject::Create(name)->AddComponent<Camera>();
    SceneObject::Create("Off")->AddComponent<Camera>()->SetEnabled(false);
    std::vector<std::string> seen;
    RenderPipeline::BeginCameraRendering().Add([&](Camera& c) { seen.push_back("begin " + c.Name()); });
    RenderPipeline::EndCameraRendering().Add([&](Camera& c) { seen.push_back("end " + c.Name()); });
    Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"begin Main", "end Main", "begin Map", "end Map"}));
    // The back end is a local, while the runtime belongs to the fixture and lives on after it, so
    // the pointer is taken back before the back end goes.
    runtime->SetRenderBackend(nullptr);
}
