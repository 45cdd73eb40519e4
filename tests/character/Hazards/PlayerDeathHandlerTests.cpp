/*
 * Checks what a player's death switches over and that respawning, disabling or destroying the
 * player switches it back. The tests raise the health manager's Death and Respawn events by hand,
 * then read the input context stack, the mixer's current snapshot and the post-processing players,
 * which are shared state outside the player. The singletons must exist before a player is made, so
 * the fixture's constructor creates them. The last test uses the handler that also hands the view
 * to a physics body.
 */
#include <gmock/gmock.h>

#include "character/Hazards/PlayerDeathHandler.h"
#include "character/Hazards/PlayerRigidbodyDeathHandler.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Serialization.h"
#include "foundation/Audio/AudioManager.h"
#include "engine/Physics/BoxCollider.h"
#include "foundation/Input/InputManager.h"
#include "foundation/PostProcessing/PostProcessingManager.h"
#include "tests/character/Hazards/HazardRig.h"
#include "tests/support/EngineTest.h"

using engine::SceneObject;
using hazard_testing::MakeCharacter;
using hazard_testing::RigCharacter;

namespace {

class DeathHandlerTest : public testing_support::EngineTest {
protected:
    // The order matters: the normal snapshot has to be registered under its path before ReadFields
    // names that path as the default. The mixer and the muffled snapshot already exist here, since
    // members are initialised before the constructor's body runs.
    DeathHandlerTest() {
        InputManager::CreateInstance();
        PostProcessingManager::CreateInstance();
        normal = static_cast<engine::AudioMixerSnapshot*>(engine::Resources::AddManual(
            "Tests/Normal", engine::DataAsset::CreateInstance<engine::AudioMixerSnapshot>()));
        AudioManager::CreateInstance();
        engine::ReadContext context;
        AudioManager::Instance()->ReadFields({{"_defaultSnapshot", "Tests/Normal"}}, context);
        mixer->AddSnapshot(*normal);
        mixer->AddSnapshot(*muffled);
        normal->SetMixer(mixer.get());
        muffled->SetMixer(mixer.get());
    }

    // The callback runs while the root is still inactive, so the handler has its context, effect
    // and snapshot before it wakes. Parts that a derived handler needs from the start belong in
    // `more`, which runs at the same point. The frame stepped afterwards lets the player start.
    template <class Handler = PlayerDeathHandler>
    Handler* Player(const std::function<void(SceneObject&, Handler&)>& more = {}) {
        Handler* handler = nullptr;
        player = MakeCharacter(glm::vec3(0.0f, 1.0f, 0.0f), 0.0f, [&](SceneObject& root) {
            handler = root.AddComponent<Handler>();
            handler->SetContext(deathContext.get());
            handler->SetDeathEffect(effect.get());
            handler->SetDeathSnapshot(muffled.get());
            if (more) more(root, *handler);
        });
        Step();
        return handler;
    }
    // Raising the event directly, without dealing damage, lets a test report a death twice in a
    // row whatever the health stands at.
    void Die() { player.health->Death.Raise(DamageArgs(DamageType::Fire)); }
    void Respawn() { player.health->Respawn.Raise(); }
    InputManager& Input() { return *InputManager::Instance(); }
    // An entry counts when it is both playing and owned by this handler, so one left in another
    // state does not pass for a running effect.
    bool EffectPlaying(const PlayerDeathHandler& handler) {
        for (const auto& p : PostProcessingManager::Instance()->AnimPlayers())
            if (p.State() == PostProcessingManager::VolumeAnimState::Playing && p.Behaviour() == &handler) return true;
        return false;
    }

