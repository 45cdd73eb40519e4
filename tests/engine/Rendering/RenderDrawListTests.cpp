/*
 * Checks how a frame's draw list is put together from the scene, and the meshes and render
 * settings that drawing relies on. A camera and placed renderers go into DrawList::Build, which
 * selects, sorts and counts; the null backend reports the same selection for a whole frame.
 * Further down, MeshCache is tried with built-in shapes and with OBJ files, good and bad, and
 * RenderSettings with fog arithmetic and with a scene that sets it. Content files are written to
 * the fixture's folder before they are asked for, because the cache remembers failures as well as
 * meshes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Content/Resources.h"
#include "engine/Content/SceneLoader.h"
#include "engine/Core/Transform.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/DrawList.h"
#include "engine/Rendering/Light.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/MeshCache.h"
#include "engine/Rendering/MeshRenderer.h"
#include "engine/Rendering/RenderBackend.h"
#include "engine/Rendering/RenderSettings.h"
#include "engine/Rendering/SceneRenderSettings.h"
#include "engine/Rendering/TextOverlay.h"
#include "tests/support/ContentFolder.h"

using namespace engine;

namespace {

// A camera at the origin looking down +Z, and renderers placed around it.
class RenderDrawListTest : public ContentFolderTest {
protected:
    RenderDrawListTest() {
        camera = SceneObject::Create("Eye")->AddComponent<Camera>();
        camera->SetFarClipPlane(100.0f);
    }
    // A null material is allowed and makes a renderer that is not drawn. No mesh is set here, so
    // the renderer keeps the default one unless the caller changes it.
    MeshRenderer* Place(const char* name, glm::vec3 position, Material* material) {
        MeshRenderer* renderer = SceneObject::Create(name)->AddComponent<MeshRenderer>();
        renderer->GetTransform().SetPosition(position);
        renderer->SetSharedMaterial(material);
        return renderer;
    }
    // Rebuilds the list from the scene as it is now and returns the names in drawing order, one
    // per item. A renderer with several sub-meshes would appear once for each.
    std::vector<std::string> DrawnNames() {
        list.Build(*camera, 16.0f / 9.0f);
        std::vector<std::string> names;
        for (const DrawItem& item : list.Items()) names.push_back(item.renderer->GetSceneObject().Name());
        return names;
    }

    Camera* camera = nullptr;
    DrawList list;
    std::unique_ptr<Material> opaque = Material::Create("Opaque");
    // A queue of 3000 is what makes this material count as transparent, which changes both its
    // place in the list and the direction it is sorted in.
    std::unique_ptr<Material> glass = [] {
        auto m = Material::Create("Glass");
        m->SetRenderQueue(3000);
        return m;
    }();
};

TEST_F(RenderDrawListTest, KeepsWhatTheCameraSeesOnItsLayers) {
    Place("Ahead", {0, 0, 10}, opaque.get());
    Place("Behind", {0, 0, -10}, opaque.get());
    Place("Far to the side", {60, 0, 10}, opaque.get());
    Place("Past the far plane", {0, 0, 120}, opaque.get());
    // A box one unit high centred at y 6.2 reaches down to 5.7, just under the view's top, so its
    // bounds are partly in view although its centre is not.
    Place("Straddling the edge", {0, 6.2f, 10}, opaque.get());  // the view's top is at y 5.77 here
    Place("Culled layer", {0, 0, 10}, opaque.get())->GetSceneObject().SetLayer(3);
    Place("No material", {0, 0, 10}, nullptr);
    // Drawn into shadows but not into the picture: missing from the names below yet counted among
    // the casters.
    Place("Shadow only", {0, 0, 10}, opaque.get())->SetShadowCasting(ShadowCastingMode::ShadowsOnly);
    Place("Shadow behind", {0, 0, -10}, opaque.get());
    camera->SetCullingMask(~(1u << 3));

    std::vector<std::string> drawn = DrawnNames();
    // Which renderers are kept is the question here, not their order, so the names are sorted
    // before comparing.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"Ahead", "Straddling the edge"}));
    // Nine renderers are placed. Two of them are drawn, and nine less the two named below leaves
    // seven casters.
    EXPECT_EQ(list.RenderersDrawn(), 2u);
    // Casters count in view or not: all but the culled layer's and the one without a material.
    EXPECT_EQ(list.ShadowCasters(), 7u);

    // A narrower view leaves the one at the edge out; turning round brings the one behind in.
    camera->SetFieldOfView(30.0f);
    // At 30 degrees the view's top at z 10 falls to 10 * tan(15°), about 2.68, well below the 5.7
    // where the straddling box begins.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Ahead"}));
    camera->GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    drawn = DrawnNames();
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"Behind", "Shadow behind"}));
}

TEST_F(RenderDrawListTest, SortsOpaqueFrontToBackByQueueThenTransparentBackToFront) {
    auto early = Material::Create("Early");
    early->SetRenderQueue(1000);
    Place("Opaque far", {0, 0, 40}, opaque.get());
    Place("Glass near", {0, 0, 3}, glass.get());
    Place("Opaque near", {0, 0, 3}, opaque.get());
    Place("Early far", {0, 0, 60}, early.get());
    Place("Glass far", {0, 0, 40}, glass.get());
    Place("Opaque middle", {0, 0, 12}, opaque.get());

    // The queue comes before distance: the early material is drawn first although it is the
    // farthest of all at z 60. Within one queue the opaque ones go 3, 12, 40, and the glass ones
    // 40, then 3.
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"Early far", "Opaque near", "Opaque middle", "Opaque far",
                                                      "Glass far", "Glass near"}));
    // The early item and the three opaque ones; the items from this index on are the transparent
    // ones.
    EXPECT_EQ(list.OpaqueCount(), 4u);
}

TEST_F(RenderDrawListTest, OneItemPerSubMeshWithAMaterialAndNoNewMemoryOnceWarm) {
    // Four vertices and two groups of one triangle each, which become sub-meshes 0 and 1.
    content.Write("Resources/Meshes/Pair.obj",
                  "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\ng first\nf 1 2 3\ng second\nf 1 3 4\n");
    MeshRenderer* pair = Place("Pair", {0, 0, 5}, nullptr);
    pair->SetMesh("Meshes/Pair");
    pair->SetSharedMaterials({opaque.get(), glass.get(), opaque.get()});  // the third slot has no sub-mesh
    // All fifty stay in view. The tightest is the first, at x -5 and z 5: its inner far edge is
    // 4.5 from the axis at z 5.5, where a 60 degree view with aspect 1.5 reaches about 4.76.
    for (int i = 0; i < 50; ++i) Place("Crate", {i % 10 - 5.0f, 0, 5.0f + i}, opaque.get());

    list.Build(*camera, 1.5f);
    // Fifty crates and two sub-meshes of the pair make 52; the third material adds nothing.
    ASSERT_EQ(list.Items().size(), 52u);
    EXPECT_EQ(list.Items().back().subMesh, 1u);  // the glass sub-mesh, transparent, last
    // The same address and capacity after more builds of an unchanged scene show that the list
    // reuses its storage instead of allocating in each frame.
    const DrawItem* items = list.Items().data();
    const size_t capacity = list.Items().capacity();
    for (int frame = 0; frame < 3; ++frame) list.Build(*camera, 1.5f);
    EXPECT_EQ(list.Items().data(), items);
    EXPECT_EQ(list.Items().capacity(), capacity);
}

TEST_F(RenderDrawListTest, LightsAreTheDirectionalOnesThenTheNearestLocalOnes) {
    Light* sun = SceneObject::Create("Sun")->AddComponent<Light>();
    sun->SetType(LightType::Directional);
    // A light of zero intensity is left out. It stands at the origin with the camera, so if it
    // counted as a local light it would come before the nearest lamp in the check of the second
    // entry.
    SceneObject::Create("Off")->AddComponent<Light>()->SetIntensity(0.0f);
    std::vector<Light*> lamps;
    for (int i = 0; i < 12; ++i) {
        Light* lamp = SceneObject::Create("Lamp")->AddComponent<Light>();
        // Placed farthest first, so the nearest are the last enabled.
        lamp->GetTransform().SetPosition({0, 0, 50.0f - 4.0f * i});
        lamps.push_back(lamp);
    }
    list.Build(*camera, 1.0f);
    // One directional light and a full set of local ones: twelve lamps are more than the limit, so
    // some have to give way.
    ASSERT_EQ(list.Lights().size(), 1 + DrawList::MAX_LOCAL_LIGHTS);
    EXPECT_EQ(list.DirectionalLightCount(), 1u);
    EXPECT_EQ(list.Lights()[0], sun);
    // The last lamp stands at z 50 - 4 * 11 = 6, the nearest to the camera, and so comes right
    // after the sun.
    EXPECT_EQ(list.Lights()[1], lamps[11]);
    for (size_t i = 1; i < list.Lights().size(); ++i)
        EXPECT_GE(list.Lights()[i]->GetTransform().Position().z, 50.0f - 4.0f * 11) << i;
    // The first lamp, at z 50, is the farthest and must be among those dropped, although it was
    // enabled before the others.
    EXPECT_EQ(std::count(list.Lights().begin(), list.Lights().end(), lamps[0]), 0);
}

TEST_F(RenderDrawListTest, TheNullBackendCountsWhatTheDrawListKeeps) {
    camera->GetSceneObject().SetTag(Camera::MAIN_CAMERA_TAG);
    Place("Ahead", {0, 0, 10}, opaque.get());
    Place("Behind", {0, 0, -10}, opaque.get());
    TextOverlay::Add("hello", {4, 4});
    NullRenderBackend backend;
    backend.Render(*runtime);
    EXPECT_EQ(backend.RenderersDrawn(), 1u);
    // The box behind the camera is not drawn but can still throw a shadow into view, so both are
    // casters.
    EXPECT_EQ(backend.ShadowCasters(), 2u);
    // Rendering a frame uses up the overlay's lines, so text has to be added again for the next
    // one.
    EXPECT_TRUE(TextOverlay::Lines().empty());
}

TEST(RenderMeshTest, PrimitivesSpanTheBoundsTheirRenderersReport) {
    for (const char* name : {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"}) {
        SCOPED_TRACE(name);
        const Mesh* mesh = MeshCache::Find(name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(MeshCache::Find(name), mesh);  // made once
        // A renderer on no scene object is enough here, as its local bounds follow from the mesh
        // name. They must match the real mesh, since culling by bounds that are too small would
        // make visible shapes vanish.
        MeshRenderer probe;
        probe.SetMesh(name);
        const Bounds expected = probe.LocalBounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->GetBounds().Min()[axis], expected.Min()[axis], 1e-4f);
            EXPECT_NEAR(mesh->GetBounds().Max()[axis], expected.Max()[axis], 1e-4f);
        }
        // Normals and texture coordinates run parallel to the positions: one index picks an entry
        // from all three.
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
        ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
        ASSERT_EQ(mesh->subMeshes.size(), 1u);
        EXPECT_EQ(mesh->subMeshes[0].indexCount, mesh->indices.size());
        EXPECT_EQ(mesh->indices.size() % 3, 0u);
        for (uint32_t index : mesh->indices) ASSERT_LT(index, mesh->positions.size());
        // Normals are unit length and point away from the centre.
        for (size_t i = 0; i < mesh->positions.size(); ++i) {
            ASSERT_NEAR(glm::length(mesh->normals[i]), 1.0f, 1e-4f);
            // A vertex at the centre has no outward direction, so it is skipped. On the flat
            // shapes the normal is at right angles to the position and the product is zero, hence
            // a small negative tolerance instead of a strict test.
            if (glm::length(mesh->positions[i]) > 1e-3f) {
                ASSERT_GE(glm::dot(mesh->normals[i], mesh->positions[i]), -1e-4f);
            }
        }
    }
    EXPECT_EQ(MeshCache::Find("Meshes/NoSuchThing/../.."), nullptr);
}

class RenderMeshFileTest : public ContentFolderTest {};

TEST_F(RenderMeshFileTest, LoadsObjFilesOnceAndReportsBadOnesOnce) {
    // A 2 x 1 x 1 wedge without normals, and a quad with them, as two groups.
    Write("Meshes/Wedge.obj", R"(# a hand-made wedge
v -1 0 0
v 1 0 0
v 1 1 0
v -1 0 1
v 1 0 1
vn 0 1 0
vt 0 0
vt 1 0
vt 1 1
g slope
f 1 2 3
f 4 5 3
g floor
f 1/1/1 5/2/1 2/3/1
f 1/1/1 4/1/1 5/2/1
)");
    // The face asks for vertices 2 and 3 of a file that has one.
    Write("Meshes/Broken.obj", "v 0 0 0\nf 1 2 3\n");
    Write("Meshes/Empty.obj", "# nothing here\n");

    const Mesh* wedge = MeshCache::Find("Meshes/Wedge");
    ASSERT_NE(wedge, nullptr);
    EXPECT_EQ(MeshCache::Find("Meshes/Wedge"), wedge);
    EXPECT_EQ(wedge->subMeshes.size(), 2u);
    // Four triangles of three corners, two in each group.
    EXPECT_EQ(wedge->indices.size(), 12u);
    EXPECT_EQ(wedge->GetBounds().Min(), glm::vec3(-1, 0, 0));
    EXPECT_EQ(wedge->GetBounds().Max(), glm::vec3(1, 1, 1));
    EXPECT_NEAR(glm::length(wedge->normals[0]), 1.0f, 1e-5f);  // made flat from the face
    // The slope's two faces take entries 0 to 5, since each corner gets its own face's normal;
    // entry 6 is thus the first corner of the floor.
    EXPECT_EQ(wedge->normals[6], glm::vec3(0, 1, 0));          // as the file gives it

    MeshRenderer* renderer = SceneObject::Create("Wedge")->AddComponent<MeshRenderer>();
    renderer->SetMesh("Meshes/Wedge");
    EXPECT_EQ(renderer->LocalBounds().Size(), glm::vec3(2, 1, 1));

    for (const char* path : {"Meshes/Missing", "Meshes/Broken", "Meshes/Empty"}) {
        SCOPED_TRACE(path);
        log.Clear();
        // Asked for twice here and once more through the renderer, a bad mesh still logs a single
        // error, because the failure is remembered. The renderer falls back to bounds of one unit
        // a side.
        EXPECT_EQ(MeshCache::Find(path), nullptr);
        EXPECT_EQ(MeshCache::Find(path), nullptr);
        renderer->SetMesh(path);
        EXPECT_EQ(renderer->LocalBounds().Size(), glm::vec3(1));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }

    // What is not a mesh's own is passed over: no material file is opened, a vertex weight whose joint
    // no integer holds is never read.
    Write("Meshes/Extras.obj",
          "mtllib ../../../../etc/passwd\nusemtl Paint\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvw 1e999 0.5\n  f 1 2 3\rvw 7e36 1\r\n");
    log.Clear();
    const Mesh* extras = MeshCache::Find("Meshes/Extras");
    ASSERT_NE(extras, nullptr);
    // The face is indented and ended by a bare carriage return, and is still read as one triangle.
    EXPECT_EQ(extras->indices.size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // A reset forgets the meshes: a file fixed in the meantime loads.
    Write("Meshes/Broken.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // Without the reset the failure remembered from the loop above would still answer for this
    // path.
    Resources::Reset();
    EXPECT_NE(MeshCache::Find("Meshes/Broken"), nullptr);
}

class RenderSettingsTest : public ContentFolderTest {};

TEST_F(RenderSettingsTest, FogFactorFollowsTheMode) {
    RenderSettings::SetFogStartDistance(10.0f);
    RenderSettings::SetFogEndDistance(30.0f);
    RenderSettings::SetFogDensity(0.05f);
    struct Case {
        bool fog;
        FogMode mode;
        float distance;
        float expected;
    };
    // Linear fog at 20 is (20 - 10) / (30 - 10) = 0.5, held to 0 before the start and 1 past the
    // end. The exponential mode uses density * distance, 0.05 * 20 = 1, and the squared one the
    // square of that product, so at 10 it is 0.5 * 0.5 = 0.25.
    for (const Case& c : std::vector<Case>{{false, FogMode::Linear, 50.0f, 0.0f},
                                           {true, FogMode::Linear, 5.0f, 0.0f},
                                           {true, FogMode::Linear, 20.0f, 0.5f},
                                           {true, FogMode::Linear, 50.0f, 1.0f},
                                           {true, FogMode::Exponential, 20.0f, 1.0f - std::exp(-1.0f)},
                                           {true, FogMode::ExponentialSquared, 20.0f, 1.0f - std::exp(-1.0f)},
                                           {true, FogMode::ExponentialSquared, 10.0f, 1.0f - std::exp(-0.25f)}}) {
        RenderSettings::SetFog(c.fog);
        RenderSettings::SetFogMode(c.mode);
        EXPECT_NEAR(RenderSettings::FogFactor(c.distance), c.expected, 1e-5f)
            << static_cast<int>(c.mode) << " at " << c.distance;
    }
    // An empty linear band is a wall at its end.
    RenderSettings::SetFogMode(FogMode::Linear);
    // Start and end are now both 30, so the linear formula would divide by zero; the factor must
    // step from 0 to 1 instead.
    RenderSettings::SetFogStartDistance(30.0f);
    EXPECT_EQ(RenderSettings::FogFactor(29.0f), 0.0f);
    EXPECT_EQ(RenderSettings::FogFactor(30.0f), 1.0f);
}

TEST_F(RenderSettingsTest, ASceneSetsThemWhenItsLightingWakesAndANewRuntimeStartsFromTheDefaults) {
    // The equator colour is left out on purpose, to show that a missing field keeps its default.
    // Fog mode 2 is read as Exponential.
    content.Write("Scenes/Dusk.json", R"({"objects": [{"name": "Lighting", "components": [
        {"$type": "SceneRenderSettings", "_ambientSkyColor": [0.2, 0.2, 0.4, 1], "_ambientIntensity": 0.5,
         "_fog": true, "_fogColor": [0.6, 0.5, 0.4, 1], "_fogMode": 2, "_fogDensity": 0.03}]},
        {"name": "Main Camera", "components": [{"$type": "Camera", "_backgroundColor": [0.1, 0.1, 0.2, 1]}]}]})");
    // The loader is asked for the scene by name, and this catalogue is where the name is listed.
    content.Write("Scenes/Catalogue.json", R"({"scenes": [{"name": "Dusk", "id": 1}]})");
    ASSERT_NE(SceneLoader::Load("Dusk"), nullptr);
    EXPECT_EQ(RenderSettings::AmbientSkyColor(), Color(0.2f, 0.2f, 0.4f, 1.0f));
    EXPECT_EQ(RenderSettings::AmbientEquatorColor(), RenderSettings::DEFAULT_AMBIENT_EQUATOR);
    EXPECT_FLOAT_EQ(RenderSettings::AmbientIntensity(), 0.5f);
    EXPECT_TRUE(RenderSettings::Fog());
    EXPECT_EQ(RenderSettings::FogMode(), FogMode::Exponential);
    EXPECT_FLOAT_EQ(RenderSettings::FogDensity(), 0.03f);
    ASSERT_EQ(Camera::AllEnabled().size(), 1u);
    EXPECT_EQ(Camera::AllEnabled()[0]->BackgroundColor(), Color(0.1f, 0.1f, 0.2f, 1.0f));

    // The new runtime is built before the assignment destroys the old one, so the defaults must
    // hold even though the two briefly exist together.
    runtime = std::make_unique<Runtime>();
    EXPECT_FALSE(RenderSettings::Fog());
    EXPECT_EQ(RenderSettings::AmbientSkyColor(), RenderSettings::DEFAULT_AMBIENT_SKY);
    EXPECT_FLOAT_EQ(RenderSettings::AmbientIntensity(), 1.0f);
}

}  // namespace
