/*
 * Checks sleeping from the request to waking: which conditions refuse it, how long it lasts, how
 * clock, camera, input and vitals change meanwhile, and that all is put back even when it is cut
 * off. The fixture wires real vitals and a sleep controller onto a player beside a bag. Tests set
 * the hour with At, call TrySleep or use the bag, then simulate frames to reach a chosen stretch
 * of the sleep. Refusals are read from the notices on the world's bus, progress from the
 * controller's flags and events.
 */
#include <gmock/gmock.h>

#include "character/Damage/HealthManager.h"
#include "character/Damage/Hitboxes.h"
#include "engine/Content/DataAsset.h"
#include "engine/Content/EventChannel.h"
#include "engine/Content/Localization.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"
#include "engine/Physics/SphereCollider.h"
#include "foundation/Input/InputManager.h"
#include "survival/Interaction/SimpleInteractable.h"
#include "survival/Sleep/CharacterSleepController.h"
#include "survival/Sleep/SleepingBag.h"
#include "survival/Vessik/World/TimeManager.h"
#include "survival/Vitals/EnergyManager.h"
#include "survival/Vitals/HungerManager.h"
#include "survival/Vitals/ThirstManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PointCharacter.h"
#include "tests/survival/Notices.h"

using engine::SceneObject;
using testing::ElementsAre;

namespace {
// The refusal as shown: an error notice of the translated term.
std::string Refusal(std::string_view key) {
    return "Error: " + engine::Localization::Translate(std::string(key));
}
}  // namespace

using testing::IsEmpty;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A player (health, hunger, thirst, the sleep controller and a camera under the head) beside a
// sleeping bag, and the world clock at a chosen hour.
class SleepTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        InputManager::CreateInstance();
        context = engine::DataAsset::CreateInstance<InputContext>();
        clock = SceneObject::Create("Clock")->AddComponent<TimeManager>();
        // The ordinary clock rate, which tests expect to find again after every sleep.
        clock->SetDayTimeIncrementPerSecond(0.001f);

        player = SceneObject::Create("Player");
        // Kept inactive while components, camera and sleep context are put in place, so the parts
        // become active only once the setup is complete.
        player->SetActive(false);
        character = player->AddComponent<testing_support::PointCharacter>();
        health = player->AddComponent<HealthManager>();
        hunger = player->AddComponent<HungerManager>();
        thirst = player->AddComponent<ThirstManager>();
        energy = player->AddComponent<EnergyManager>();
        controller = player->AddComponent<CharacterSleepController>();
        SceneObject* head = SceneObject::Create("Head", &player->GetTransform());
        head->GetTransform().SetLocalPosition({0, 1.7f, 0});
        camera = &SceneObject::Create("Camera", &head->GetTransform())->GetTransform();
        controller->SetCamera(camera);
        controller->SetSleepContext(context.get());
        controller->Effects().HealthIncreasePerHour = 5.0f;
        player->SetActive(true);

        SceneObject* bagObject = SceneObject::Create("Bag");
        bagObject->GetTransform().SetPosition({2, 0, 0});
        bagObject->AddComponent<engine::SphereCollider>();
        bagObject->AddComponent<SimpleInteractable>();
        bag = bagObject->AddComponent<SleepingBag>();
        Step();
        // Leaves 20 health, so there is room for the 50 points that ten hours at 5 an hour
        // restore.
        health->ReceiveDamage(80.0f);
        // Below the level at which well-fed vitals heal on their own.
        hunger->SetHunger(60.0f);
        thirst->SetThirst(60.0f);
        energy->SetEnergy(60.0f);
    }
    // The small addition puts the clock just past the hour, so rounding in hour / 24 cannot land
    // it in the hour before. The rate ends at 0.001 again whatever the previous test step left.
    void At(int hour) {
        clock->SetDayTimeIncrementPerSecond(0.0f);
        clock->SetDayTime(hour / 24.0f + 0.0001f);
        clock->SetDayTimeIncrementPerSecond(0.001f);
        Step();
    }
    // The whole sleep with the default times: 3.5 s in, 8 s asleep, 1.5 s, 2 s out.
    void SleepThrough() { Simulate(15.5f, FRAME); }

    std::unique_ptr<InputContext> context;
    TimeManager* clock = nullptr;
    SceneObject* player = nullptr;
    testing_support::PointCharacter* character = nullptr;
    HealthManager* health = nullptr;
    HungerManager* hunger = nullptr;
    ThirstManager* thirst = nullptr;
    EnergyManager* energy = nullptr;
    CharacterSleepController* controller = nullptr;
    engine::Transform* camera = nullptr;
    SleepingBag* bag = nullptr;
    Notices notices;
};

