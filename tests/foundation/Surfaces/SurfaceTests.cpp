/*
 * Checks how a hit or collision is resolved to a surface and how that surface's sounds and
 * particles are played. The fixture writes materials, clips and surfaces as JSON content, then
 * starts the audio and surface managers. A surface is looked for by the collider's material, then
 * by an identity component, then by the default; playing goes through a cache of effects per
 * surface and type. Sounds are counted on the null audio backend, and particle copies through the
 * scene pools and the objects in the runtime.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/NullAudioBackend.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Runtime.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Physics/MeshCollider.h"
#include "engine/Math/Ray.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/Rigidbody.h"
#include "engine/Physics/TerrainCollider.h"
#include "engine/Physics/TerrainData.h"
#include "engine/Rendering/ParticleSystem.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Pooling/ScenePools.h"
#include "foundation/Surfaces/MeshRendererSurfaceIdentity.h"
#include "foundation/Surfaces/SurfaceImpactHandler.h"
#include "foundation/Surfaces/SurfaceManager.h"
#include "foundation/Surfaces/TerrainSurfaceIdentity.h"
#include "tests/support/ContentFolder.h"

using engine::PhysicsMaterial;
using engine::RaycastHit;
using engine::Resources;
using engine::SceneObject;

namespace {

// Doubled braces are fmt's escape for single ones; only the clip name is filled in. Volume 1
// without jitter lets a test compare the played volume exactly: 0.5 passed in is 0.5 at the
// backend.
std::string Audio(const char* clip) {
    return fmt::format(
        R"({{"AudioData": {{"_volume": 1, "_volumeJitter": 0, "_pitchJitter": 0, "_clips": ["Clips/{}"]}}}})",
        clip);
}

}  // namespace

// Four surfaces in registry order: Bark, Crate (with a missing material), Dirt (repeating Bark's
// material) and the default Ground, all with ids closer together than the eight effect types.
class SurfaceTest : public ContentFolderTest {
protected:
    void SetUp() override {
        // Stone is in no surface's list, so it serves as the unmapped material; each of the others
        // is listed by at least one surface.
        for (const char* name : {"Wood", "Metal", "Ice", "Mud", "Stone"})
            content.Resource(fmt::format("Physics/{}", name), R"({"$type": "PhysicsMaterial"})");
        for (const char* clip : {"Knock", "Step", "Thud"})
            content.Resource(fmt::format("Clips/{}", clip), R"({"$type": "AudioClip", "_length": 0.2})");
        content.Resource("Surfaces/Surface_Bark", R"({"$type": "SurfaceDefinition", "_id": 2,
            "Materials": ["Physics/Wood"], "ImpactEffect": )" +
                                                      Audio("Knock") + "}");
        content.Resource("Surfaces/Surface_Crate", R"({"$type": "SurfaceDefinition", "_id": 3,
            "Materials": ["Physics/Metal", null, "Physics/Ice"]})");
        content.Resource("Surfaces/Surface_Dirt", R"({"$type": "SurfaceDefinition", "_id": 4,
            "Materials": ["Physics/Wood", "Physics/Mud"]})");
        content.Resource("Surfaces/Surface_Ground", R"({"$type": "SurfaceDefinition", "_id": 1,
            "SoftFootstepEffect": )" + Audio("Step") + R"(, "ImpactEffect": )" +
                                                        Audio("Thud") + "}");
        content.Resource("Managers/SurfaceManager",
                         R"({"$type": "SurfaceManager", "_defaultSurface": "Surfaces/Surface_Ground"})");
        AudioManager::LoadOrCreateInstance();
        // The content has to be written before this, because the material map is built from the
        // surface files. Complaints about bad entries are logged on the way, and the first test
        // looks for them without mapping anything itself.
        SurfaceManager::Init();
        manager = SurfaceManager::Instance();
    }
    // Takes the short name: "Bark" gives the asset at Surfaces/Surface_Bark, and loads it again if
    // it was unloaded.
    static SurfaceDefinition* Surface(const char* name) { return SurfaceDefinition::GetWithName(name); }
    static PhysicsMaterial* Material(const char* name) {
        return Resources::Load<PhysicsMaterial>(fmt::format("Physics/{}", name));
    }
    // Needs the null backend to be the one in use, since the pointer is dereferenced without a
    // check.
    static engine::NullAudioBackend& Null() { return *engine::AudioSystem::Current().Null(); }
    // A static box with that material; a surface effect template with one particle system of 0.5 s.
    static engine::BoxCollider* Box(const char* material = nullptr) {
        auto* box = SceneObject::Create("box")->AddComponent<engine::BoxCollider>();
        // Left without a material, the box resolves to the default surface, as it has no identity
        // component either.
        if (material) box->SetMaterial(Material(material));
        return box;
    }
    SurfaceEffect* EffectTemplate(const char* name) {
        SceneObject* object = SceneObject::Create(name, runtime->HoldingScene());
        auto* particles = object->AddComponent<engine::ParticleSystem>();
        particles->SetDuration(0.5f);
        // With this off, a playing system was started by an effect and not merely by being
        // created, which the counts of playing systems rely on.
        particles->SetPlayOnAwake(false);
        auto* effect = object->AddComponent<SurfaceEffect>();
        effect->SetParticles({particles});
        return effect;
    }

    // Set in SetUp and not owned by the tests. It belongs to the loaded content, so it must not be
    // used after Resources::Reset.
    SurfaceManager* manager = nullptr;
};

TEST_F(SurfaceTest, MaterialsMapToTheirSurfacesAndBadEntriesAreReportedAndSkipped) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Surface("Bark")->Name(), "Bark");
    EXPECT_TRUE(log.Contains("One of the physic materials ''Crate'' is null."));
    EXPECT_TRUE(
        log.Contains("The physic material ''Wood'' on Dirt is already referenced by a different surface "
                     "definition ''Bark''"));
    // The first mapping of a material stays; the entries after a bad one are still mapped.
    struct Case {
        const char* material;
        const char* surface;
    };
    // Ice comes after Crate's null and Mud after Dirt's repeated Wood, so these two would be lost
    // if mapping stopped at a bad entry. Stone has no mapping and falls to the default.
    for (const Case& c : {Case{"Wood", "Bark"}, Case{"Metal", "Crate"}, Case{"Ice", "Crate"},
                          Case{"Mud", "Dirt"}, Case{"Stone", "Ground"}}) {
        EXPECT_EQ(manager->GetSurfaceFromMaterial(Material(c.material)), Surface(c.surface)) << c.material;
    }
    EXPECT_EQ(manager->GetSurfaceFromMaterial(nullptr), Surface("Ground"));
    EXPECT_EQ(manager->GetSurfaceFromCollider(Box("Ice")), Surface("Crate"));
    // Wood, Metal, Ice and Mud. The null entry and the second Wood add nothing to the map.
    EXPECT_EQ(manager->MappedMaterialCount(), 4u);
}

TEST_F(SurfaceTest, HitsResolveByMaterialThenByIdentityThenByDefault) {
    auto* mesh = SceneObject::Create("mesh")->AddComponent<engine::MeshCollider>();
    // Six indices make two triangles, so 0 and 1 are the valid triangle indices for the loop
    // below.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {0, 2, 1, 1, 2, 3});
    auto* identity = mesh->GetSceneObject().AddComponent<MeshRendererSurfaceIdentity>();
    // The list holds one surface id per sub-mesh, in sub-mesh order.
    identity->SetMaterialSurfaceData({Surface("Dirt")->Id()});
    RaycastHit hit;
    hit.collider = mesh;
    // The mesh is one sub-mesh: both of its triangles are Dirt, anything past them is none.
    for (const int triangle : {0, 1, 2, 7, -1}) {
        hit.triangleIndex = triangle;
        EXPECT_EQ(manager->GetSurfaceFromHit(hit), triangle == 0 || triangle == 1 ? Surface("Dirt") : nullptr)
            << "the identity's answer stands, none included: " << triangle;
    }

    // The loop has left the triangle index at -1, for which the identity gives none. So Wood must
    // be answered by the material alone, while unmapped Stone ends in null and not in the default
    // Ground.
    mesh->SetMaterial(Material("Wood"));
    EXPECT_EQ(manager->GetSurfaceFromHit(hit), Surface("Bark")) << "a mapped material wins over the identity";
    mesh->SetMaterial(Material("Stone"));
    EXPECT_EQ(manager->GetSurfaceFromHit(hit), nullptr) << "an unmapped material asks the identity";

    // This box has neither a material nor an identity, so only the default is left. A hit without
    // a collider ends there too.
    hit.collider = Box();
    EXPECT_EQ(manager->GetSurfaceFromHit(hit), Surface("Ground"));
    hit.collider = nullptr;
    EXPECT_EQ(manager->GetSurfaceFromHit(hit), Surface("Ground"));
}

TEST_F(SurfaceTest, MeshIdentityFindsTheSubMeshOfTheHitTriangle) {
    // Triangle 1 is 2, 1, 3 while sub-mesh 1 holds 1, 3, 2: the same corners, but the order is
    // compared as it stands, so there is no match. Triangle 2 is 3, 1, 4, the second triple of
    // sub-mesh 1, which gives 1. Triangle 3 would start past the nine indices.
    const std::vector<int> triangles{0, 1, 2, 2, 1, 3, 3, 1, 4};
    const std::vector<std::vector<int>> subMeshes{{0, 1, 2}, {1, 3, 2, 3, 1, 4}};
    struct Case {
        int triangle;
        int subMesh;
    };
    for (const Case& c :
         {Case{0, 0}, Case{2, 1}, Case{1, -1} /* same indices, other order */, Case{3, -1}, Case{-1, -1}})
        EXPECT_EQ(MeshRendererSurfaceIdentity::SubMeshIndex(triangles, subMeshes, c.triangle), c.subMesh)
            << c.triangle;

    // A convex collider cannot name its triangle: the first entry, and none when there is none.
    auto* mesh = SceneObject::Create("hull")->AddComponent<engine::MeshCollider>();
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 2, 0, 2, 3});
    mesh->SetConvex(true);
    auto* identity = mesh->GetSceneObject().AddComponent<MeshRendererSurfaceIdentity>();
    RaycastHit hit;
    hit.collider = mesh;
    EXPECT_EQ(identity->GetSurfaceFromHit(hit), nullptr);
    // Two different surfaces are listed, so the answer Crate shows that the first entry is taken
    // and not the last.
    identity->SetMaterialSurfaceData({Surface("Crate")->Id(), Surface("Bark")->Id()});
    EXPECT_EQ(identity->GetSurfaceFromHit(hit), Surface("Crate"));
    hit.collider = Box();
    EXPECT_EQ(identity->GetSurfaceFromHit(hit), nullptr) << "not a mesh collider";
}

