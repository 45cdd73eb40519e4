/*
 * These tests check which shakes reach a character's head and hands, and how strongly, when the
 * character is hurt, when code asks for a shake directly and when one is broadcast in the world.
 * The first fixture wires the rig in code, while the second writes it as JSON content and
 * instantiates it, which also covers how the fields are read. Strength is read back from the
 * target of the head's rotation spring, and the number of shakes from the motions. All motions
 * draw on one static pool, so tests that play several shakes in a row let them end in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "character/Camera/CharacterShakeHandler.h"
#include "character/Damage/HealthManager.h"
#include "character/Motion/AdditiveShakeMotion.h"
#include "character/Motion/MotionMixer.h"
#include "character/Motion/ShakeEvents.h"
#include "tests/character/Motion/ShakeAssets.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"

using engine::SceneObject;

// A player with a shake motion on the head and one on the hands; hits of type Hit shake the head with
// a multiplier of 2 at full strength.
class CharacterShakeHandlerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        root = SceneObject::Create("player");
        root->SetActive(false);
        // Away from the origin, so a broadcast that measured distance from the world's origin
        // instead of the character would give a different strength.
        root->GetTransform().SetPosition({10, 0, 0});
        root->AddComponent<testing_support::PointCharacter>();
        health = root->AddComponent<HealthManager>();
        head = MakeShakeMotion("head");
        hands = MakeShakeMotion("hands");
        handler = root->AddComponent<CharacterShakeHandler>();
        handler->SetShakeMotions(head, hands);
        handler->SetDamageShakes({{DamageType::Hit, ShakeData(shake.get(), 2.0f)}});
        root->SetActive(true);
        Step(2);
    }
    AdditiveShakeMotion* MakeShakeMotion(const char* name) {
        SceneObject* object = SceneObject::Create(name, &root->GetTransform());
        auto* mixer = object->AddComponent<MotionMixer>();
        mixer->SetTargetTransform(&object->GetTransform());
        // Both motions get a mixer of their own that targets their own object, so a shake of the
        // head cannot show up on the hands.
        mixer->SetMixMode(MotionMixer::MixMode::Frame);
        return object->AddComponent<AdditiveShakeMotion>();
    }
    // The multiplier the head's newest shake plays at, from its first value (rotation x amplitude 1).
    float HeadMultiplier() const {
        // Inverts the spring's first value, which is multiplier × force factor × sin(0.2 × 20).
        // That sine is about -0.757, and the absolute values take the sign out. It holds for the
        // shake made by this fixture, with its amplitude of 1.
        return std::abs(head->RotationSpring.TargetValue().x) /
               (AdditiveShakeMotion::ROTATION_FORCE_MOD * std::abs(std::sin(0.2f * 20.0f)));
    }
    // Lets every shake end.
    void Settle() {
        Simulate(0.3f);
        // A full pool proves that every shake has given its slot back. A failed ASSERT leaves only
        // this helper, and the calling test goes on.
        ASSERT_EQ(AdditiveShakeMotion::FreeShakes(), AdditiveShakeMotion::POOL_SIZE);
    }

    std::unique_ptr<ShakeMotionData> shake = motion_testing::MakeRotationShake();
    SceneObject* root = nullptr;
    HealthManager* health = nullptr;
    AdditiveShakeMotion* head = nullptr;
    AdditiveShakeMotion* hands = nullptr;
    CharacterShakeHandler* handler = nullptr;
};

// Strength is the share of the way from the lower to the upper threshold, times the entry's
// multiplier of 2. With 10 and 50, damage 30 gives (30 - 10) / 40 = 0.5 and so 1, damage 80 is
// capped at 2, and damage 10 sits on the lower threshold and gives no shake. Cut has no entry in
// the list, so even 80 shakes nothing.
TEST_F(CharacterShakeHandlerTest, AHitShakesTheHeadByItsTypeGrowingBetweenTheThresholds) {
    struct Case {
        float damage;
        DamageType type;
        float multiplier;  // 0: no shake
        float minDamage = 10, maxDamage = 50;
    };
    for (const Case& c : {Case{10, DamageType::Hit, 0}, Case{30, DamageType::Hit, 1}, Case{80, DamageType::Hit, 2},
                          Case{80, DamageType::Cut, 0},
                          // Thresholds set equal leave no range: any hit above them shakes fully.
                          Case{25, DamageType::Hit, 2, 20, 20}}) {
        SCOPED_TRACE(testing::Message() << c.damage << " of type " << static_cast<int>(c.type));
        handler->SetDamageThresholds(c.minDamage, c.maxDamage);
        // The damage in the table adds up to far more than 100, so health is refilled before each
        // hit to keep the character alive for the next one.
        health->RestoreHealth(100);
        health->ReceiveDamage(c.damage, DamageArgs(c.type));
        EXPECT_EQ(head->PlayingShakes(), c.multiplier > 0 ? 1 : 0);
        if (c.multiplier > 0) {
            EXPECT_NEAR(HeadMultiplier(), c.multiplier, 1e-4f);
        }
        EXPECT_EQ(hands->PlayingShakes(), 0);
        // Without this the last shake would still be counted by PlayingShakes in the next case.
        Settle();
    }
}

TEST_F(CharacterShakeHandlerTest, OnlyTheHeadAndTheHandsTakeShakes) {
    // Both overloads are tried for each point. The full pool afterwards shows that a refused shake
    // does not even take a slot.
    for (BodyPoint point : {BodyPoint::Torso, BodyPoint::Feet, BodyPoint::Legs}) {
        handler->AddShake(ShakeData(shake.get(), 1.0f), point);
        handler->AddShake(shake.get(), 1.0f, point);
    }
    EXPECT_EQ(AdditiveShakeMotion::FreeShakes(), AdditiveShakeMotion::POOL_SIZE);

    handler->AddShake(ShakeData(shake.get(), 1.0f), BodyPoint::Hands);
    // A null shake is ignored, although the head is a valid target.
    handler->AddShake(nullptr, 1.0f, BodyPoint::Head);
    EXPECT_EQ(hands->PlayingShakes(), 1);
    EXPECT_EQ(head->PlayingShakes(), 0);
    handler->AddShake(shake.get(), 0.5f, BodyPoint::Head);
    EXPECT_NEAR(HeadMultiplier(), 0.5f, 1e-4f);
}

TEST_F(CharacterShakeHandlerTest, ABroadcastReachesTheHandlerByDistanceWhileItIsEnabled) {
    // The source is 5 m from the character at (10, 0, 0), with a radius of 10 and a multiplier of
    // 2: 2 × (1 - 5 / 10) = 1.
    ShakeEvents::DoShake({10, 0, 5}, shake.get(), 10.0f, 2.0f);
    EXPECT_NEAR(HeadMultiplier(), 1.0f, 1e-4f) << "5 of 10 away: half";
    EXPECT_EQ(hands->PlayingShakes(), 0);
    Settle();

    // Disabling must cut both ways in: the broadcast, seen in the receiver count, and the damage,
    // which at 80 would shake at full strength.
    handler->SetEnabled(false);
    EXPECT_EQ(ShakeEvents::ReceiverCount(), 0);
    ShakeEvents::DoGlobalShake(shake.get(), 1.0f);
    health->ReceiveDamage(80, DamageArgs(DamageType::Hit));
    EXPECT_EQ(head->PlayingShakes(), 0);

    handler->SetEnabled(true);
    // Exactly one, so enabling again does not register the handler twice.
    EXPECT_EQ(ShakeEvents::ReceiverCount(), 1);
}

// Builds its rigs through the content files, so the field names, references and enum values in the
// JSON are tested along with the behaviour. The list of damage shakes is pasted into the template
// as raw JSON, which lets a test pass in values that cannot be read.
class CharacterShakeHandlerContentTest : public ContentFolderTest {
protected:
    // A player rig from content whose shake handler lists these damage shakes.
    SceneObject* LoadRig(const std::string& name, const std::string& damageShakes) {
        Write("Shakes/Hit.json", R"({"$type": "ShakeMotionData", "_rotationShake": {"Duration": 0.2, "XAmplitude": 1}})");
        Write("Rigs/" + name + ".json", R"({"$type": "Template", "root": {"name": "Player", "components": [
            {"$type": "Player"}, {"$type": "HealthManager"},
            {"$type": "CharacterShakeHandler", "_headShakeMotion": {"object": "Head", "component": "AdditiveShakeMotion"},
             "_handsShakeMotion": {"object": "Hands", "component": "AdditiveShakeMotion"}, "_maxShakeDamage": 30,
             "_damageShakes": )" + damageShakes + R"(}],
          "children": [
            {"name": "Head", "components": [{"$type": "MotionMixer", "_mixMode": 1, "_targetTransform": {"object": "Head"}},
                                            {"$type": "AdditiveShakeMotion", "_fastRotationSpring": {"Damping": 20, "Stiffness": 200}}]},
            {"name": "Hands", "components": [{"$type": "MotionMixer"}, {"$type": "AdditiveShakeMotion"}]}]}})");
        SceneObject* rig = engine::Instantiate(*engine::Resources::Load<engine::Template>("Rigs/" + name));
        Step(2);
        return rig;
    }
    static AdditiveShakeMotion* HeadOf(SceneObject* rig) {
        // Expects a child called Head that carries the motion; the result of the search is not
        // checked.
        return rig->GetTransform().Find("Head")->GetSceneObject().GetComponent<AdditiveShakeMotion>();
    }
};

TEST_F(CharacterShakeHandlerContentTest, APlayerRigFromContentShakesOnAHit) {
    SceneObject* rig = LoadRig("Player", R"([{"Type": 2, "Data": {"Multiplier": 2, "Shake": "Shakes/Hit"}}])");
    AdditiveShakeMotion* head = HeadOf(rig);
    // Damping 20 and stiffness 200 come from the template; the last two values are not written
    // there and are the defaults.
    EXPECT_EQ(head->RotationSpring.Settings(), (SpringSettings{20, 200, 1.1f, 1})) << "the fast springs by default";
    // 30 is exactly the _maxShakeDamage of the template, so the hit counts at full strength.
    rig->GetComponent<HealthManager>()->ReceiveDamage(30, DamageArgs(DamageType::Hit));
    // Multiplier 2 × force factor 3 × |sin 4| is about 4.54.
    EXPECT_NEAR(std::abs(head->RotationSpring.TargetValue().x), 2 * 3 * std::abs(std::sin(4.0f)), 1e-4f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(CharacterShakeHandlerContentTest, ADamageTypeTheGameDoesNotKnowIsNotReadAsAGenericHit) {
    // Three numbers outside the known types and a name in place of a number. Each must be reported
    // against the field by file name.
    const std::vector<std::string> types{"8", "300", "-1", "\"Hit\""};
    for (size_t i = 0; i < types.size(); ++i) {
        const std::string& type = types[i];
        SCOPED_TRACE(type);
        log.Clear();
        // A separate file for each case, so the logged path belongs to this case alone.
        const std::string name = "Odd" + std::to_string(i);
        SceneObject* rig = LoadRig(name, R"([{"Type": )" + type + R"(, "Data": {"Multiplier": 5, "Shake": "Shakes/Hit"}}])");
        EXPECT_TRUE(log.Contains("Rigs/" + name + ".json: field '_damageShakes'"));
        // A hit at the upper threshold: had the odd type been taken for Generic, the multiplier of
        // 5 would show up as a playing shake.
        rig->GetComponent<HealthManager>()->ReceiveDamage(30, DamageArgs(DamageType::Generic));
        EXPECT_EQ(HeadOf(rig)->PlayingShakes(), 0);
        // The rig is removed and a frame run before the next one is loaded, so two rigs do not
        // react side by side.
        engine::Object::Destroy(rig);
        Step();
    }
}
