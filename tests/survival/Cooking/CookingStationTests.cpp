/*
 * Checks a cooking station from lighting to going out, together with the food in it and the look
 * of the campfire. The fixture adds raw and cooked food to the inventory content and makes a clock
 * on which a game minute is three frames. Fire builds a station that records its start and stop
 * events, Pan reaches its container and Minutes moves the clock, which burns fuel and cooks food
 * together. Tests that depend on real seconds, such as the queued delays, stop the clock first so
 * that no fuel is used meanwhile.
 */
#include <gmock/gmock.h>

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Core/Time.h"
#include "engine/Rendering/MeshRenderer.h"
#include "survival/Cooking/CampfireEffects.h"
#include "survival/Cooking/CookingStation.h"
#include "survival/Inventory/ItemUtility.h"
#include "survival/Vessik/World/TimeManager.h"
#include "tests/survival/GameClock.h"
#include "survival/Vessik/World/World.h"
#include "tests/survival/CharacterInventoryFixture.h"

namespace {

// Raw meat 20 (cooks in 20 minutes into cooked meat 21), raw fish 22 (cooks in 10 minutes into
// nothing set), both with the cooked amount 20; beans have neither.
class CookingTest : public CharacterInventoryTest {
protected:
    // RAW_MEAT and COOKED_AMOUNT are both 20 without clashing, as one is an item id and the other
    // a property id.
    static constexpr int32_t RAW_MEAT = 20, COOKED_MEAT = 21, RAW_FISH = 22, COOKED_AMOUNT = 20;
    // One frame is one physics step, and a game minute passes in three of them.
    static constexpr float STEP = 0.02f;

    CookingTest() {
        Write("ItemProperties/CookedAmount.json",
              R"({"$type": "ItemPropertyDefinition", "_id": 20, "_propertyName": "CookedAmount", "_propertyType": 2})");
        Write("ItemData/MeatCook.json", R"({"$type": "CookData", "_cookTime": 20, "_cookOutput": 21})");
        Write("ItemData/FishCook.json", R"({"$type": "CookData", "_cookTime": 10})");
        // This piece ends inside an open array, which each Kind call below closes with the name of
        // its cook data. The value range of 0 to 0 makes the food start fully raw.
        const std::string cooks = R"(, "_properties": [{"_itemPropertyId": 20, "_valueRange": [0, 0]}], "_data": [)";
        Kind("RawMeat", RAW_MEAT, 0.5f, 5, 0, cooks + R"("ItemData/MeatCook"])");
        Kind("CookedMeat", COOKED_MEAT, 0.5f, 5);
        Kind("RawFish", RAW_FISH, 0.5f, 5, 0, cooks + R"("ItemData/FishCook"])");
    }

    void SetUp() override {
        engine::Time::SetFixedDeltaTime(STEP);
        // A day in 28.8 s: 1440 minutes, three steps a minute.
        clock = Clock("Clock", 0.5f);
    }

    TimeManager* Clock(const std::string& name, float dayTime) {
        // A day lasts 1440 * 3 * 0.02 = 86.4 seconds, so a minute is 0.06 seconds, or three steps.
        return testing_support::MakeGameClock(name, dayTime, 1440.0f * 3.0f * STEP);
    }

    CookingStation* Fire(const std::function<void(CookingStation&)>& settings = {}) {
        engine::SceneObject* object = engine::SceneObject::Create("Campfire");
        object->SetActive(false);
        auto* station = object->AddComponent<CookingStation>();
        station->SetCookedAmountProperty(COOKED_AMOUNT);
        if (settings) settings(*station);
        // The listeners are added before the object is activated, so that nothing raised while it
        // wakes is missed. Fires made in the same test share one event list.
        station->CookingStarted.Add([this] { events.push_back("started"); });
        station->CookingStopped.Add([this] { events.push_back("stopped"); });
        object->SetActive(true);
        Step();
        return station;
    }
    void Minutes(int minutes) { Step(minutes * 3, STEP); }
    // For tests of real seconds: no game minute passes.
    void StopTheClock() { clock->SetDayTimeIncrementPerSecond(0.0f); }
    IItemContainer& Pan(CookingStation& station) { return *station.GetContainers()[0]; }
    // The property is dereferenced unchecked, so the item must have the cooked amount. Of the
    // kinds written here, only the raw meat and raw fish do.
    static float Cooked(const IItem& item) { return ItemUtility::GetPropertyWithId(item, COOKED_AMOUNT)->Float(); }