TEST_F(SleepTest, RefusalsNameThirstBeforeHungerAndLetThirtyPercentThrough) {
    At(22);
    thirst->SetThirst(29.0f);
    hunger->SetHunger(10.0f);
    // Both vitals are too low and hunger is the lower, yet the thirst refusal is the one shown.
    EXPECT_FALSE(controller->TrySleep(*bag));
    // No time passes between setting a vital and asking, so exactly 30 is tested: the limit itself
    // is enough. Hunger, still at 10, now gives the refusal.
    thirst->SetThirst(30.0f);
    EXPECT_FALSE(controller->TrySleep(*bag));
    EXPECT_THAT(notices.lines, ElementsAre(Refusal(CharacterSleepController::DREAMS_KEY),
                                           Refusal(CharacterSleepController::COUNTING_SHEEP_KEY)));
    hunger->SetHunger(30.0f);
    EXPECT_TRUE(controller->TrySleep(*bag));
    EXPECT_FALSE(controller->TrySleep(*bag)) << "a second request during the sleep is refused silently";
    EXPECT_EQ(notices.lines.size(), 2u);
}

TEST_F(SleepTest, NightOnlySleepersAreRefusedByDayAndEnemiesNearButNotTheirOwnHitboxes) {
    controller->Conditions().OnlySleepAtNight = true;
    At(7);
    EXPECT_FALSE(controller->TrySleep(*bag));
    EXPECT_THAT(notices.lines, ElementsAre(Refusal(CharacterSleepController::ONLY_AT_NIGHT_KEY)));

    // Eighteen o'clock already counts as night: the night-only condition stays on, and the last
    // request of this test is accepted.
    At(18);
    controller->Conditions().CheckForEnemies = true;
    controller->Conditions().CheckForEnemiesRadius = 3.0f;
    // The sleeper's own hitbox, beside the bag, does not count.
    SceneObject* own = SceneObject::Create("OwnHitbox", &player->GetTransform());
    own->SetLayer(12);
    // The bag lies at x = 2, so this hitbox is 0.5 away and the wolf's 1.5. Both are well within
    // the radius of 3, so distance cannot be what tells them apart.
    own->GetTransform().SetPosition({2.5f, 0, 0});
    own->AddComponent<engine::SphereCollider>();
    own->AddComponent<CharacterHitbox>();
    SceneObject* wolf = SceneObject::Create("Wolf");
    wolf->SetActive(false);
    wolf->SetLayer(13);
    wolf->GetTransform().SetPosition({3.5f, 0, 0});
    wolf->AddComponent<engine::SphereCollider>();
    wolf->AddComponent<CharacterHitbox>();
    Step(2);
    // The wolf is still inactive, leaving the sleeper's own hitbox as the only one in reach.
    EXPECT_FALSE(controller->HasEnemiesNearby(bag->GetTransform().Position()));
    wolf->SetActive(true);
    Step(2);
    EXPECT_FALSE(controller->TrySleep(*bag));
    EXPECT_EQ(notices.lines.back(), Refusal(CharacterSleepController::ENEMIES_NEARBY_KEY));
    wolf->SetActive(false);
    Step(2);
    EXPECT_TRUE(controller->TrySleep(*bag));
}

TEST_F(SleepTest, HoursToSleepFollowTheClock) {
    struct Case {
        int hour, hours;
    };
    // The cases fit the hours left until 8 o'clock, capped at 12. From 22 it is 2 + 8 = 10 and
    // from 2 it is 6; from 15 it would be 17, cut to 12; at 8 nothing is left.
    for (const Case& c : {Case{22, 10}, Case{2, 6}, Case{10, 12}, Case{15, 12}, Case{12, 12}, Case{8, 0}}) {
        SCOPED_TRACE(c.hour);
        At(c.hour);
        EXPECT_EQ(controller->GetHoursToSleep(), c.hours);
    }
}

