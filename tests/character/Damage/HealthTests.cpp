/*
 * Checks the arithmetic of health, the events it raises, its saving, and the hitboxes that pass
 * hits on to it. Make prepares a target and attaches the recorder last, so that the preparation
 * leaves no trace in the list. ReceiveDamage on the manager returns the signed change in health,
 * while the damage event carries its size. With hitboxes, a hit enters at a child object, is
 * scaled there, lowers the health of the manager above it and is reported to the DamageTracker's
 * listeners.
 */
#include <gmock/gmock.h>

#include "character/Character/Character.h"
#include "character/Damage/DamageTracker.h"
#include "character/Damage/HealthManager.h"
#include "character/Damage/HealthManagerEvents.h"
#include "character/Damage/Hitboxes.h"
#include "engine/Content/Serialization.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Serialization/Archive.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"

using engine::SceneObject;
using testing_support::EventRecorder;

class Health : public testing_support::EngineTest {
protected:
    HealthManager* Make(float health = 100, float max = 100) {
        auto* h = SceneObject::Create("target")->AddComponent<HealthManager>();
        h->SetMaxHealth(max);
        // Worked out after the maximum is set, because setting it can change the health as well: a
        // maximum of 0 brings it to 0.
        float delta = health - h->Health();
        h->TryChangeHealth(delta);
        // The recorder is shared by all targets of a test, so making another target also wipes the
        // lines of the one before.
        rec.Clear();
        h->DamageReceived.Add([this](float d, const DamageArgs&) { rec.Record("damage", d); });
        h->HealthRestored.Add([this](float r) { rec.Record("restored", r); });
        h->Respawn.Add([this] { rec.Record("respawn"); });
        return h;
    }
    EventRecorder rec;
};

TEST_F(Health, DamageAndRestoringStayWithinOneAndTheMaximum) {
    HealthManager* h = Make();
    EXPECT_FLOAT_EQ(h->ReceiveDamage(30), -30);
    EXPECT_FLOAT_EQ(h->Health(), 70);
    EXPECT_FLOAT_EQ(h->PrevHealth(), 100);
    EXPECT_FLOAT_EQ(h->ReceiveDamage(-20), -20);  // its absolute value
    // 100 - 30 - 20 leaves 50, and the health stops at 1, so only 49 of the 500 are taken.
    EXPECT_FLOAT_EQ(h->ReceiveDamage(500), -49);
    EXPECT_FLOAT_EQ(h->Health(), 1);
    EXPECT_FLOAT_EQ(h->ReceiveDamage(5), 0);  // never below 1, and still reported
    EXPECT_THAT(rec.Lines(), testing::ElementsAre("damage(30)", "damage(20)", "damage(49)", "damage(0)"));

    HealthManager* regen = Make(50, 100);
    regen->healthRegenMultiplier = 2;
    // 25 times the multiplier of 2 is 50, which fills 50 up to exactly 100. The event also carries
    // the multiplied amount.
    EXPECT_FLOAT_EQ(regen->RestoreHealth(25), 50);
    EXPECT_FLOAT_EQ(regen->Health(), 100);
    EXPECT_THAT(rec.Lines(), testing::ElementsAre("restored(50)"));
}

TEST_F(Health, AZeroMaximumKillsAndOnlyARealRestoreRespawns) {
    HealthManager* h = Make();
    h->SetMaxHealth(0);
    EXPECT_FLOAT_EQ(h->Health(), 0);
    EXPECT_TRUE(HealthExtensions::IsDead(*h));
    // Unlike a hit at 1 health, which is reported as 0, a hit on the dead raises no event; the
    // final list has no damage line.
    EXPECT_FLOAT_EQ(h->ReceiveDamage(10), 0);  // the dead take nothing
    h->RestoreHealth(10);
    // 0 + 10 is limited to at least 1 and at most the maximum of 0, which wins because it comes
    // last. The event still reports 0, and nobody respawns.
    EXPECT_FLOAT_EQ(h->Health(), 0);  // the lower bound first, then the maximum
    h->SetMaxHealth(100);
    h->RestoreHealth(10);
    EXPECT_FLOAT_EQ(h->Health(), 10);
    // Raising the maximum alone revived nobody. The restore from 0 to 10 did, with its own event
    // raised before the respawn.
    EXPECT_THAT(rec.Lines(), testing::ElementsAre("restored(0)", "restored(10)", "respawn"));
}

