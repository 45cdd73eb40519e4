/*
 * Checks the data that rendering works from, without drawing anything: material properties and
 * copies, renderer bounds, the counts that a NullRenderBackend keeps, and the same components
 * loaded from JSON content. The tests build scene objects in the runtime that the base fixture
 * provides, change them through their components and read the result back. Renderers are given
 * plain Material pointers, so a material has to outlive its use by them; the fixture holds its one
 * material in a unique_ptr for the whole test.
 */
#include <gtest/gtest.h>

#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/Template.h"
#include "engine/Rendering/Camera.h"
#include "engine/Rendering/Light.h"
#include "engine/Rendering/Material.h"
#include "engine/Rendering/MeshRenderer.h"
#include "engine/Rendering/RenderBackend.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using testing_support::EngineTest;

class RenderingDataTest : public EngineTest {
protected:
    // Puts the renderer on a scene object of its own, so tests can reach the object through
    // GetSceneObject(). The pointers go into the slots in the order given and ownership stays with
    // the caller. An empty list is allowed and gives a renderer with no material.
    MeshRenderer* MakeRenderer(const char* name, std::vector<Material*> materials) {
        MeshRenderer* renderer = SceneObject::Create(name)->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials(materials);
        return renderer;
    }
    std::unique_ptr<Material> wood = Material::Create("Wood");
    ContentFolder content;
};

TEST_F(RenderingDataTest, PerInstanceMaterialsAreCopiesMadeOnceOnFirstAccess) {
    wood->SetMainColor(Color(0.5f, 0.3f, 0.1f));
    MeshRenderer* crate = MakeRenderer("Crate", {wood.get(), wood.get()});
    MeshRenderer* shelf = MakeRenderer("Shelf", {wood.get()});

    // This first call makes the copies and also puts them in the slots, which is why
    // SharedMaterial() returns own[0] further down and no longer wood.
    std::vector<Material*> own = crate->Materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], wood.get());
    EXPECT_NE(own[0], own[1]);  // one copy per slot
    EXPECT_EQ(own[0]->Name(), "Wood (Instance)");
    EXPECT_EQ(own[0]->MainColor(), wood->MainColor());
    EXPECT_EQ(crate->Materials(), own);  // later accesses keep the same copies
    EXPECT_EQ(crate->SharedMaterial(), own[0]);

    own[0]->SetMainColor(Color(1, 0, 0));
    EXPECT_EQ(wood->MainColor(), Color(0.5f, 0.3f, 0.1f));  // the shared one and its other users stay
    EXPECT_EQ(shelf->SharedMaterial(), wood.get());

    // A copy put aside and put back is still the renderer's own, not copied again.
    crate->SetSharedMaterials({wood.get()});
    EXPECT_EQ(crate->SharedMaterial(), wood.get());
    crate->SetSharedMaterials(own);
    EXPECT_EQ(crate->Materials(), own);
    EXPECT_TRUE(crate->OwnsMaterial(own[1]));
    // shelf was never asked for Materials(), so it made no copies, and holding wood in a slot does
    // not make it the owner.
    EXPECT_FALSE(shelf->OwnsMaterial(wood.get()));
}

TEST_F(RenderingDataTest, MaterialPropertiesByNameWithDefaultsForMissingOnes) {
    wood->SetFloat("_Glossiness", 0.2f);
    EXPECT_TRUE(wood->HasProperty("_Glossiness"));
    EXPECT_FLOAT_EQ(wood->GetFloat("_Glossiness"), 0.2f);
    // A missing colour reads as a default Color and a missing texture as null, so the getters
    // alone cannot tell "absent" from "set to the default". HasProperty can.
    EXPECT_FALSE(wood->HasProperty("_Color"));
    EXPECT_EQ(wood->GetColor("_Color"), Color());
    EXPECT_EQ(wood->GetTexture("_MainTex"), nullptr);
}

TEST_F(RenderingDataTest, WorldBoundsFollowTheTransformAndThePrimitive) {
    MeshRenderer* capsule = MakeRenderer("Capsule", {wood.get()});
    capsule->SetMesh("Capsule");
    capsule->GetTransform().SetPosition({10, 0, 0});
    // The expected size follows from a capsule of 1 x 2 x 1: scaled by (2, 1, 2) it becomes 2 x 2
    // x 2. A capsule taken for a unit cube would give a height of 1.
    capsule->GetTransform().SetLocalScale({2, 1, 2});
    const Bounds bounds = capsule->WorldBounds();
    EXPECT_EQ(bounds.center, glm::vec3(10, 0, 0));
    EXPECT_EQ(bounds.Size(), glm::vec3(2, 2, 2));

    // Turned a quarter about Y, a flat quad stands across X instead of Z.
    MeshRenderer* quad = MakeRenderer("Quad", {wood.get()});
    quad->SetMesh("Quad");
    quad->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // The cosine of a quarter turn is not exactly zero in floats, so these two compare with a
    // tolerance where the capsule could compare exactly.
    EXPECT_NEAR(quad->WorldBounds().Size().x, 0.0f, 1e-5f);
    EXPECT_NEAR(quad->WorldBounds().Size().z, 1.0f, 1e-5f);

    MeshRenderer* model = MakeRenderer("Van", {wood.get()});
    // The name is not one of the primitives, and this test supplies no such model, so the local
    // bounds are 1 along each axis.
    model->SetMesh("Models/Van");
    EXPECT_FALSE(model->IsPrimitive());
    EXPECT_EQ(model->LocalBounds().Size(), glm::vec3(1));
}

