/*
 * Checks which cached assets Resources::UnloadUnusedAssets drops: those reached by no Ref,
 * including assets named only by another dropped asset. Assets added by hand stay.
 */
#include <gtest/gtest.h>

#include "engine/Content/Resources.h"
#include "engine/Core/Ref.h"
#include "engine/Physics/PhysicsMaterial.h"
#include "engine/Physics/TerrainData.h"
#include "tests/support/ContentFolder.h"

using engine::Ref;
using engine::Resources;

class UnloadUnused : public ContentFolderTest {};

TEST_F(UnloadUnused, WhatNoHandleNamesGoesAlsoWhenOnlyAnotherUnusedAssetNamedIt) {
    content.Resource("Layers/Grass", R"({"$type": "TerrainLayer"})");
    content.Resource("Layers/Sand", R"({"$type": "TerrainLayer"})");
    content.Resource("Terrain/Field", R"({"$type": "TerrainData", "_terrainLayers": ["Layers/Grass"]})");
    content.Resource("Physics/Ice", R"({"$type": "PhysicsMaterial"})");
    // The returned pointer is ignored: being loaded does not count as being used, and no Ref is
    // made.
    Resources::Load<engine::TerrainData>("Terrain/Field");
    Ref<engine::TerrainLayer> sand(Resources::Load<engine::TerrainLayer>("Layers/Sand"));
    Resources::Load<engine::PhysicsMaterial>("Physics/Ice");
    // A failed load must not add to the number of unloaded assets below.
    EXPECT_FALSE(Resources::Load<engine::PhysicsMaterial>("Physics/Missing"));
    auto* manual = Resources::AddManual("Made/Here", std::make_unique<engine::PhysicsMaterial>());

    // The field names the grass; once the field is gone nothing does.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 3u);
    for (const char* path : {"Terrain/Field", "Layers/Grass", "Physics/Ice"})
        EXPECT_FALSE(Resources::IsCached(path)) << path;
    EXPECT_TRUE(sand) << "held by a handle";
    EXPECT_EQ(Resources::Load<engine::PhysicsMaterial>("Made/Here"), manual) << "added by hand, it stays";
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0u);
    EXPECT_NE(Resources::Load<engine::TerrainData>("Terrain/Field"), nullptr) << "and loads again when asked";
}