TEST_F(Health, SavedHealthComesBackUnclampedThroughAnArchive) {
    HealthManager* h = Make(40, 80);
    engine::ArchiveWriter w;
    w.WriteRecord(h->SaveMembers().get());
    // Starts at 100 of 100, so both the 40 and the 80 can only come from the record.
    HealthManager* other = Make();
    auto record = engine::ArchiveReader(w.Bytes()).ReadRecord();
    ASSERT_NE(record, nullptr);
    other->LoadMembers(*record);
    EXPECT_FLOAT_EQ(other->Health(), 40);
    EXPECT_FLOAT_EQ(other->MaxHealth(), 80);
}

TEST_F(Health, HitboxesScaleReportAndTellTheDesigner) {
    struct Source : engine::Object, IDamageSource {
        std::string SourceName() const override { return "gun"; }
    } gun;
    DamageTracker::RegisterSource(&gun);
    std::vector<std::string> reports;
    DamageTracker::AddListener(&gun, [&](IDamageReceiver&, DamageResult r, float d, const DamageArgs&) {
        reports.push_back(fmt::format("{} {}", static_cast<int>(r), d));
    });

    SceneObject* root = SceneObject::Create("deer");
    root->SetActive(false);
    HealthManager* health = root->AddComponent<HealthManager>();
    SceneObject* head = SceneObject::Create("head", &root->GetTransform());
    head->AddComponent<engine::BoxCollider>();
    auto* hitbox = head->AddComponent<GenericHitbox>();
    engine::ReadContext context;
    // Read while the root is inactive, so the hitbox has its multiplier and its critical flag
    // before it wakes.
    hitbox->ReadFields(nlohmann::json{{"_damageMultiplier", 2}, {"_isCritical", true}}, context);
    SceneObject* armour = SceneObject::Create("armour", &root->GetTransform());
    auto* fake = armour->AddComponent<FakeHitbox>();
    root->SetActive(true);
    Step();

    // 10 times 2 takes 20 from 100. The listener gets the signed change, hence "1 -20" in the
    // reports, with 1 for Critical.
    EXPECT_EQ(hitbox->ReceiveDamage(10, DamageArgs(&gun)), DamageResult::Critical);
    EXPECT_FLOAT_EQ(health->Health(), 80);
    // Goes to the source's listeners with the amount as given, a positive 7, and leaves the health
    // of the root alone.
    EXPECT_EQ(fake->ReceiveDamage(7, DamageArgs(&gun)), DamageResult::Normal);
    EXPECT_FLOAT_EQ(health->Health(), 80);
    EXPECT_EQ(reports, (std::vector<std::string>{"1 -20", "0 7"}));
    hitbox->SetEnabled(false);
    // Disabling a hitbox takes its collider out too, so nothing can hit it in the meantime.
    EXPECT_FALSE(head->GetComponent<engine::BoxCollider>()->Enabled());

    // A hitbox with nothing to hurt takes the hit and changes nothing.
    SceneObject* rock = SceneObject::Create("rock");
    auto* lonely = rock->AddComponent<GenericHitbox>();
    Step();
    EXPECT_TRUE(log.Contains("No Health Manager found as a parent of this HitBox."));
    EXPECT_EQ(lonely->ReceiveDamage(10), DamageResult::Normal);
    // The gun and the list its listener writes to are locals, so the registration must end before
    // they do.
    DamageTracker::UnregisterSource(&gun);
}

TEST_F(Health, CharacterHitboxesHurtTheirCharacterAndSurviveOneWithoutHealth) {
    using Body = testing_support::PointCharacter;
    SceneObject* root = SceneObject::Create("hero");
    root->SetActive(false);
    auto* character = root->AddComponent<Body>();
    SceneObject* torso = SceneObject::Create("torso", &root->GetTransform());
    torso->AddComponent<engine::BoxCollider>();
    auto* hitbox = torso->AddComponent<CharacterHitbox>();
    root->SetActive(true);
    Step();
    EXPECT_EQ(hitbox->Character(), character);
    // The hitbox itself makes its collider a trigger; the test never sets that.
    EXPECT_TRUE(torso->GetComponent<engine::BoxCollider>()->IsTrigger());
    EXPECT_EQ(hitbox->ReceiveDamage(10), DamageResult::Normal);
    // The hero has no health manager and is named as the source of its own injury; neither may
    // cause an error.
    EXPECT_EQ(hitbox->ReceiveDamage(10, DamageArgs(character)), DamageResult::Normal);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(Health, DesignerEventsFollowTheHealthManager) {
    HealthManager* h = Make();
    auto* events = h->GetSceneObject().AddComponent<HealthManagerEvents>();
    h->ReceiveDamage(5);
    events->SetEnabled(false);
    h->ReceiveDamage(5);
    // Disabling must unsubscribe from the manager; an entry left behind would make the count 2.
    EXPECT_EQ(h->DamageReceived.Count(), 1u);  // only the fixture's own listener is left
}