TEST_F(SleepTest, ANightSleepRunsTheClockFastRestoresHealthByTheHoursAndPutsEverythingBack) {
    At(22);
    // The handlers below capture this local by reference, so no sleep may still be able to raise
    // an event once the test returns.
    std::vector<std::string> events;
    engine::EventChannel::Get("OnSleepStart")->Raised.Add([&](const engine::EventPayload&) {
        events.push_back("start");
    });
    engine::EventChannel::Get("OnSleepEnd")->Raised.Add([&](const engine::EventPayload&) {
        events.push_back("end");
    });
    controller->SleepStart.Add([&](int32_t hours) { events.push_back("asleep " + std::to_string(hours)); });
    controller->SleepEnd.Add([&](int32_t hours) { events.push_back("awake " + std::to_string(hours)); });
    // The clock starts near 0.917. Eight seconds at 0.033 add 0.264 and the ordinary rate a little
    // more, so it passes 1 and ends near 0.19; the check therefore adds a whole day back.
    const float before = clock->DayTime();
    // Taken in local space, since the camera must return to its place under the head.
    const engine::Vector3 cameraHome = camera->LocalPosition();
    const int contexts = InputManager::Instance()->ContextStackCount();
    ASSERT_TRUE(controller->TrySleep(*bag));
    EXPECT_EQ(InputManager::Instance()->ContextStackCount(), contexts + 1);
    // Just past the 3.5 s lead-in, so the checks that follow see the start of the asleep stretch.
    Simulate(3.6f, FRAME);
    EXPECT_TRUE(controller->SleepActive());
    EXPECT_TRUE(controller->sleeping);
    EXPECT_FALSE(controller->takingNap);
    // A night's sleep runs the clock at 33 times its ordinary 0.001.
    EXPECT_FLOAT_EQ(clock->DayTimeIncrementPerSecond(), 0.033f);
    EXPECT_NEAR(glm::distance(camera->Position(), bag->SleepPosition()), 0.0f, 1e-3f);
    SleepThrough();
    EXPECT_FALSE(controller->SleepActive());
    EXPECT_FALSE(controller->sleeping);
    EXPECT_FLOAT_EQ(clock->DayTimeIncrementPerSecond(), 0.001f);
    // Past midnight: the clock wrapped into the next day.
    EXPECT_NEAR(clock->DayTime() + 1.0f - before, 0.264f + 0.001f * 7.5f, 0.01f);
    // Health follows the ten hours announced at the start, not the roughly six and a half that the
    // clock moved on.
    EXPECT_FLOAT_EQ(health->Health(), 20.0f + 5.0f * 10.0f);
    EXPECT_EQ(InputManager::Instance()->ContextStackCount(), contexts);
    EXPECT_NEAR(glm::distance(camera->LocalPosition(), cameraHome), 0.0f, 1e-3f);
    // The channel's start comes before the controller's own event and its end after it, so the
    // channel pair encloses the other.
    EXPECT_THAT(events, ElementsAre("start", "asleep 10", "awake 10", "end"));

    // A nap by day: three times the clock.
    At(10);
    ASSERT_TRUE(controller->TrySleep(*bag));
    Simulate(3.6f, FRAME);
    EXPECT_TRUE(controller->takingNap);
    EXPECT_FLOAT_EQ(clock->DayTimeIncrementPerSecond(), 0.003f);
    player->SetActive(false);  // ended while `events` still lives
}

