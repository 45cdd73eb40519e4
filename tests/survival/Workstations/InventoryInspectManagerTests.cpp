/*
 * Drives one inspection part on a player and checks when it opens, refuses and closes. Some tests
 * interact with a station's interactable, others call the part directly with a station or with
 * null. The part's events append words to a shared list, so a test can check both their order and
 * whether the station was still set. The input manager is read alongside, because an open
 * inspection holds an input context and an Escape callback that have to go again on closing. Time
 * matters: starts are refused for a while after a close, so tests step frames between the two.
 */
#include <gmock/gmock.h>
#include <limits>
#include "character/Damage/HealthManager.h"
#include "engine/Input/Input.h"
#include "foundation/Input/InputManager.h"
#include "survival/Interaction/SimpleInteractable.h"
#include "survival/Workstations/InventoryInspectManager.h"
#include "survival/Workstations/Workstation.h"
#include "tests/survival/CharacterInventoryFixture.h"

namespace {

// Counts what the inspection does to a station and what the inspection part raises.
class InspectionTest : public CharacterInventoryTest {
protected:
    void SetUp() override {
        InputManager::CreateInstance();
        input = InputManager::Instance();
        // Both parts go on the inventory's own scene object, and the health part is what the death
        // test later raises its event on.
        Player(StandardStartup(), [this](Inventory& inventory) {
            inspection = inventory.GetSceneObject().AddComponent<InventoryInspectManager>();
            inspection->SetInventoryContext(context.get());
            health = inventory.GetSceneObject().AddComponent<HealthManager>();
        });
        inspection->InspectionStarted.Add([this] { events.push_back("started"); });
        inspection->AfterInspectionStarted.Add([this] { events.push_back("after"); });
        inspection->InspectionEnded.Add([this] {
            // The station is read while the callback runs, so the text shows whether it was still
            // set at that moment, not after the stop returned.
            events.push_back(inspection->Workstation() ? "ended with station" : "ended without station");
        });
        // Past the threshold of the game's first moments.
        Step(30);
    }