TEST_F(RenderingDataTest, TheNullRendererCountsWhatItWouldDraw) {
    NullRenderBackend backend;
    // Render is called directly, so a change to the scene shows in the counts without stepping a
    // frame.
    backend.Render(*runtime);
    EXPECT_EQ(backend.RenderersDrawn(), 0u);  // no camera, nothing drawn

    SceneObject* eye = SceneObject::Create("Eye");
    eye->SetTag(Camera::MAIN_CAMERA_TAG);
    Camera* camera = eye->AddComponent<Camera>();
    // The mask has one bit per layer. This one has all bits set except bit 5, which hides the
    // object put on layer 5 below and leaves the others visible.
    camera->SetCullingMask(~(1u << 5));

    MakeRenderer("Drawn", {wood.get()});
    MakeRenderer("NoMaterial", {});
    MakeRenderer("Hidden layer", {wood.get()})->GetSceneObject().SetLayer(5);
    MakeRenderer("Disabled", {wood.get()})->SetEnabled(false);
    // ShadowsOnly and Off are opposites: the first casts without being drawn, the second is drawn
    // without casting. Both counts therefore come to 2, but from different pairs, and "Drawn" is
    // the one renderer in both.
    MeshRenderer* shadowOnly = MakeRenderer("Shadow only", {wood.get()});
    shadowOnly->SetShadowCasting(ShadowCastingMode::ShadowsOnly);
    MakeRenderer("No shadow", {wood.get()})->SetShadowCasting(ShadowCastingMode::Off);
    MakeRenderer("Inactive", {wood.get()})->GetSceneObject().SetActive(false);

    Light* sun = SceneObject::Create("Sun")->AddComponent<Light>();
    sun->SetType(LightType::Directional);
    // A light with negative intensity is not counted, which leaves the sun as the one light used.
    SceneObject::Create("Dark")->AddComponent<Light>()->SetIntensity(-2.0f);

    backend.Render(*runtime);
    EXPECT_EQ(backend.RenderersDrawn(), 2u);  // "Drawn" and "No shadow"
    EXPECT_EQ(backend.ShadowCasters(), 2u);   // "Drawn" and "Shadow only"
    EXPECT_EQ(backend.LightsUsed(), 1u);

    // DestroyImmediate takes effect before the next Render, with no frame between. The count drops
    // from 2 to 1 instead of growing to 3, which shows that the counts start again with each
    // Render.
    Object::DestroyImmediate(&shadowOnly->GetSceneObject());
    backend.Render(*runtime);
    EXPECT_EQ(backend.ShadowCasters(), 1u);
}

TEST_F(RenderingDataTest, RenderersMaterialsAndLightsLoadFromContent) {
    content.Resource("Materials/Bark", R"({"$type": "Material", "_shader": "Lit",
        "_colors": {"_Color": [0.4, 0.3, 0.2, 1]}, "_floats": {"_Glossiness": 0.1}, "_renderQueue": 2450})");
    // Enumerations are stored as numbers: _shadowCastingMode 2 is read as TwoSided and _type 2 as
    // Spot, so renumbering either one would change what existing content means. The material is
    // named by its resource path, and the renderer ends up with the loaded Material itself.
    content.Resource("Props/Tree", R"({"$type": "Template", "root": {"name": "Tree", "components": [
        {"$type": "MeshRenderer", "_mesh": "Cylinder", "_sharedMaterials": ["Materials/Bark"], "_shadowCastingMode": 2},
        {"$type": "Light", "_type": 2, "_color": [1, 0.5, 0, 1], "_intensity": 3, "_range": 4, "_spotAngle": 45}]}})");
    Template* tree = Resources::Load<Template>("Props/Tree");
    ASSERT_NE(tree, nullptr);
    SceneObject* copy = Instantiate(*tree);
    auto* renderer = copy->GetComponent<MeshRenderer>();
    auto* light = copy->GetComponent<Light>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(renderer->Mesh(), "Cylinder");
    EXPECT_EQ(renderer->ShadowCasting(), ShadowCastingMode::TwoSided);
    Material* bark = renderer->SharedMaterial();
    ASSERT_NE(bark, nullptr);
    EXPECT_EQ(bark->Shader(), "Lit");
    EXPECT_EQ(bark->MainColor(), Color(0.4f, 0.3f, 0.2f, 1));
    EXPECT_FLOAT_EQ(bark->GetFloat("_Glossiness"), 0.1f);
    EXPECT_EQ(bark->RenderQueue(), 2450);
    EXPECT_EQ(light->Type(), LightType::Spot);
    EXPECT_EQ(light->GetColor(), Color(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(light->Intensity(), 3);
    EXPECT_FLOAT_EQ(light->Range(), 4);
    EXPECT_FLOAT_EQ(light->SpotAngle(), 45);

    // Written back, the named properties keep their shape.
    nlohmann::json written = bark->SaveToJson();
    EXPECT_FLOAT_EQ(written["_floats"]["_Glossiness"].get<float>(), 0.1f);
}
