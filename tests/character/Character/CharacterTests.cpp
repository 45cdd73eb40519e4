/*
 * Checks how a character collects its parts, when those parts hear their hooks, and how a single
 * local player is kept. LookPart writes its hooks into an EventRecorder, so their order can be
 * compared as a list. A character that should find its parts is built under an inactive root and
 * then activated, because the collecting happens as it wakes; the parts' hooks follow in the next
 * step. The player tests turn on the same timing: who is the local player while another one still
 * exists or is being torn down.
 */
#include <gmock/gmock.h>

#include "character/Character/CharacterBehaviour.h"
#include "character/Character/FPSPlayer.h"
#include "character/Damage/DamageTracker.h"
#include "character/Movement/IMotorCC.h"
#include "tests/character/Movement/StubMotor.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"

using engine::LogLevel;
using engine::SceneObject;
using testing::ElementsAre;
using testing_support::EventRecorder;

namespace {

class ILookCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(ILookCC)
};

// A part that records its character hooks.
class LookPart : public CharacterBehaviour, public ILookCC {
public:
    explicit LookPart(EventRecorder* rec = nullptr) : _rec(rec) {}
    std::function<void(LookPart&)> onStart;
    // What the character returned for ILookCC during the start hook. It equals the part itself
    // when collecting was finished before the hooks ran.
    ILookCC* seenSelf = nullptr;

protected:
    // Start is recorded before onStart runs, so a disable made inside onStart lands after it in
    // the list.
    void OnBehaviourStart(ICharacter& c) override {
        seenSelf = c.GetCC<ILookCC>();
        Record("Start");
        if (onStart) onStart(*this);
    }
    void OnBehaviourEnable(ICharacter&) override { Record("Enable"); }
    void OnBehaviourDisable(ICharacter&) override { Record("Disable"); }
    void OnBehaviourDestroy(ICharacter&) override { Record("Destroy"); }

private:
    void Record(const char* hook) {
        if (_rec) _rec->Record(hook);
    }
    // May be null, for tests that don't look at the hooks; Record then does nothing.
    EventRecorder* _rec;
};

class Motor : public StubMotor {
public:
    Motor() { velocity = {1, 2, 3}; }
};

// Derives straight from ICharacterComponent, with no interface of its own to be found by, which
// the character reports as an error.
class NoInterfacePart : public SceneBehaviour, public ICharacterComponent {};

using TestCharacter = testing_support::PointCharacter;

}  // namespace

class CharacterTest : public testing_support::EngineTest {
protected:
    EventRecorder rec;
};

TEST_F(CharacterTest, PartsAreCollectedFromActiveDescendantsAndFoundByInterface) {
    SceneObject* root = SceneObject::Create("hero");
    root->SetActive(false);
    auto* character = root->AddComponent<TestCharacter>();
    SceneObject* body = SceneObject::Create("body", &root->GetTransform());
    auto* look = body->AddComponent<LookPart>(&rec);
    // This child is still inactive when the root wakes, so its motor is left out although it
    // belongs to the same hierarchy.
    SceneObject* off = SceneObject::Create("off", &root->GetTransform());
    off->SetActive(false);
    off->AddComponent<Motor>();
    root->SetActive(true);

    EXPECT_EQ(character->GetCC<ILookCC>(), look);
    IMotorCC* motor = nullptr;
    EXPECT_FALSE(character->TryGetCC(motor));          // it was inactive when the character was made
    EXPECT_EQ(character->GetCC<LookPart>(), nullptr);  // by class: none
    EXPECT_EQ(character->HealthManager(), nullptr);
    EXPECT_EQ(character->Inventory(), nullptr);
    EXPECT_NE(dynamic_cast<Character::DefaultAudioPlayer*>(&character->AudioPlayer()), nullptr);
    EXPECT_EQ(character->SourceName(), "hero");
    EXPECT_TRUE(DamageTracker::IsRegistered(character));

    Step();
    EXPECT_EQ(look->Character(), character);
    EXPECT_EQ(look->seenSelf, look);
    // The enable is held back until the character is known, which is why it follows Start.
    EXPECT_THAT(rec.Lines(), ElementsAre("Start", "Enable"));

    int destroyed = 0;
    character->Destroyed.Add([&](ICharacter&) { ++destroyed; });
    // Taken while the character lives, so that the tracker is later asked with whatever the Ref
    // then yields and not with a dangling pointer.
    engine::Ref<IDamageSource> source(character);
    engine::Object::Destroy(root);
    Step();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(DamageTracker::IsRegistered(source.Get()));
    EXPECT_THAT(rec.Lines(), ElementsAre("Start", "Enable", "Disable", "Destroy"));
}