    Workstation* Station(const std::string& title) {
        engine::SceneObject* object = engine::SceneObject::Create(title);
        object->AddComponent<SimpleInteractable>()->SetTitle(title);
        auto* station = object->AddComponent<Workstation>();
        Step();
        return station;
    }
    void Interact(Workstation& station) {
        station.GetComponent<IHoverableInteractable>()->OnInteract(*character);
    }
    // Key down and key up each get a frame of their own, so a second call is seen as a new press
    // and not as a key still held.
    void PressEscape() {
        engine::Input::InjectKey(engine::Key::Escape, true);
        Step();
        engine::Input::InjectKey(engine::Key::Escape, false);
        Step();
    }
    // Turns seconds into frames at 60 per second. The added half rounds to the nearest frame,
    // since the cast alone cuts off the fraction: 0.4 gives 24 frames, 0.2 gives 12.
    void Wait(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // The test owns the context and hands out a bare pointer, which is also what the active
    // context is compared with.
    std::unique_ptr<InputContext> context = engine::DataAsset::CreateInstance<InputContext>();
    InputManager* input = nullptr;
    InventoryInspectManager* inspection = nullptr;
    HealthManager* health = nullptr;
    std::vector<std::string> events;
};

TEST_F(InspectionTest, InteractingOpensTheStationWithTheInventoryContextAndEscape) {
    Workstation* box = Station("Box");
    EXPECT_EQ(box->Name(), "Box");
    Interact(*box);

    EXPECT_TRUE(inspection->IsInspecting());
    EXPECT_EQ(inspection->Workstation(), box);
    EXPECT_EQ(input->ActiveContext(), context.get());
    EXPECT_EQ(input->EscapeCallbacksCount(), 1);
    EXPECT_THAT(events, testing::ElementsAre("started", "after"));
}

TEST_F(InspectionTest, OpeningWaitsForTheThresholdAfterClosing) {
    Workstation* box = Station("Box");
    Interact(*box);
    Wait(0.4f);
    inspection->StopInspection();

    // Twelve frames after the stop a start is refused, and twelve more let it through, so the
    // default threshold lies between 0.2 and 0.4 seconds.
    Wait(0.2f);
    Interact(*box);
    EXPECT_FALSE(inspection->IsInspecting());

    Wait(0.2f);
    Interact(*box);
    EXPECT_TRUE(inspection->IsInspecting());
}

TEST_F(InspectionTest, ClosingIsNeverDelayed) {
    // Start and stop fall in the same frame, which shows that the threshold holds back opening
    // only.
    inspection->StartInspection(nullptr);
    inspection->StopInspection();
    EXPECT_FALSE(inspection->IsInspecting());
    EXPECT_EQ(input->ActiveContext(), input->DefaultContext());
    EXPECT_EQ(input->EscapeCallbacksCount(), 0);
}

TEST_F(InspectionTest, AStartWhileOneRunsIsRefused) {
    Workstation* box = Station("Box");
    Workstation* bench = Station("Bench");
    Interact(*box);
    Wait(1.0f);
    // The casts give both entries one type, which the braced list needs. Null is tried too,
    // because a start without a station is otherwise valid and could replace the running one.
    for (IWorkstation* other : {static_cast<IWorkstation*>(bench), static_cast<IWorkstation*>(nullptr)}) {
        inspection->StartInspection(other);
        EXPECT_EQ(inspection->Workstation(), box);
    }
    EXPECT_THAT(events, testing::ElementsAre("started", "after"));
    // A refused start must not push its context again, or one close would leave a context on the
    // stack.
    EXPECT_EQ(input->ContextStackCount(), 2);
}

TEST_F(InspectionTest, EndedIsRaisedWithTheStationStillSetThenItIsCleared) {
    inspection->StartInspection(Station("Box"));
    inspection->StopInspection();
    // The second stop finds nothing running and must add no event.
    inspection->StopInspection();
    EXPECT_THAT(events, testing::ElementsAre("started", "after", "ended with station"));
    EXPECT_EQ(inspection->Workstation(), nullptr);
}

TEST_F(InspectionTest, EscapeEndsTheInspectionOnce) {
    inspection->StartInspection(nullptr);
    PressEscape();
    EXPECT_FALSE(inspection->IsInspecting());
    EXPECT_EQ(input->EscapeCallbacksCount(), 0);
    // Thirty frames carry the test past the toggle threshold, so the second Escape is not ignored
    // merely for coming too soon.
    Wait(0.5f);
    PressEscape();
    EXPECT_THAT(events, testing::ElementsAre("started", "after", "ended without station"));
}

TEST_F(InspectionTest, DyingClosesTheInspection) {
    inspection->StartInspection(Station("Box"));
    health->Death.Raise(DamageArgs::Default);
    EXPECT_FALSE(inspection->IsInspecting());
    EXPECT_THAT(events, testing::ElementsAre("started", "after", "ended with station"));
}

TEST_F(InspectionTest, DestroyingThePlayerMidInspectionLeavesNoContextBehind) {
    inspection->StartInspection(nullptr);
    engine::Object::Destroy(&character->GetSceneObject());
    // Destruction takes effect with the frame, so the input manager is checked after the step.
    Step();
    EXPECT_EQ(input->ActiveContext(), input->DefaultContext());
    EXPECT_EQ(input->EscapeCallbacksCount(), 0);
}

TEST_F(InspectionTest, AThresholdThatIsNoNumberActsAsTheDefault) {
    // With either value a start after 12 frames is still refused, so neither turns the threshold
    // off. The wait at the end of the pass brings it to 24 frames.
    for (float threshold : {std::numeric_limits<float>::quiet_NaN(), -1.0f}) {
        inspection->SetToggleThreshold(threshold);
        inspection->StartInspection(nullptr);
        inspection->StopInspection();
        Wait(0.2f);
        inspection->StartInspection(nullptr);
        EXPECT_FALSE(inspection->IsInspecting()) << threshold;
        Wait(0.2f);
    }
    inspection->SetToggleThreshold(1e30f);
    inspection->StartInspection(nullptr);
    inspection->StopInspection();
    // After 360 frames a start gets through, so the huge value cannot have been applied as it
    // stands.
    Wait(6.0f);
    inspection->StartInspection(nullptr);
    EXPECT_TRUE(inspection->IsInspecting());
}

TEST_F(InspectionTest, ACharacterWithoutTheInspectionPartCannotOpenStations) {
    Workstation* box = Station("Box");
    engine::SceneObject* other = engine::SceneObject::Create("Other");
    auto* stranger = other->AddComponent<InventoryTestCharacter>();
    Step();
    box->GetComponent<IHoverableInteractable>()->OnInteract(*stranger);
    EXPECT_FALSE(inspection->IsInspecting());
}

}  // namespace
