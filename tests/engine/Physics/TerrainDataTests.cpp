/*
 * Checks terrain height maps and layer weights, then the collider built on them. The first test
 * gives bad maps straight to a TerrainData and expects std::invalid_argument; the second loads
 * data as resources, steps the world and probes the shape with a downward ray. Broken data in a
 * resource ends differently from a bad setter call: one logged error and no collision.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/Content/Resources.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Ray.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/TerrainCollider.h"
#include "engine/Physics/TerrainData.h"
#include "tests/support/ContentFolder.h"

using engine::TerrainData;

class TerrainDataTest : public ContentFolderTest {};

TEST_F(TerrainDataTest, MapsThatDoNotFitAreRefused) {
    TerrainData data;
    // NaN compares false with everything, so a plain test for below 0 or above 1 would let it
    // through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(data.SetHeights(1, {0}), std::invalid_argument);
    EXPECT_THROW(data.SetHeights(2, {0, 0, 0}), std::invalid_argument);
    EXPECT_THROW(data.SetHeights(2, {0, 0, 0, 1.5f}), std::invalid_argument);
    EXPECT_THROW(data.SetHeights(2, {0, 0, 0, nan}), std::invalid_argument);
    EXPECT_THROW(data.SetHeights(TerrainData::MAX_RESOLUTION + 1, {}), std::invalid_argument);
    EXPECT_THROW(data.SetSize({nan, 1, 1}), std::invalid_argument);
    engine::TerrainLayer grass, sand;
    data.SetTerrainLayers({&grass, &sand});
    EXPECT_THROW(data.SetAlphamaps(1, 1, {1}), std::invalid_argument) << "one weight per layer";
    EXPECT_THROW(data.SetAlphamaps(1, 1, {1, -1}), std::invalid_argument);
    EXPECT_THROW(data.SetAlphamaps(0, 1, {}), std::invalid_argument);
    // Two cells in one row with two layers need 2 * 1 * 2 = 4 weights, stored cell by cell: (0, 0)
    // holds 0.5 and 0.5, (1, 0) holds 0 and 0.
    data.SetAlphamaps(2, 1, {0.5f, 0.5f, 0.0f, 0.0f});
    EXPECT_TRUE(data.HasValidAlphamaps());
    EXPECT_FLOAT_EQ(data.GetAlphamap(0, 0, 1), 0.5f);
    EXPECT_FLOAT_EQ(data.GetAlphamap(2, 0, 0), 0.0f) << "outside the map";
    EXPECT_EQ(data.DominantLayer(0, 0), 0) << "equal weights: the lower layer";
    EXPECT_EQ(data.DominantLayer(1, 0), 0) << "all zero: layer 0";
    data.SetTerrainLayers({&grass});
    EXPECT_FALSE(data.HasValidAlphamaps()) << "another layer count clears the painting";
}

TEST_F(TerrainDataTest, TheColliderStandsOnTheDataAndABrokenFileIsToldOnce) {
    content.Resource("Terrain/Hill", R"({"$type": "TerrainData", "_size": [10, 4, 10], "_heightmapResolution": 3,
        "_heights": [0, 0, 0, 0, 1, 0, 0, 0, 0]})");
    content.Resource("Terrain/Broken", R"({"$type": "TerrainData", "_heightmapResolution": 3, "_heights": [0, 1]})");
    engine::SceneObject* object = engine::SceneObject::Create("Terrain");
    // The terrain spans 10 units from its corner, so moving it by -5 in x and z puts the middle
    // sample, height 1 * 4 = 4, under the ray at the origin.
    object->GetTransform().SetPosition({-5, 0, -5});
    auto* collider = object->AddComponent<engine::TerrainCollider>();
    collider->SetTerrainData(engine::Resources::Load<TerrainData>("Terrain/Hill"));
    Step();
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({0, 10, 0}, {0, -1, 0}), hit, 20.0f));
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f) << "the middle sample is the top of the hill";
    EXPECT_EQ(hit.collider, collider);

    collider->SetTerrainData(engine::Resources::Load<TerrainData>("Terrain/Broken"));
    // Setting the same broken data again must not log again: the error count below stays at 1.
    collider->SetTerrainData(collider->GetTerrainData());
    Step();
    EXPECT_FALSE(engine::Physics::Raycast(engine::Ray({0, 10, 0}, {0, -1, 0}), hit, 20.0f));
    EXPECT_TRUE(log.Contains("Resources/Terrain/Broken has heights that do not fill its grid"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}
