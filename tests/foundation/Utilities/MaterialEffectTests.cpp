/*
 * Exercises material swaps on renderers, pooled particle-and-sound effects, ground snapping and
 * trigger forwarding inside a live engine scene. Each fixture builds its objects in code, so the
 * tests need no scene files. Some results are checked as soon as a call returns, others after Step
 * or Simulate has advanced the frames, and that split is part of what is being tested. Materials
 * and effect assets are owned by unique_ptr in the fixture or test, while scene objects and
 * components are held as raw pointers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/NullAudioBackend.h"
#include "engine/Content/Resources.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Rendering/MeshRenderer.h"
#include "engine/Rendering/ParticleSystem.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Pooling/ScenePools.h"
#include "foundation/Utilities/ColliderTriggerHandler.h"
#include "foundation/Utilities/EffectPairSO.h"
#include "foundation/Utilities/MaterialEffect.h"
#include "foundation/Utilities/SnapToGround.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using Mode = MaterialEffectSO::EffectType;

class MaterialEffectTest : public testing_support::EngineTest {
protected:
    // Each renderer becomes a child of root, so child indices follow the order of the calls; a
    // test below finds its second renderer that way.
    MeshRenderer* Renderer(const char* name, std::vector<Material*> materials, ShadowCastingMode shadows) {
        auto* renderer = SceneObject::Create(name, &root->GetTransform())->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials(materials);
        renderer->SetShadowCasting(shadows);
        return renderer;
    }
    // The caller owns the returned asset. MaterialEffect is handed a raw pointer to it, so it has
    // to outlive its time as the active or default effect.
    std::unique_ptr<MaterialEffectSO> Effect(Mode mode, bool castShadows) {
        auto effect = std::make_unique<MaterialEffectSO>();
        effect->SetEffectMode(mode);
        effect->SetMaterial(outline.get());
        effect->SetCastShadows(castShadows);
        return effect;
    }
    // Returns raw pointers so that slots can be compared by identity with the fixture's materials.
    // The parameter type is qualified because the member function Renderer hides the class name
    // inside this fixture.
    static std::vector<Material*> Slots(const engine::Renderer& renderer) {
        std::vector<Material*> slots;
        for (const auto& m : renderer.SharedMaterials()) slots.push_back(m.Get());
        return slots;
    }

    std::unique_ptr<Material> wood = Material::Create("Wood");
    std::unique_ptr<Material> metal = Material::Create("Metal");
    std::unique_ptr<Material> outline = Material::Create("Outline");
    // Member initializers run after the base constructor but before SetUp, so creating an object
    // here needs an engine that is usable by then.
    SceneObject* root = SceneObject::Create("Crate");
};

// The two renderers differ in slot count and in shadow mode, so a restore that mixed them up or
// used one common value would fail.
TEST_F(MaterialEffectTest, StackAndReplaceThenDisableRestoresEachRenderersOwnMaterialsAndShadows) {
    MeshRenderer* body = Renderer("Body", {wood.get(), metal.get()}, ShadowCastingMode::TwoSided);
    MeshRenderer* decal = Renderer("Decal", {metal.get()}, ShadowCastingMode::Off);
    auto* effect = root->AddComponent<MaterialEffect>();
    effect->SetRenderers({body, decal});
    auto highlight = Effect(Mode::StackWithBaseMaterials, true);
    auto ghost = Effect(Mode::ReplaceBaseMaterials, false);

    effect->SetEffect(highlight.get());
    // Stacking appends one slot after the renderer's own: body goes from two to three, decal from
    // one to two.
    EXPECT_EQ(Slots(*body), (std::vector<Material*>{wood.get(), metal.get(), outline.get()}));
    EXPECT_EQ(Slots(*decal), (std::vector<Material*>{metal.get(), outline.get()}));
    EXPECT_EQ(decal->ShadowCasting(), ShadowCastingMode::On);
    effect->SetEffect(highlight.get());  // already on: no second stacked slot
    EXPECT_EQ(Slots(*decal).size(), 2u);

    // Replace fills an array as long as the current one.
    effect->SetEffect(ghost.get());
    // Body has two materials of its own plus the stacked outline, so the replacement yields three
    // outlines, not two.
    EXPECT_EQ(Slots(*body), std::vector<Material*>(3, outline.get()));
    EXPECT_EQ(body->ShadowCasting(), ShadowCastingMode::Off);

    // Ghost was put on while highlight was active. Coming back to wood and metal, rather than to
    // the stacked set, needs the originals to be kept across a change of effect.
    effect->DisableEffect();
    EXPECT_EQ(effect->ActiveEffect(), nullptr);
    EXPECT_EQ(Slots(*body), (std::vector<Material*>{wood.get(), metal.get()}));
    EXPECT_EQ(Slots(*decal), std::vector<Material*>{metal.get()});
    // Each renderer's own shadows come back: the decal that never cast one does not start to.
    EXPECT_EQ(body->ShadowCasting(), ShadowCastingMode::TwoSided);
    EXPECT_EQ(decal->ShadowCasting(), ShadowCastingMode::Off);
    effect->DisableEffect();  // nothing active: nothing changes
    EXPECT_EQ(decal->ShadowCasting(), ShadowCastingMode::Off);
}

TEST_F(MaterialEffectTest, EnableFallsBackToTheDefaultAndAnUnknownModeChangesNothing) {
    MeshRenderer* body = Renderer("Body", {wood.get()}, ShadowCastingMode::On);
    Renderer("Gone", {wood.get()}, ShadowCastingMode::On);
    auto* effect = root->AddComponent<MaterialEffect>();
    // Body was created first and is child 0, so child 1 is the renderer called Gone.
    MeshRenderer* gone = root->GetTransform().GetChild(1)->GetSceneObject().GetComponent<MeshRenderer>();
    effect->SetRenderers({body, gone});
    // The destruction is immediate and comes after SetRenderers, so every later call in this test
    // works on a list with one dead entry.
    Object::DestroyImmediate(&gone->GetSceneObject());  // a renderer that went is passed over

    effect->EnableEffect();  // no default: nothing to put on
    EXPECT_EQ(effect->ActiveEffect(), nullptr);
    auto highlight = Effect(Mode::StackWithBaseMaterials, true);
    effect->SetDefaultEffect(highlight.get());
    effect->EnableEffect();
    EXPECT_EQ(effect->ActiveEffect(), highlight.get());
    EXPECT_EQ(Slots(*body).size(), 2u);

    // The cast produces a mode that SetEffect refuses. The checks after the throw show that the
    // refusal leaves the active effect and the slots as they were.
    auto odd = Effect(static_cast<Mode>(7), true);
    EXPECT_THROW(effect->SetEffect(odd.get()), std::out_of_range);
    EXPECT_EQ(effect->ActiveEffect(), highlight.get());
    EXPECT_EQ(Slots(*body).size(), 2u);

    effect->SetDefaultEffect(nullptr);
    effect->EnableEffect();  // neither given nor default: the active one comes off
    EXPECT_EQ(effect->ActiveEffect(), nullptr);
    EXPECT_EQ(Slots(*body), std::vector<Material*>{wood.get()});
}

// ---------------------------------------------------------------- effect pairs

class EffectPairTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        AudioManager::LoadOrCreateInstance();
        // Registers a generated clip under the path that the JSON below names, so no audio file is
        // needed. The backend later reports it by its clip name, Built.
        Resources::AddManual("Tests/Built", AudioClip::Create("Built", 0.5f));
        audio = std::make_unique<AudioDataSO>();
        // Zero jitter keeps the volume at exactly 0.8 for the comparison below, and zero cooldown
        // keeps a delay between plays out of the tests.
        audio->LoadFromJson({{"_clips", {"Tests/Built"}}, {"_volume", 0.8}, {"_volumeJitter", 0},
                             {"_pitchJitter", 0}, {"_cooldown", 0}});
        SceneObject* dust = SceneObject::Create("Dust", runtime->HoldingScene());
        particles = dust->AddComponent<ParticleSystem>();
        // A half-second effect that does not loop ends by itself, which is what lets it go back to
        // the pool during a simulated 0.75 s.
        particles->SetLooping(false);
        particles->SetPlayOnAwake(false);
        particles->SetDuration(0.5f);
        // PoolObjects looks the pool category up by this name, so the two strings have to agree.
        pair->SetName("BuildDust");
    }
    NullAudioBackend& Null() const { return *AudioSystem::Current().Null(); }
    // Everything the pool ever made, its own inactive template copy included.
    size_t PoolObjects() const {
        // The lookup expects the category to exist, so call this after a first play has created
        // it.
        return ScenePools::PoolHandler()->PoolCategories.at("BuildDust")->GetTransform().ChildCount();
    }

    std::unique_ptr<EffectPairSO> pair = std::make_unique<EffectPairSO>();
    std::unique_ptr<AudioDataSO> audio;
    ParticleSystem* particles = nullptr;
};

TEST_F(EffectPairTest, PlaysThePooledParticlesAndTheSoundAtThePoint) {
    pair->SetParticles(particles);
    pair->SetAudio(audio.get());
    // The glm constructor takes w first, so these values are the identity rotation.
    pair->PlayAtPosition({1, 2, 3}, glm::quat(1, 0, 0, 0));

    ObjectPoolOf<ParticleSystem>* pool = ScenePools::GetPool(*particles);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Capacity(), 4);
    EXPECT_EQ(pool->PooledCount(), 1);  // two made up front, one taken
    std::vector<ParticleSystem*> playing;
    for (ParticleSystem* p : ScenePools::PoolHandler()->GetComponentsInChildren<ParticleSystem>())
        if (p->IsPlaying()) playing.push_back(p);
    // Exactly one system may be playing: the second pooled copy and the template must stay idle.
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->GetTransform().Position(), glm::vec3(1, 2, 3));

    // The particles are already playing when PlayAtPosition returns, but the sound is looked for
    // after a frame has run.
    Step();
    ASSERT_NE(Null().LastPlay(), nullptr);
    EXPECT_EQ(Null().LastPlay()->clip, "Built");
    EXPECT_EQ(Null().LastPlay()->position, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(Null().LastPlay()->volume, 0.8f);
}

TEST_F(EffectPairTest, EachEffectGoesBackToThePoolOnceItHasRun) {
    pair->SetParticles(particles);
    for (int i = 0; i < 6; ++i) {
        pair->PlayAtPosition(glm::vec3(i, 0, 0), glm::quat(1, 0, 0, 0));
        // 0.75 s outlasts the 0.5 s effect, so each copy is back before the next play and six
        // plays never need more than one at a time.
        Simulate(0.75f);
    }
    EXPECT_EQ(PoolObjects(), 3u);  // the template copy and the two made up front, reused
    EXPECT_EQ(ScenePools::GetPool(*particles)->PooledCount(), 2);

    // A burst larger than the pool still takes new copies, and hands them back (or lets them go) after.
    for (int i = 0; i < 6; ++i) pair->PlayAtPosition(glm::vec3(0), glm::quat(1, 0, 0, 0));
    // Six plays at once need six copies, four more than the two waiting. The pool's capacity of 4
    // limits what is kept afterwards, so four copies and the template make five objects.
    Simulate(0.75f);
    EXPECT_EQ(ScenePools::GetPool(*particles)->PooledCount(), 4);
    EXPECT_EQ(PoolObjects(), 5u);
}

TEST_F(EffectPairTest, EitherHalfAlonePlaysOnlyThatHalf) {
    pair->SetAudio(audio.get());
    pair->PlayAtPosition(glm::vec3(0), glm::quat(1, 0, 0, 0));
    // Without particles on the pair, playing it must not create a pool as a side effect.
    EXPECT_FALSE(ScenePools::ContainsPool(*particles));
    Step();
    EXPECT_EQ(Null().PlaysOf("Built"), 1u);

    auto silent = std::make_unique<EffectPairSO>();
    silent->SetName("BuildDust");
    silent->SetParticles(particles);
    silent->PlayAtPosition(glm::vec3(0), glm::quat(1, 0, 0, 0));
    Step();
    EXPECT_TRUE(ScenePools::ContainsPool(*particles));
    // The count is still the one play from the first pair, so the pair without audio added none.
    EXPECT_EQ(Null().PlaysOf("Built"), 1u);
}

// ---------------------------------------------------------------- snapping to the ground

class SnapToGroundTest : public testing_support::EngineTest {
protected:
    // The snapping component is added last, when position and collider are already set, so the
    // place it first sees is the given one.
    SnapToGround* Drop(const glm::vec3& at) {
        SceneObject* item = SceneObject::Create("Item");
        item->GetTransform().SetPosition(at);
        item->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});  // its own collider is not ground
        return item->AddComponent<SnapToGround>();
    }
};

TEST_F(SnapToGroundTest, RestsOnGroundBelowAndStaysPutWithNothingBelow) {
    SceneObject* floor = SceneObject::Create("Floor");
    floor->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    floor->GetTransform().SetPosition({0, -0.5f, 0});  // top at 0

    SnapToGround* onFloor = Drop({1, 0.1f, 2});
    SnapToGround* overVoid = Drop({50, 3, 50});
    Step(2);
    // The item starts at 0.1 and ends 0.25 above the floor's top, so it is lifted as well as
    // lowered. Its x must not change.
    EXPECT_NEAR(onFloor->GetTransform().Position().y, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(onFloor->GetTransform().Position().x, 1.0f);

    // Pushed while nothing is below, it goes back to where it was first placed.
    overVoid->GetTransform().SetPosition({51, 4, 50});
    Step();
    EXPECT_EQ(overVoid->GetTransform().Position(), glm::vec3(50, 3, 50));

    // After this long the component has switched itself off, so an item at rest stops being
    // snapped.
    Simulate(20.5f);
    EXPECT_FALSE(onFloor->Enabled());
}

TEST_F(SnapToGroundTest, TriggerHandlerHandsEnterAndExitToItsListeners) {
    SceneObject* trunk = SceneObject::Create("Trunk");
    trunk->GetTransform().SetPosition({0, 5, 0});
    trunk->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* handler = trunk->AddComponent<ColliderTriggerHandler>();
    std::vector<std::string> seen;
    // Both listeners write to a local vector by reference, so the events must not be raised after
    // this test has returned.
    handler->TriggerEnter().Add([&](Collider& other) { seen.push_back("enter " + other.Name()); });
    handler->TriggerExit().Add([&](Collider& other) { seen.push_back("exit " + other.Name()); });

    SceneObject* rock = SceneObject::Create("Rock");
    rock->GetTransform().SetPosition({0, 7, 0});
    rock->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    rock->AddComponent<Rigidbody>();
    // The rock starts two units above the trunk's centre and has time to fall right through,
    // because a trigger does not block it.
    Simulate(2.0f);
    // Comparing the whole list also rules out repeated events and an exit before the enter.
    EXPECT_EQ(seen, (std::vector<std::string>{"enter Rock", "exit Rock"}));
}