TEST_F(SurfaceTest, EffectsAreCachedPerSurfaceAndTypeWithoutSharingKeys) {
    SurfaceManager::CachedSurfaceEffect* groundStep = nullptr;
    SurfaceManager::CachedSurfaceEffect* barkImpact = nullptr;
    EXPECT_FALSE(manager->TryGetEffect(nullptr, SurfaceEffectType::Impact, groundStep));
    // Ground is id 1 and Bark id 2: one plus SoftFootstep (1) equals two plus Impact (0).
    ASSERT_TRUE(manager->TryGetEffect(Surface("Ground"), SurfaceEffectType::SoftFootstep, groundStep));
    ASSERT_TRUE(manager->TryGetEffect(Surface("Bark"), SurfaceEffectType::Impact, barkImpact));
    EXPECT_NE(groundStep, barkImpact);
    // The entry points at the definition's own member, not at a copy of it.
    EXPECT_EQ(barkImpact->EffectPair(), &Surface("Bark")->ImpactEffect);
    SurfaceManager::CachedSurfaceEffect* again = nullptr;
    manager->TryGetEffect(Surface("Ground"), SurfaceEffectType::SoftFootstep, again);
    // A second request returns the same entry, so state kept in it, such as the sound's cooldown,
    // carries over between plays.
    EXPECT_EQ(again, groundStep);

    // The eight types are numbered from 0, so 8 is the first value outside them and must throw
    // instead of reading past the last pair.
    EXPECT_THROW(Surface("Ground")->GetEffectPairOfType(static_cast<SurfaceEffectType>(8)),
                 std::out_of_range);
}