TEST_F(SleepTest, WhileAsleepInTheBagTheVitalsRunAtTheSleepersRates) {
    struct Case {
        int hour;
        bool nap;
        float hungerPerSecond, energyPerSecond;
    };
    // Nine and three times the resting loss; energy comes back at 2.25 and 0.75 a second.
    for (const Case& c : {Case{22, false, -0.45f, 2.25f}, Case{10, true, -0.15f, 0.75f}}) {
        SCOPED_TRACE(c.hour);
        At(c.hour);
        ASSERT_TRUE(controller->TrySleep(*bag));
        // Four seconds lie half a second into the asleep stretch, which runs from 3.5 s to 11.5 s.
        // Four more reach 8 s, so the whole measurement falls inside it.
        Simulate(4.0f, FRAME);
        ASSERT_TRUE(controller->SleepActive());
        ASSERT_EQ(controller->takingNap, c.nap);
        ASSERT_EQ(controller->sleeping, !c.nap);
        const float hungerBefore = hunger->Hunger(), thirstBefore = thirst->Thirst(),
                    energyBefore = energy->Energy();
        // The span is measured in fixed time, so the expected change follows the time that really
        // passed and not an assumed 4 s. For a night that is about -1.8 hunger and +9 energy.
        const float start = engine::Time::FixedTime();
        Simulate(4.0f, FRAME);
        ASSERT_TRUE(controller->SleepActive()) << "still in the asleep stretch";
        const float slept = engine::Time::FixedTime() - start;
        EXPECT_NEAR(hunger->Hunger() - hungerBefore, c.hungerPerSecond * slept, 0.01f);
        EXPECT_NEAR(thirst->Thirst() - thirstBefore, c.hungerPerSecond * slept, 0.01f);
        EXPECT_NEAR(energy->Energy() - energyBefore, c.energyPerSecond * slept, 0.02f);
        // Finishes this sleep before the next case, which would otherwise be refused as a second
        // request.
        SleepThrough();
        ASSERT_FALSE(controller->SleepActive());
        // Back to the starting levels, so that both cases begin alike.
        hunger->SetHunger(60.0f);
        thirst->SetThirst(60.0f);
        energy->SetEnergy(60.0f);
    }
}

TEST_F(SleepTest, ASleepCutOffPutsTheClockContextAndFlagsBackAndAnnouncesTheEnd) {
    At(22);
    int ends = 0;
    engine::EventChannel::Get("OnSleepEnd")->Raised.Add([&](const engine::EventPayload&) { ++ends; });
    const int contexts = InputManager::Instance()->ContextStackCount();
    ASSERT_TRUE(controller->TrySleep(*bag));
    Simulate(5.0f, FRAME);
    ASSERT_TRUE(controller->sleeping);
    // Cuts the sleep off 1.5 s into the asleep stretch. The checks follow without a step, so
    // everything must be put back during the deactivation itself.
    player->SetActive(false);
    EXPECT_FLOAT_EQ(clock->DayTimeIncrementPerSecond(), 0.001f);
    EXPECT_EQ(InputManager::Instance()->ContextStackCount(), contexts);
    EXPECT_FALSE(controller->sleeping);
    EXPECT_FALSE(controller->SleepActive());
    EXPECT_EQ(ends, 1);
    // And a later sleep is not refused as if another were still under way.
    player->SetActive(true);
    Step();
    // This sleep is cut off before any time has passed, and its end is announced all the same.
    EXPECT_TRUE(controller->TrySleep(*bag));
    player->SetActive(false);  // ended while `ends` still lives
    EXPECT_EQ(ends, 2);
}

TEST_F(SleepTest, TheBagStartsTheSleepOnUseAndTheSavedPlaceIsWhereTheFastStretchEnded) {
    EXPECT_NEAR(glm::distance(bag->SleepPosition(), engine::Vector3(2.6f, 0.6f, 0.0f)), 0.0f, 1e-5f);
    // Only the range is checked: each angle has to come out within a full turn, not negative.
    const engine::Vector3 angles = bag->SleepRotation();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(angles[i], 0.0f);
        EXPECT_LT(angles[i], 360.0f);
    }

    At(22);
    // Goes through the bag's interactable and not TrySleep, so the bag has to find the sleep
    // controller from the character that used it.
    bag->GetComponent<SimpleInteractable>()->OnInteract(*character);
    Simulate(3.6f, FRAME);
    EXPECT_TRUE(controller->SleepActive());
    // Moved while the clock runs fast. The saved place matches this spot, so the position is read
    // at the end of that stretch and is neither the bag's nor the one at the start.
    player->GetTransform().SetPosition({1, 0, 1});
    SleepThrough();
    // `data` points into this record, so `saved` has to stay alive as long as it is read.
    std::unique_ptr<engine::SaveRecord> saved = controller->SaveMembers();
    const auto* data = dynamic_cast<const CharacterSleepController::SaveData*>(saved.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Position, engine::Vector3(1, 0, 1));
    EXPECT_EQ(controller->LastSleepPosition(), engine::Vector3(1, 0, 1));
}

}  // namespace