TEST_F(CharacterTest, HooksWaitForTheCharacterAndRespectDisablingDuringStart) {
    SceneObject* root = SceneObject::Create("hero");
    // The root is active here, so the character wakes before the part is added. The part still
    // gets its hooks at the step.
    root->AddComponent<TestCharacter>();
    auto* early = root->AddComponent<LookPart>(&rec);
    early->SetEnabled(false);
    early->SetEnabled(true);  // before its start: forwards nothing
    EXPECT_TRUE(rec.Lines().empty());
    early->onStart = [](LookPart& self) { self.SetEnabled(false); };
    Step();
    // The character is known by then, so the disable is forwarded; the start step adds no enable.
    EXPECT_THAT(rec.Lines(), ElementsAre("Start", "Disable"));

    SceneObject* orphan = SceneObject::Create("orphan");
    EventRecorder orphanRec;
    // There is no character on this root, so the part logs an error and forwards no hook at all.
    orphan->AddComponent<LookPart>(&orphanRec);
    Step();
    EXPECT_TRUE(log.Contains("No character found in the root game object.", LogLevel::Error));
    EXPECT_TRUE(orphanRec.Lines().empty());
}

TEST_F(CharacterTest, AuthoringErrorsLeaveTheCharacterWithoutParts) {
    SceneObject* root = SceneObject::Create("hero");
    root->SetActive(false);
    auto* character = root->AddComponent<TestCharacter>();
    root->AddComponent<LookPart>();
    root->AddComponent<LookPart>();
    root->AddComponent<NoInterfacePart>();
    root->SetActive(true);
    EXPECT_TRUE(log.Contains("is one too many", LogLevel::Error));
    EXPECT_TRUE(log.Contains("declares no component interface", LogLevel::Error));
    // One faulty part costs the character all of them: even the first LookPart can't be found, and
    // the character isn't registered as a damage source.
    EXPECT_EQ(character->GetCC<ILookCC>(), nullptr);
    EXPECT_FALSE(DamageTracker::IsRegistered(character));
}

TEST_F(CharacterTest, OnlyOneLocalPlayerAndItsBodyPoints) {
    int changed = 0;
    engine::EventToken token = Player::LocalPlayerChanged().Add([&] { ++changed; });
    SceneObject* first = SceneObject::Create("first");
    auto* player = first->AddComponent<FPSPlayer>();
    player->SetName("Ada");
    SceneObject* second = SceneObject::Create("second");
    second->AddComponent<FPSPlayer>();
    engine::Ref<SceneObject> secondRef(second);
    Step();
    // The surplus player goes together with its whole object, and without an error in the log.
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Player::LocalPlayer(), player);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(player->SourceName(), "Ada");
    EXPECT_EQ(first->Name(), "first");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Unset body points stand on the player itself; Legs and Feet share the feet transform.
    EXPECT_EQ(&player->GetTransformOfBodyPoint(BodyPoint::Legs), &first->GetTransform());
    EXPECT_EQ(BodyPointUtils::GetIndex(BodyPoint::Legs), 3);
    EXPECT_EQ(BodyPointUtils::GetIndex(BodyPoint::Hands), 4);
    // The index is not the enum's value: Legs has index 3, yet the number 3 taken as a BodyPoint
    // is refused.
    EXPECT_THROW(BodyPointUtils::GetIndex(static_cast<BodyPoint>(3)), std::invalid_argument);

    engine::Object::Destroy(first);
    Step();
    EXPECT_EQ(Player::LocalPlayer(), nullptr);
    // Losing the local player clears it without raising the event, so the count stays at 1.
    EXPECT_EQ(changed, 1);
    // The listener refers to a local counter and the event is reached statically, so it must be
    // removed before the test returns.
    Player::LocalPlayerChanged().Remove(token);
}

// A scene loaded in place of another brings its own player while the old one is still being torn
// down: the newcomer is the local player, not the one whose scene is closing.
TEST_F(CharacterTest, APlayerInASceneThatIsClosingGivesWayToTheNewOne) {
    SceneObject* old = SceneObject::Create("old player");
    old->AddComponent<FPSPlayer>();
    Step();
    runtime->UnloadScene(*runtime->ActiveScene());
    engine::Scene& next = runtime->CreateScene("next", {}, true);
    SceneObject* arrival = SceneObject::Create("new player", next);
    auto* newcomer = arrival->AddComponent<FPSPlayer>();
    // No step has run since the unload, so the newcomer has to take over while it is being added,
    // not later.
    EXPECT_EQ(Player::LocalPlayer(), newcomer);
    Step();
    EXPECT_EQ(Player::LocalPlayer(), newcomer);
    // The newcomer also survives the step, unlike a second player in a scene that stays open.
    EXPECT_TRUE(engine::Ref<SceneObject>(arrival));
}