TEST_F(SurfaceTest, PlainPlaysShareOneSoundPerCooldownAndEveryPlayShowsItsEffect) {
    SurfaceDefinition* ground = Surface("Ground");
    SurfaceEffect* dust = EffectTemplate("Dust");
    // Set before the effect is first asked for, because the pool for the template is made along
    // with the cached effect.
    ground->ImpactEffect.VisualEffect = dust;
    auto* floor = Box();
    RaycastHit hit;
    hit.collider = floor;
    hit.transform = &floor->GetTransform();
    hit.point = {1, 0, 2};
    hit.normal = {0, 1, 0};

    Step();
    EXPECT_EQ(manager->SpawnEffectFromHit(hit, SurfaceEffectType::Impact, 0.5f), ground);
    // The plays come at 0, 0.2 and 0.4 seconds. The second is silent and the third is heard, so
    // the cooldown must last longer than 0.2 seconds and have ended by 0.4.
    Simulate(0.2f);
    manager->SpawnEffectFromHit(hit, SurfaceEffectType::Impact, 0.5f);
    EXPECT_EQ(Null().PlaysOf("Thud"), 1u) << "the second impact falls in the sound's cooldown";
    ASSERT_NE(Null().LastPlay(), nullptr);
    EXPECT_FLOAT_EQ(Null().LastPlay()->volume, 0.5f);
    EXPECT_EQ(Null().LastPlay()->position, hit.point);
    ObjectPoolOf<SurfaceEffect>* pool = ScenePools::GetPool(*dust);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->TemplateCopy()->GetTransform().Parent()->Name(), SurfaceManager::EFFECT_POOL_CATEGORY);
    // Two copies are out at this point, as only 0.2 of their 0.5 seconds have passed. The third
    // play takes one more from the pool, and then three come back: minus 1 plus 3 leaves two more
    // than this count.
    const int pooledBefore = pool->PooledCount();

    Simulate(0.2f);
    manager->SpawnEffectFromHit(hit, SurfaceEffectType::Impact, 1.0f);
    EXPECT_EQ(Null().PlaysOf("Thud"), 2u);
    // Copies go back to the pool once their particles have run, so contacts do not pile up copies.
    Simulate(1.0f);
    EXPECT_EQ(pool->PooledCount(), pooledBefore + 2) << "all three copies are back";

    // The attached way has no cooldown.
    manager->SpawnEffectFromHit(hit, SurfaceEffectType::Impact, 1.0f, true);
    EXPECT_EQ(Null().PlaysOf("Thud"), 3u);
}