    TimeManager* clock = nullptr;
    std::vector<std::string> events;
};

TEST_F(CookingTest, TheContainerTakesOnlyRawFoodWithTheCookedAmount) {
    CookingStation* fire = Fire();
    IItemContainer& pan = Pan(*fire);
    EXPECT_EQ(pan.Name(), "CookingStation");
    EXPECT_EQ(pan.Capacity(), 3);
    // AddItem returns how many items were taken, so 0 is a refusal and 2 below means the whole
    // stack went in.
    EXPECT_EQ(pan.AddItem(Make(BEANS, 1)), 0);
    EXPECT_EQ(pan.AddItem(Make(COOKED_MEAT, 1)), 0);
    EXPECT_EQ(pan.AddItem(Make(RAW_MEAT, 2)), 2);
    ASSERT_TRUE(fire->CookingSlots()[0].CanCook());
    EXPECT_EQ(fire->CookingSlots()[0].Data->CookTimeInMinutes(), 20);
    EXPECT_FALSE(fire->CookingSlots()[1].CanCook());

    // An absurd number of spots is cut to the maximum instead of making a container of that size.
    CookingStation* huge = Fire([](CookingStation& s) { s.SetCookingSpots(2'000'000'000); });
    EXPECT_EQ(Pan(*huge).Capacity(), CookingStation::MAX_COOKING_SPOTS);
}

TEST_F(CookingTest, FuelIsCappedMultipliedAndGivesTheStrength) {
    CookingStation* fire = Fire();
    fire->AddFuel(100);  // out: refused
    EXPECT_EQ(fire->CookingTimeLeft(), 0);
    EXPECT_TRUE(log.Contains("Cooking is not active."));
    fire->StartCooking();
    std::vector<int> added;
    fire->FuelAdded.Add([&](int minutes) { added.push_back(minutes); });
    fire->AddFuel(600);
    // Fuel stops at 500 minutes, and the strength is the share of that limit still left: 500 gives
    // 1 and 250 gives 0.5.
    EXPECT_EQ(fire->CookingTimeLeft(), 500);
    EXPECT_FLOAT_EQ(fire->CookingStrength(), 1.0f);
    fire->SetCookingTimeLeft(250);
    EXPECT_FLOAT_EQ(fire->CookingStrength(), 0.5f);

    CookingStation* faster = Fire([](CookingStation& s) { s.SetFuelDurationMod(1.5f); });
    faster->StartCooking();
    faster->AddFuel(100);
    // 100 minutes of fuel times the modifier 1.5 gives 150.
    EXPECT_EQ(faster->CookingTimeLeft(), 150);
    // The event reports the 600 minutes offered, not the 500 that were kept. The fuel given to the
    // second fire is absent because the listener sits on the first.
    EXPECT_THAT(added, testing::ElementsAre(600));

    fire->StartCooking();
    EXPECT_TRUE(log.Contains("Cooking is already active."));
}

TEST_F(CookingTest, FoodCooksByTheMinuteAStackTakesItsCountTimesLongerAndNoOutputBurnsAway) {
    CookingStation* fire = Fire([](CookingStation& s) { s.SetCookingSpeedMod(1.0f); });
    IItemContainer& pan = Pan(*fire);
    // Only the first piece goes through AddItem. The others are set directly into their slots,
    // which keeps the meat as separate stacks of 1 and 3, although a stack of 5 could hold them
    // together.
    pan.AddItem(Make(RAW_MEAT, 1));
    (*static_cast<ItemContainer*>(&pan))[1].SetItem(Make(RAW_MEAT, 3));
    (*static_cast<ItemContainer*>(&pan))[2].SetItem(Make(RAW_FISH, 1));
    fire->StartCooking();
    fire->AddFuel(100);

    Minutes(5);
    // 5 of 20 minutes is 0.25, and the tolerance is about one minute, 1/20, either way.
    EXPECT_NEAR(Cooked(*pan[0].Item()), 0.25f, 0.051f);
    Minutes(16);
    // After 21 minutes the single piece is past its 20, and the fish, done at 10 with no output,
    // has left an empty slot. The stack of three needs 3 * 20 = 60 minutes, which it passes at
    // minute 61 below.
    EXPECT_EQ(Contents(pan), fmt::format("{}:1 {}:3 -", COOKED_MEAT, RAW_MEAT));
    Minutes(40);
    EXPECT_EQ(Contents(pan), fmt::format("{}:1 {}:3 -", COOKED_MEAT, COOKED_MEAT));
    EXPECT_EQ(fire->CookingTimeLeft(), 100 - 61);
}

TEST_F(CookingTest, FoodAndFuelAgreeAcrossMidnight) {
    // Starting half a minute past 23:55 keeps the checks away from the edge of a minute. Eight
    // minutes later it is 00:03, the fuel is 30 - 8 = 22 and the fish is at 8/10.
    clock->SetDayTime(1435.5f / 1440.0f);  // 23:55
    CookingStation* fire = Fire();
    IItemContainer& pan = Pan(*fire);
    pan.AddItem(Make(RAW_FISH, 1));
    fire->StartCooking();
    fire->AddFuel(30);
    Minutes(8);
    EXPECT_EQ(clock->Hour(), 0);
    EXPECT_EQ(fire->CookingTimeLeft(), 22);
    EXPECT_NEAR(Cooked(*pan[0].Item()), 0.8f, 0.101f);
}

TEST_F(CookingTest, AnUnfuelledFireGoesOutAtTheNextMinute) {
    CookingStation* fire = Fire();
    fire->StartCooking();
    EXPECT_TRUE(fire->IsCookingActive());
    // Fuel is checked when the minute changes, so the fire burns right after lighting even with
    // none. Waiting two minutes makes sure that a change falls within the wait.
    Minutes(2);
    EXPECT_FALSE(fire->IsCookingActive());
    EXPECT_THAT(events, testing::ElementsAre("started", "stopped"));
}

TEST_F(CookingTest, QueuedStartsAndStopsWaitTheirDelayAndCanBeCancelled) {
    StopTheClock();
    CookingStation* fire = Fire();
    // The return value is the delay in seconds, and 0 means that nothing was queued: a start or
    // stop is already pending, or the fire is already in that state.
    EXPECT_FLOAT_EQ(fire->QueueStartCooking(), 2.5f);
    EXPECT_EQ(fire->QueueStartCooking(), 0.0f);  // already being lit
    fire->CancelQueues();
    // Three seconds runs past the cancelled delay of 2.5, so a start that was still pending would
    // show.
    Simulate(3.0f);
    EXPECT_FALSE(fire->IsCookingActive());

    fire->QueueStartCooking();
    Simulate(2.6f);
    EXPECT_TRUE(fire->IsCookingActive());
    EXPECT_EQ(fire->QueueStartCooking(), 0.0f);
    fire->AddFuel(400);
    EXPECT_FLOAT_EQ(fire->QueueStopCooking(), 1.5f);
    EXPECT_EQ(fire->QueueStopCooking(), 0.0f);
    Simulate(1.6f);
    EXPECT_FALSE(fire->IsCookingActive());
    EXPECT_EQ(fire->QueueStopCooking(), 0.0f);
    EXPECT_THAT(events, testing::ElementsAre("started", "stopped"));
    // Queueing in the wrong state is refused silently, unlike StartCooking and AddFuel, which log
    // a message.
    EXPECT_FALSE(log.Contains("Cooking is"));
}

TEST_F(CookingTest, ABurningFireSavedAndLoadedRelightsWithItsTimeLeftAndKeepsCooking) {
    CookingStation* fire = Fire();
    Pan(*fire).AddItem(Make(RAW_MEAT, 1));
    fire->StartCooking();
    fire->AddFuel(130);
    Minutes(10);
    std::unique_ptr<engine::SaveRecord> saved = fire->SaveMembers();
    auto* data = dynamic_cast<CookingStation::SaveData*>(saved.get());
    ASSERT_NE(data, nullptr);
    EXPECT_NEAR(data->CookingTimeLeft, 120, 1);

    CookingStation* loaded = Fire();
    // The first fire's "started" is dropped, so that the list shows just what loading raises.
    events.clear();
    loaded->LoadMembers(*saved);
    EXPECT_TRUE(loaded->IsCookingActive());
    EXPECT_EQ(loaded->CookingTimeLeft(), data->CookingTimeLeft);
    EXPECT_THAT(events, testing::ElementsAre("started"));
    // The 10 minutes cooked before saving and these 11 add up to 21, past the 20 the meat needs.
    // Had the progress been lost, it would still be raw.
    Minutes(11);
    EXPECT_EQ(Contents(Pan(*loaded)), fmt::format("{}:1", COOKED_MEAT) + " - -");

    // Never opened and never lit: no container and no time.
    std::unique_ptr<engine::SaveRecord> empty = Fire()->SaveMembers();
    auto* none = dynamic_cast<CookingStation::SaveData*>(empty.get());
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Container, nullptr);
    EXPECT_EQ(none->CookingTimeLeft, 0);
}

TEST_F(CookingTest, PuttingOutLeavesTheClockItLitOnEvenAfterTheWorldsClockChanged) {
    CookingStation* fire = Fire();
    int updates = 0;
    fire->CookingUpdated.Add([&] { ++updates; });
    fire->StartCooking();
    fire->AddFuel(50);
    // The scene's clock is switched off and another takes over before the fire goes out.
    clock->SetEnabled(false);
    TimeManager* other = Clock("Other", 0.25f);
    Step();
    ASSERT_EQ(&World::Time(), other);
    fire->StopCooking(false);
    // The event is raised by hand, as the disabled clock is no longer the one in charge. A fire
    // still subscribed to it would handle this minute and could raise CookingUpdated.
    clock->MinuteChanged.Raise(clock->TotalMinutes() + 1, 1);
    EXPECT_EQ(updates, 0);
}

TEST_F(CookingTest, TheCampfireLightsItsWoodAndEffectsWithTheFire) {
    Write("Materials/Logs.json", R"({"$type": "Material", "_floats": {"_Burned_Amount": 0.3}})");
    engine::SceneObject* object = engine::SceneObject::Create("Campfire");
    object->SetActive(false);
    engine::SceneObject* wood = engine::SceneObject::Create("Wood", &object->GetTransform());
    auto* renderer = engine::SceneObject::Create("Log", &wood->GetTransform())->AddComponent<engine::MeshRenderer>();
    auto* other = engine::SceneObject::Create("Log2", &wood->GetTransform())->AddComponent<engine::MeshRenderer>();
    auto* station = object->AddComponent<CookingStation>();
    auto* effects = object->AddComponent<CampfireEffects>();
    engine::ReadContext context;
    // The reader asks this callback to resolve object references, and here it knows only the path
    // "Wood".
    context.findObject = [&](std::string_view path) { return path == "Wood" ? wood : nullptr; };
    effects->ReadFields({{"_wood", {{"object", "Wood"}}}, {"_woodMaterial", "Materials/Logs"}}, context);
    object->SetActive(true);
    StopTheClock();
    Step();
    EXPECT_FALSE(wood->ActiveSelf());
    ASSERT_NE(effects->WoodMaterial(), nullptr);
    EXPECT_EQ(renderer->SharedMaterial(), effects->WoodMaterial());
    EXPECT_EQ(other->SharedMaterial(), effects->WoodMaterial());
    // The logs share one material made for this campfire, so charring them does not alter the
    // loaded asset that others may use.
    EXPECT_NE(effects->WoodMaterial(), engine::Resources::Load<engine::Material>("Materials/Logs"));

    station->StartCooking();
    station->AddFuel(100);
    EXPECT_TRUE(wood->ActiveSelf());
    EXPECT_TRUE(effects->Enabled());
    Simulate(15.0f, STEP);
    EXPECT_NEAR(effects->WoodMaterial()->GetFloat(CampfireEffects::BURNED_AMOUNT), 0.5f, 0.01f);
    station->StopCooking(false);
    EXPECT_FALSE(effects->Enabled());
    // The effects end with the fire, but the wood, hidden until the first lighting, stays in view.
    EXPECT_TRUE(wood->ActiveSelf());
}

}  // namespace