    std::unique_ptr<InputContext> deathContext = engine::DataAsset::CreateInstance<InputContext>();
    std::unique_ptr<VolumeAnimationProfile> effect = engine::DataAsset::CreateInstance<VolumeAnimationProfile>();
    std::unique_ptr<engine::AudioMixer> mixer = engine::DataAsset::CreateInstance<engine::AudioMixer>();
    engine::AudioMixerSnapshot* normal = nullptr;
    std::unique_ptr<engine::AudioMixerSnapshot> muffled = engine::DataAsset::CreateInstance<engine::AudioMixerSnapshot>();
    RigCharacter player;
};

TEST_F(DeathHandlerTest, DeathSwitchesContextSnapshotAndEffectAndRespawnUndoesThem) {
    PlayerDeathHandler* handler = Player();
    Die();
    EXPECT_EQ(Input().ActiveContext(), deathContext.get());
    EXPECT_EQ(mixer->CurrentSnapshot(), muffled.get());
    EXPECT_TRUE(EffectPlaying(*handler));

    // A second death in the same frame pushes nothing more: one respawn is enough.
    Die();
    Respawn();
    // One context is what the stack holds without the death context; a second push would have left
    // two here after a single respawn.
    EXPECT_EQ(Input().ContextStackCount(), 1);
    EXPECT_NE(Input().ActiveContext(), deathContext.get());
    EXPECT_EQ(mixer->CurrentSnapshot(), normal);
    EXPECT_FALSE(EffectPlaying(*handler));
}

TEST_F(DeathHandlerTest, DisablingWhileDeadTakesTheContextOffAndStopsListening) {
    PlayerDeathHandler* handler = Player();
    Die();
    // A disabled handler no longer hears Respawn, so it has to take its context off at this moment
    // or the player's input would stay switched.
    handler->SetEnabled(false);
    EXPECT_NE(Input().ActiveContext(), deathContext.get());
    EXPECT_EQ(Input().ContextStackCount(), 1);

    Die();  // no longer listening
    EXPECT_NE(Input().ActiveContext(), deathContext.get());

    // A handler disabled while alive leaves the stack alone.
    handler->SetEnabled(true);
    // The test pushes the same context itself. The handler has seen no death since it was enabled,
    // so it must go by its own state and not by what lies on top of the stack.
    Input().PushContext(deathContext.get());
    handler->SetEnabled(false);
    EXPECT_EQ(Input().ActiveContext(), deathContext.get());
}

TEST_F(DeathHandlerTest, ADestroyedPlayerLeavesNoDeathContext) {
    Player();
    Die();
    // No respawn is raised in this test, so the context has to come off through the destruction
    // itself.
    engine::Object::Destroy(player.root);
    Step();
    EXPECT_EQ(Input().ContextStackCount(), 1);
    EXPECT_NE(Input().ActiveContext(), deathContext.get());
}

TEST_F(DeathHandlerTest, TheBodyTumblesWithThePlayersSpeedAndComesBackAtRespawn) {
    SceneObject* eyesParent = nullptr;
    engine::Transform* eyes = nullptr;
    engine::Rigidbody* body = nullptr;
    auto* handler = Player<PlayerRigidbodyDeathHandler>([&](SceneObject& root, PlayerRigidbodyDeathHandler& h) {
        eyesParent = SceneObject::Create("head", &root.GetTransform());
        eyes = &SceneObject::Create("eyes", &eyesParent->GetTransform())->GetTransform();
        SceneObject* corpse = SceneObject::Create("corpse", &root.GetTransform());
        // The offset is not zero, so the check after respawn can tell a restored position from a
        // merely reset one.
        corpse->GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.5f, 0.0f));
        corpse->AddComponent<engine::BoxCollider>();
        body = corpse->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        // With a mass of 1 an impulse equals the change in speed, and without gravity nothing else
        // adds to it, so the velocity can be compared directly.
        body->SetMass(1.0f);
        body->SetUseGravity(false);
        h.SetDeathRigidbody(body);
        h.SetEyesTransform(eyes);
    });
    EXPECT_FALSE(body->GetSceneObject().ActiveSelf());

    // Running at 4 units a second: half of it is 2, cut to an impulse of 1.
    player.motor->velocity = glm::vec3(4.0f, 0.0f, 0.0f);
    Die();
    EXPECT_FALSE(player.motor->Enabled());
    EXPECT_EQ(player.motor->velocity, glm::vec3(0.0f));
    EXPECT_TRUE(body->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);
    // The eyes hang from the body while the player is dead, so the view tumbles with it.
    EXPECT_EQ(eyes->Parent(), &body->GetTransform());
    EXPECT_EQ(Input().ActiveContext(), deathContext.get());

    // These frames let the moving body leave its starting place, which gives the restored
    // positions below something to prove.
    Step(10);
    Respawn();
    EXPECT_TRUE(player.motor->Enabled());
    EXPECT_EQ(eyes->Parent(), &eyesParent->GetTransform());
    EXPECT_EQ(eyes->LocalPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(body->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->GetTransform().LocalPosition(), glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_NE(Input().ActiveContext(), deathContext.get());
    (void)handler;
}

}  // namespace