TEST_F(SurfaceTest, ParentedDecalsStayOnTheHitObjectAndAnEndedSceneDropsTheCache) {
    SurfaceDefinition* ground = Surface("Ground");
    ground->BulletEffect.DecalEffect = EffectTemplate("Hole");
    auto* wall = Box();
    RaycastHit hit;
    hit.collider = wall;
    hit.transform = &wall->GetTransform();
    hit.normal = {0, 0, -1};
    // The last argument asks for the attached way, which makes the decal a child of the hit
    // transform, so it follows the wall.
    manager->SpawnEffectFromHit(hit, SurfaceEffectType::Bullet, 1.0f, true);
    ASSERT_EQ(wall->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(manager->CachedEffectCount(), 1u);

    // Stands for the end of a scene. The pools go with their handler, so the cached effects that
    // use them must be dropped at once; no step runs before the count is read.
    engine::Object::DestroyImmediate(&ScenePools::PoolHandler()->GetSceneObject());
    EXPECT_EQ(manager->CachedEffectCount(), 0u);
    manager->SpawnEffectFromHit(hit, SurfaceEffectType::Bullet, 1.0f, true);
    // The first decal hangs on the wall and not under the pool handler, so it is still there and
    // the new one makes two.
    EXPECT_EQ(wall->GetTransform().ChildCount(), 2u) << "a fresh pool for the new scene";
}

// The resource cache may drop a surface mid-run: neither the cache nor the material map may keep using it.
TEST_F(SurfaceTest, AnUnloadedSurfacePlaysNothingAndItsMaterialFallsBackToTheDefault) {
    SurfaceEffect* dust = EffectTemplate("Dust");
    Surface("Bark")->ImpactEffect.VisualEffect = dust;
    RaycastHit hit;
    hit.collider = Box("Wood");
    hit.transform = &hit.collider->GetTransform();
    SurfaceManager::CachedSurfaceEffect* held = nullptr;
    // Fetched before the unload, so this is an entry whose surface disappears while a caller still
    // holds it.
    ASSERT_TRUE(manager->TryGetEffect(Surface("Bark"), SurfaceEffectType::Impact, held));
    ObjectPoolOf<SurfaceEffect>* pool = ScenePools::GetPool(*dust);
    ASSERT_NE(pool, nullptr);
    auto playing = [&] {
        size_t count = 0;
        // IsPlaying is added as 0 or 1, so systems that exist but were not started do not count.
        for (auto* system : runtime->FindObjectsOfType<engine::ParticleSystem>()) count += system->IsPlaying();
        return count;
    };

    Resources::Unload("Surfaces/Surface_Bark");
    // The entry itself stays usable but no longer leads to the surface. The three play calls that
    // follow must therefore do nothing: no sound, no particles and no child on the hit object.
    EXPECT_EQ(held->EffectPair(), nullptr);
    held->Play({0, 0, 0}, glm::quat(1, 0, 0, 0), 1.0f);
    held->PlayAttached({0, 0, 0}, glm::quat(1, 0, 0, 0), 1.0f, *hit.transform);
    held->PlayVisualEffect({0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(Null().PlaysOf("Knock"), 0u);
    EXPECT_EQ(playing(), 0u) << "no particles of a gone surface";
    EXPECT_EQ(hit.transform->ChildCount(), 0u);

    // The box still carries Wood, whose mapping led to Bark. The result is Ground and not Dirt,
    // although Dirt lists Wood too, because that second entry was never mapped.
    EXPECT_EQ(manager->SpawnEffectFromHit(hit, SurfaceEffectType::Impact), Surface("Ground"));
    EXPECT_EQ(Null().PlaysOf("Knock"), 0u);
    EXPECT_EQ(Null().PlaysOf("Thud"), 1u);

    // Loaded again, the surface is a new asset with the old id: its effect is made for it, not reused.
    SurfaceDefinition* reloaded = Surface("Bark");
    ASSERT_NE(reloaded, nullptr);
    SurfaceManager::CachedSurfaceEffect* fresh = nullptr;
    ASSERT_TRUE(manager->TryGetEffect(reloaded, SurfaceEffectType::Impact, fresh));
    EXPECT_EQ(fresh->EffectPair(), &reloaded->ImpactEffect);
    fresh->Play({0, 0, 0}, glm::quat(1, 0, 0, 0), 1.0f);
    // The plays through the old entry made no sound, so this one is the first Knock.
    EXPECT_EQ(Null().PlaysOf("Knock"), 1u);
}

TEST_F(SurfaceTest, ImpactHandlerVolumeFollowsSpeedAndAnObjectWithoutSurfaceLosesIt) {
    struct Case {
        float speed;
        float volume;
    };
    // The cases fit speed divided by 25, held between 0.2 and 1: 12.5 gives 0.5, 3 would give 0.12
    // and is raised to 0.2, and 40 would give 1.6 and is cut to 1.
    for (const Case& c :
         {Case{2.5f, 0.2f}, Case{3.0f, 0.2f}, Case{12.5f, 0.5f}, Case{25.0f, 1.0f}, Case{40.0f, 1.0f}})
        EXPECT_FLOAT_EQ(SurfaceImpactHandler::ImpactVolume(c.speed), c.volume) << c.speed;

    // A falling crate on the floor: too slow is silent, a hard landing is heard once per cooldown.
    Box()->GetTransform().SetLocalScale({20, 1, 20});
    SceneObject* crate = SceneObject::Create("crate");
    // Half the crate's height is 0.25, so its underside starts at 0.51, just above a floor top at
    // 0.5. It lands at little more than the speed set below, too short a fall to gain much.
    crate->GetTransform().SetPosition({0, 0.76f, 0});
    crate->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* body = crate->AddComponent<engine::Rigidbody>();
    crate->AddComponent<SurfaceImpactHandler>();
    body->SetVelocity({0, -1.5f, 0});
    Simulate(0.5f);
    EXPECT_EQ(Null().PlaysOf("Thud"), 0u);

    crate->GetTransform().SetPosition({0, 0.8f, 0});
    body->SetVelocity({0, -30.0f, 0});
    Simulate(0.5f);
    ASSERT_EQ(Null().PlaysOf("Thud"), 1u);
    // At 30 the speed is past 25, where the volume reaches its upper limit.
    EXPECT_FLOAT_EQ(Null().LastPlay()->volume, 1.0f);

    // Without a default surface an unmapped object has none, and the handler takes itself off.
    content.Resource("Managers/SurfaceManager", R"({"$type": "SurfaceManager"})");
    // Drops the loaded manager so that Init reads the rewritten file, which names no default
    // surface. The fixture's manager pointer dates from before this and is not used again here.
    Resources::Reset();
    SurfaceManager::Init();
    SceneObject* loose = SceneObject::Create("loose");
    loose->AddComponent<engine::BoxCollider>();
    loose->AddComponent<SurfaceImpactHandler>();
    // The handler looks up its surface and removes itself within this step, so the component is
    // gone when it is asked for.
    Step();
    EXPECT_TRUE(
        log.Contains("No corresponding surface definition found for this object, removing this component."));
    EXPECT_EQ(loose->GetComponent<SurfaceImpactHandler>(), nullptr);
}

TEST_F(SurfaceTest, ImpactParticlesComeFromThePoolSoImpactsDoNotPileUpCopies) {
    SurfaceEffect* dust = EffectTemplate("Dust");
    Surface("Ground")->ImpactEffect.VisualEffect = dust;
    Box()->GetTransform().SetLocalScale({20, 1, 20});
    SceneObject* crate = SceneObject::Create("crate");
    crate->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    auto* body = crate->AddComponent<engine::Rigidbody>();
    crate->AddComponent<SurfaceImpactHandler>()->SetImpactFlags(ImpactPlayFlags::PlayParticles);
    // Lifts the crate back up and throws it down again, so each call makes a new hard impact.
    auto drop = [&](float seconds) {
        crate->GetTransform().SetPosition({0, 0.8f, 0});
        body->SetVelocity({0, -30.0f, 0});
        Simulate(seconds);
    };
    // Passing true counts inactive objects as well, so copies resting in the pool are included and
    // a pool that keeps growing would show.
    auto effects = [&] { return runtime->FindObjectsOfType<SurfaceEffect>(true).size(); };

    // The crate covers the 0.05 to the floor almost at once at speed 30, and 0.1 seconds is less
    // than the particles' 0.5, so they are still running when looked at.
    drop(0.1f);
    EXPECT_EQ(Null().PlaysOf("Thud"), 0u) << "particles only";
    std::vector<engine::ParticleSystem*> playing;
    for (auto* system : runtime->FindObjectsOfType<engine::ParticleSystem>())
        if (system->IsPlaying()) playing.push_back(system);
    ASSERT_EQ(playing.size(), 1u) << "the impact plays its copy's particles";
    EXPECT_NE(ScenePools::GetPool(*dust), nullptr);
    Simulate(0.5f);
    drop(0.5f);
    // Taken after two impacts, when the pool has already served its first copies. Ten more drops
    // must then reuse those and add none.
    const size_t settled = effects();
    for (int i = 0; i < 10; ++i) drop(0.5f);
    EXPECT_EQ(effects(), settled) << "every copy went back to its pool";
}

TEST_F(SurfaceTest, CollisionsPlayAtTheirFirstContact) {
    engine::Collision collision;
    collision.collider = Box("Wood");
    // The surface comes from the collider alone, so it is returned even when nothing can be
    // played.
    EXPECT_EQ(manager->SpawnEffectFromCollision(collision, SurfaceEffectType::Impact), Surface("Bark"));
    EXPECT_EQ(Null().PlaysOf("Knock"), 0u) << "no contact, no place to play at";

    collision.contacts.push_back({{3, 1, 0}, {0, 1, 0}, 0.0f, nullptr, collision.collider});
    // A second contact far from the first, so the position checked below can only come from the
    // first one.
    collision.contacts.push_back({{9, 9, 9}, {0, 1, 0}, 0.0f, nullptr, collision.collider});
    EXPECT_EQ(manager->SpawnEffectFromCollision(collision, SurfaceEffectType::Impact, 0.25f),
              Surface("Bark"));
    ASSERT_EQ(Null().PlaysOf("Knock"), 1u);
    EXPECT_EQ(Null().LastPlay()->position, glm::vec3(3, 1, 0));
    EXPECT_FLOAT_EQ(Null().LastPlay()->volume, 0.25f);
}

TEST_F(SurfaceTest, MeshIdentityAnswersByTheColliderSubMeshWithoutSearchingPerHit) {
    // Three sub-meshes; the last repeats sub-mesh 0's triangle, which a search in order finds first.
    auto* mesh = SceneObject::Create("mesh")->AddComponent<engine::MeshCollider>();
    // Twelve indices make four triangles: 0, 2, 1, then 1, 2, 3, then 2, 3, 1, and 0, 2, 1 again.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {0, 2, 1, 1, 2, 3, 2, 3, 1, 0, 2, 1});
    // The sizes are index counts that must add up to the mesh's 12 and each hold whole triangles.
    // 3 and 3 make only 6; 4, 2 and 6 do make 12, but 4 and 2 cut through a triangle.
    EXPECT_THROW(mesh->SetSubMeshes({3, 3}), std::invalid_argument);
    EXPECT_THROW(mesh->SetSubMeshes({4, 2, 6}), std::invalid_argument);
    mesh->SetSubMeshes({3, 3, 6});
    auto* identity = mesh->GetSceneObject().AddComponent<MeshRendererSurfaceIdentity>();
    identity->SetMaterialSurfaceData({Surface("Dirt")->Id(), Surface("Bark")->Id()});
    RaycastHit hit;
    hit.collider = mesh;
    struct Case {
        int triangle;
        SurfaceDefinition* surface;
    };
    // Triangle 3 lies in sub-mesh 2 by its position, yet it has the same indices as triangle 0, so
    // the answer is sub-mesh 0's Dirt. Triangle 4 is past the end.
    for (const Case& c : {Case{0, Surface("Dirt")}, Case{1, Surface("Bark")},
                          Case{2, nullptr} /* sub-mesh 2 has no entry */, Case{3, Surface("Dirt")},
                          Case{4, nullptr}, Case{-1, nullptr}}) {
        hit.triangleIndex = c.triangle;
        EXPECT_EQ(manager->GetSurfaceFromHit(hit), c.surface) << c.triangle;
    }
    identity->SetMaterialSurfaceData({});
    hit.triangleIndex = 0;
    EXPECT_EQ(identity->GetSurfaceFromHit(hit), nullptr) << "an empty list gives no surface";
}

TEST_F(SurfaceTest, TerrainIdentityTakesTheHeaviestLayerUnderThePoint) {
    content.Resource("Layers/Grass", R"({"$type": "TerrainLayer"})");
    content.Resource("Layers/Gravel", R"({"$type": "TerrainLayer"})");
    content.Resource("Layers/Moss", R"({"$type": "TerrainLayer"})");
    // 20 m square, a 2 by 2 alphamap: grass, gravel heavier, grass and gravel equal, nothing painted.
    content.Resource("Terrain/Field", R"({"$type": "TerrainData", "_size": [20, 1, 20],
        "_terrainLayers": ["Layers/Grass", "Layers/Gravel", "Layers/Moss"], "_alphamapWidth": 2, "_alphamapHeight": 2,
        "_alphamaps": [1, 0, 0,  0.2, 0.8, 0,  0.5, 0.5, 0,  0, 0, 0]})");
    SceneObject* object = SceneObject::Create("terrain");
    // The terrain extends from its corner, so with size 20 it covers 10 to 30 on x and z, and each
    // alphamap cell is 10 wide. Cells run along x first: (15, 15) reads 1, 0, 0 and (25, 15) reads
    // 0.2, 0.8, 0, where gravel wins.
    object->GetTransform().SetPosition({10, 0, 10});
    auto* collider = object->AddComponent<engine::TerrainCollider>();
    collider->SetTerrainData(Resources::Load<engine::TerrainData>("Terrain/Field"));
    auto* identity = object->AddComponent<TerrainSurfaceIdentity>();
    // Moss gets no entry. It has weight 0 in each cell, so it is never the heaviest layer here.
    identity->SetLayerSurfaceData({{Resources::Load<engine::TerrainLayer>("Layers/Grass"), Surface("Dirt")->Id()},
                                   {Resources::Load<engine::TerrainLayer>("Layers/Gravel"), Surface("Crate")->Id()}});
    RaycastHit hit;
    hit.collider = collider;
    struct Case {
        engine::Vector3 point;
        SurfaceDefinition* surface;
    };
    // Points on or past the edge are held to the nearest cell. x = 30 uses the last column, and
    // (500, -500) uses the last column and first row, which is the gravel cell again.
    for (const Case& c : {Case{{15, 0, 15}, Surface("Dirt")}, Case{{25, 0, 15}, Surface("Crate")},
                          Case{{15, 0, 25}, Surface("Dirt")} /* equal weights: the lower layer */,
                          Case{{25, 0, 25}, Surface("Dirt")} /* nothing painted: layer 0 */,
                          Case{{30, 0, 15}, Surface("Crate")} /* on the far edge */,
                          Case{{500, 0, -500}, Surface("Crate")} /* far past it */}) {
        hit.point = c.point;
        EXPECT_EQ(manager->GetSurfaceFromHit(hit), c.surface) << c.point.x << "," << c.point.z;
    }

    // A real step onto the field finds the terrain and its layer.
    Step();
    RaycastHit ground;
    // Goes straight down at x 24, z 14, inside the gravel cell, so the hit point must resolve to
    // Crate.
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({24, 5, 14}, {0, -1, 0}), ground, 10.0f));
    EXPECT_EQ(manager->GetSurfaceFromHit(ground), Surface("Crate"));

    identity->SetLayerSurfaceData({});
    EXPECT_EQ(manager->GetSurfaceFromHit(ground), nullptr) << "a layer with no surface listed has none";
    engine::Collision collision;
    collision.collider = collider;
    // The layer is chosen by position, so a collision without contacts gives none rather than the
    // layer at some default point.
    EXPECT_EQ(identity->GetSurfaceFromCollision(collision), nullptr) << "no contact, no point to look at";
}
