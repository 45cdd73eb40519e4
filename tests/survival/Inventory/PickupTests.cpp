/*
 * Follows items between the world and a character's inventory: a pickup is looked at, used,
 * emptied into containers, announced by a notice and a sound, saved, loaded, and made again from a
 * dropped item. One fixture runs the shipped templates through the interaction handler and fails
 * on any logged warning. The other builds pickups in code and calls their interaction directly, so
 * slots, weights and messages can be traced exactly. Order matters throughout: backpack limits are
 * set before the player is made, a pickup is configured before it wakes, and a frame must pass
 * before its item exists or a used-up pickup is gone.
 */
#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/NullAudioBackend.h"
#include "engine/Content/Instantiate.h"
#include "engine/Content/Resources.h"
#include "engine/Content/Template.h"
#include "engine/Math/Random.h"
#include "engine/Physics/BoxCollider.h"
#include "engine/Serialization/Archive.h"
#include "foundation/Audio/AudioManager.h"
#include "survival/Interaction/InteractionHandler.h"
#include "survival/Interaction/SimpleInteractable.h"
#include "survival/Inventory/FirearmItemPickup.h"
#include "survival/Inventory/InventoryUtility.h"
#include "survival/Inventory/ItemPickup.h"
#include "survival/Inventory/ItemPickupBundle.h"
#include "survival/Inventory/ItemUtility.h"
#include "survival/Inventory/WieldableItemPickup.h"
#include "survival/Vessik/World/World.h"
#include "survival/Wieldables/IWieldableInventory.h"
#include "survival/Wieldables/WieldableItemConstants.h"
#include "tests/survival/CharacterInventoryFixture.h"
#include "tests/survival/Notices.h"

using engine::SceneObject;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A hotbar over the holster that does what the real one does with the slots: dropping empties the
// selected slot at once.
class Hotbar final : public SceneBehaviour, public IWieldableInventory {
public:
    int SelectedIndex() const override { return selected; }
    int PreviousIndex() const override { return -1; }
    IWieldable* GetWieldableWithId(int32_t) override { return nullptr; }
    IWieldable* GetWieldableInstanceWithId(int32_t) override { return nullptr; }
    void SelectAtIndex(int index) override {
        // Calls are logged in order as text, so a test can tell which requests were made and which
        // came first.
        selected = index;
        calls.push_back("select " + std::to_string(index));
    }
    void DropWieldable(bool forceDrop) override {
        calls.push_back(forceDrop ? "drop forced" : "drop");
        IInventory* inventory = GetComponent<IInventory>();
        // The container is looked up by name, so dropping from a selected slot presumes that the
        // test gave the player a "Holster".
        IItemContainer* holster = InventoryUtility::GetContainerWithName(*inventory, "Holster");
        // An index of -1 means nothing is selected and must be ruled out before the slot is read.
        // The call has been logged by then, so the log shows what was asked for, not what was
        // dropped.
        if (selected >= 0 && (*holster)[selected].HasItem()) inventory->DropItem((*holster)[selected], 0);
    }
    int selected = -1;
    std::vector<std::string> calls;
};

engine::NullAudioBackend& NullAudio() {
    // This backend keeps a record of plays, which lets tests compare clip names, counts and
    // positions.
    return *engine::AudioSystem::Current().Null();
}

}  // namespace

// ---------------------------------------------------------------- the road with the shipped content

// The shipped item kinds, pickups and texts; a player at the origin looking along +Z with the shipped
// start-up inventory and an interaction handler, and pickups placed two metres ahead.
class PickupRoad : public testing_support::EngineTest {
protected:
    static constexpr float STEP = 0.02f;

    void SetUp() override {
        // Player data is shared beyond this fixture, so it is unloaded before the limits are set
        // and again after the test. Without that, one test's capacity or weight could reach the
        // next.
        PlayerLocalData::Unload();
        PlayerLocalData::SetBackpackContainerCapacity(10);
        PlayerLocalData::SetBackpackWeight(40);
        AudioManager::LoadOrCreateInstance();
        player = SceneObject::Create("Player");
        // The player stays inactive while its components are added, so the inventory wakes with
        // its start-up data already set and the handler with its view.
        player->SetActive(false);
        character = player->AddComponent<InventoryTestCharacter>();
        inventory = player->AddComponent<Inventory>();
        inventory->SetStartupData(
            engine::Resources::Load<InventoryStartupSO>("Inventory/PlayerInventoryStartup"));
        // The view is a child of the player and is moved on its own, which lets a test look
        // elsewhere while the character stays at the origin.
        view = SceneObject::Create("View", &player->GetTransform());
        handler = view->AddComponent<InteractionHandler>();
        handler->SetView(&view->GetTransform());
        player->SetActive(true);
        Step(1, STEP);
        handler->SetInteractionEnabled(true);
        // TearDown fails the test on any warning in the log, so clearing it here limits that check
        // to what happens from now on.
        log.Clear();  // the player's own start-up notes
    }
    // The log is read before the base class tears the scene down, so messages from the tear-down
    // itself do not count.
    void TearDown() override {
        // The shipped pickups load and run without a complaint.
        for (const engine::LogEntry& entry : log.Entries())
            if (entry.level >= engine::LogLevel::Warning) ADD_FAILURE() << entry.message;
        EngineTest::TearDown();
        PlayerLocalData::Unload();
    }

    ItemPickup* Place(const std::string& path, float x) {
        SceneObject* object = engine::Instantiate(*engine::Resources::Load<engine::Template>(path));
        object->GetTransform().SetPosition({x, 0, 2});
        auto* pickup = object->GetComponent<ItemPickup>();
        // The listeners are attached before the next frame runs, so even the first hover is
        // recorded. They write into the fixture's list, which keeps starts and ends in their true
        // order.
        pickup->Interactable()->HoverStarted.Add(
            [this](IHoverable& h, ICharacter&) { hovers.push_back("start " + h.Title()); });
        pickup->Interactable()->HoverEnded.Add(
            [this](IHoverable& h, ICharacter&) { hovers.push_back("end " + h.Title()); });
        return pickup;
    }
    // The view slides sideways instead of turning, so x must match the x a pickup was placed at.
    // The frame that follows gives the handler the chance to notice what is now ahead.
    void Look(float x) {
        view->GetTransform().SetLocalPosition({x, 0, 0});
        Step(1, STEP);
    }
    // Counts by item name over the whole inventory, whichever container holds the items.
    int Count(std::string_view name) const { return InventoryUtility::GetItemCount(*inventory, name); }

    SceneObject* player = nullptr;
    SceneObject* view = nullptr;
    InventoryTestCharacter* character = nullptr;
    Inventory* inventory = nullptr;
    InteractionHandler* handler = nullptr;
    Notices notices;
    std::vector<std::string> hovers;
};

TEST_F(PickupRoad, LookingAtATinOfBeansAndUsingItPutsItInTheBackpackWithANoticeAndASound) {
    // A Ref turns false once its object is destroyed, so it can still be asked after the pickup is
    // gone. A raw pointer could not.
    engine::Ref<ItemPickup> beans = Place("Pickups/CannedBeans", 0);
    // Looking aside during the first frame lets the pickup start and make its item without being
    // hovered, so the hover list is still empty when the test turns to it.
    Look(3);
    ASSERT_NE(beans->AttachedItem(), nullptr) << "made when the pickup starts";
    const std::shared_ptr<IItem> item = beans->AttachedItem();
    const std::string name = item->Name();
    // The shipped start-up inventory may already hold this item, so the test measures the increase
    // and not an absolute number.
    const int before = Count(name);
    Look(0);
    ASSERT_EQ(handler->Hoverable(), beans->Interactable());
    EXPECT_EQ(beans->Interactable()->Title(), name);
    EXPECT_EQ(beans->Interactable()->Description(), item->Definition()->Description());
    // Looking away and back must end the first hover and start a second one, which makes three
    // entries in all.
    Look(3);
    Look(0);
    EXPECT_THAT(hovers, ElementsAre("start " + name, "end " + name, "start " + name));

    // The count is read before the pickup is used, because a stack's own count can shrink as it is
    // taken in.
    const int count = item->StackCount();
    ASSERT_GE(count, 1);
    ASSERT_LE(count, item->Definition()->StackSize());
    // Other sounds may have played already, so the check below asks for more plays than this and
    // then looks at the last one.
    const size_t plays = NullAudio().Plays().size();
    handler->StartInteraction();
    EXPECT_EQ(Count(name), before + count);
    EXPECT_THAT(notices.lines, ElementsAre("Info: " + ItemPickup::FormatPickupMessage(*item, count)));
    ASSERT_TRUE(beans) << "gone at the end of the frame, not before";
    Step(1, STEP);
    EXPECT_FALSE(beans);
    ASSERT_GT(NullAudio().Plays().size(), plays) << "the pickup's sound";
    EXPECT_EQ(NullAudio().LastPlay()->position, glm::vec3(0, 0, 2)) << "where the tin lay";
}

TEST_F(PickupRoad, TheBundleIsTakenAfterItsHoldAndTheHatchetGoesToTheHolster) {
    engine::Ref<ItemPickup> bundle = Place("Pickups/FirewoodAndRope", 0);
    // The view already faces x = 0, so this one frame both starts the bundle and puts it in front
    // of the handler.
    Step(1, STEP);
    auto* taken = dynamic_cast<ItemPickupBundle*>(bundle.Get());
    ASSERT_NE(taken, nullptr);
    // The list is copied, and the shared pointers keep the items alive once the bundle has given
    // them away and been destroyed.
    const std::vector<std::shared_ptr<IItem>> items = taken->AttachedItems();
    ASSERT_FALSE(items.empty());
    std::vector<std::string> expected;
    std::vector<int> after;
    // Messages and totals are worked out in advance, while the items still have their full counts.
    // Each total adds a single entry, so the names in the bundle have to be distinct.
    for (const auto& item : items) {
        expected.push_back("Info: " + ItemPickup::FormatPickupMessage(*item, item->StackCount()));
        after.push_back(Count(item->Name()) + item->StackCount());
    }
    // The hold is turned into whole frames, so a hold of 1 second would be 50 frames of 0.02.
    // Below, such a hold would run 25 frames, then 25 + 2. The two extra frames cover the fraction
    // cut off here and the removal at the end of a frame.
    const int holdFrames = static_cast<int>(bundle->Interactable()->HoldDuration() / STEP);
    ASSERT_GT(holdFrames, 2) << "the bundle is held, not taken at a touch";

    handler->StartInteraction();
    Step(holdFrames / 2, STEP);
    EXPECT_THAT(notices.lines, IsEmpty()) << "the hold is half over";
    EXPECT_TRUE(bundle);
    Step(holdFrames - holdFrames / 2 + 2, STEP);
    // The order is checked as well: notices come in the order of the bundle's items.
    EXPECT_THAT(notices.lines, testing::ElementsAreArray(expected));
    EXPECT_FALSE(bundle);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(Count(items[i]->Name()), after[i]) << items[i]->Name();

    // The first interaction is ended before the next pickup is used, and the old notices are
    // dropped so that the list below holds the hatchet's alone.
    handler->StopInteraction();
    notices.lines.clear();
    engine::Ref<ItemPickup> hatchet = Place("Pickups/Hatchet", 3);
    Look(3);
    ASSERT_NE(hatchet->AttachedItem(), nullptr);
    // Kept so that the item can be recognised by its address after the pickup is gone.
    const std::shared_ptr<IItem> tool = hatchet->AttachedItem();
    // This holster is found by its tag and not by its name, so the test does not depend on what
    // the shipped start-up data calls it.
    IItemContainer* holster =
        InventoryUtility::GetContainerWithTag(*inventory, WieldableItemConstants::WIELDABLE_TAG());
    ASSERT_NE(holster, nullptr);
    const int held = ItemContainerUtility::GetItemCount(*holster, tool->Name());
    handler->StartInteraction();
    Step(1, STEP);
    EXPECT_THAT(notices.lines, ElementsAre("Info: " + ItemPickup::FormatPickupMessage(*tool, 1)));
    EXPECT_FALSE(hatchet);
    EXPECT_EQ(ItemContainerUtility::GetItemCount(*holster, tool->Name()), held + 1);
    // The search is by address. A copy with the same name would satisfy the count above but not
    // this check.
    EXPECT_GE(ItemContainerUtility::GetIndexOfItem(*holster, tool.get()), 0)
        << "the very item, in the holster";
}

// ---------------------------------------------------------------- pickups made in code

// The item kinds of the inventory fixture, "Picked up" as the text of "PickedUpKey", a silent-free
// add sound, and pickups built in code ahead of the player.
class PickupTest : public CharacterInventoryTest {
protected:
    // The first three are item ids. SCOPE is a property id and counts separately, so it may share
    // its number with an item.
    static constexpr int32_t CARBINE = 9, RED_DOT = 10, LONG_SCOPE = 11, SCOPE = 1;

    PickupTest() {
        // "Wood" is translated to "Logs" so that the two uses of the name can be told apart:
        // notices show the translation, while bundle descriptions and ToString keep the plain
        // name. Names and keys that are not in the table appear as they are.
        Write("Localization/Terms.json",
              R"({"$type": "LocalizationTable", "_terms": {"PickedUpKey": "Picked up", "Wood": "Logs"}})");
        Write("Audio/Pick.json", R"({"$type": "AudioClip", "_length": 0.2})");
        Write(
            "ItemProperties/Scope.json",
            R"({"$type": "ItemPropertyDefinition", "_id": 1, "_propertyName": "Scope", "_propertyType": 4})");
        // Every new carbine gets the scope property with the fixed value 0, which stands for an
        // empty slot. Tests put an attachment in by setting an item id on it.
        Kind("Carbine", CARBINE, 3, 1, WIELDABLE,
             R"(, "_properties": [{"_itemPropertyId": 1, "_useRandomValue": false, "_valueRange": [0, 0]}])");
        Kind("Red Dot", RED_DOT, 0.2f, 1);
        Kind("Long Scope", LONG_SCOPE, 0.5f, 1);
        // High enough that weight stays out of the way in tests about room. Those about weight
        // lower it before they make the player.
        PlayerLocalData::SetBackpackWeight(100);
        AudioManager::LoadOrCreateInstance();
        // Without variation or a cooldown, a sound that fails to appear in the record was really
        // not asked for.
        audio->LoadFromJson(
            {{"_clips", {"Audio/Pick"}}, {"_volumeJitter", 0}, {"_pitchJitter", 0}, {"_cooldown", 0}});
    }

    // A pickup of type P two metres ahead, set up by `setup` before it wakes, then one frame on.
    template <class P = ItemPickup>
    P* Pickup(const std::function<void(std::type_identity_t<P>&)>& setup = {}, const char* name = "Pickup") {
        // The setup parameter is wrapped in type_identity_t so that P is not deduced from it. That
        // lets a caller pass a plain lambda and still leave P at its default.
        SceneObject* object = SceneObject::Create(name);
        // While the object is inactive nothing wakes, so the item, count range, audio or loaded
        // state can be put in place first. Waking earlier would let the pickup start without them.
        object->SetActive(false);
        object->SetLayer(9);
        object->GetTransform().SetPosition({1, 0, 2});
        object->AddComponent<engine::BoxCollider>();
        object->AddComponent<SimpleInteractable>();
        P* pickup = object->AddComponent<P>();
        pickup->SetAddAudio(audio.get());
        // An empty std::function throws when it is called, and callers that want a plain pickup
        // pass none.
        if (setup) setup(*pickup);
        object->SetActive(true);
        // The pickup makes its item when it starts, so without this frame AttachedItem would still
        // be null for the caller.
        Step();
        return pickup;
    }
    template <class P = ItemPickup>
    P* PickupOf(int32_t id, int count) {
        return Pickup<P>([&](P& p) {
            p.SetItem(id);
            // Equal ends leave nothing to chance, so the pickup holds exactly this count.
            p.SetCountRange(count, count);
        });
    }
    // Goes straight to the interaction, skipping the handler, the looking and any hold time. What
    // is tested is what the pickup does once used.
    void Use(ItemPickup& pickup) { pickup.Interactable()->OnInteract(*character); }
    // The index follows the order of the entries given to Startup.
    IItemContainer& Container(int index) const {
        return *inventory->Containers()[static_cast<size_t>(index)];
    }
    IItemContainer& Holster() const { return *InventoryUtility::GetContainerWithName(*inventory, "Holster"); }

    // The fixture owns the sound and pickups receive a plain pointer to it.
    std::unique_ptr<AudioDataSO> audio = std::make_unique<AudioDataSO>();
    // Null until a test stores what Player returns. Container and Holster read it, so they can be
    // used only after that.
    Inventory* inventory = nullptr;
    Notices notices;
};

TEST_F(PickupTest, AStackThatPartlyFitsStaysWithTheRestUntilASecondUseTakesItAll) {
    PlayerLocalData::SetBackpackContainerCapacity(1);
    // One slot holds 4 wood of at most 10. From a pickup of 10, 6 therefore go in and 4 stay
    // behind.
    inventory = Player(Startup({Entry("Pack", 1, {}, {Give(WOOD, 4)})}));
    engine::Ref<ItemPickup> logs = PickupOf(WOOD, 10);
    Use(*logs);
    EXPECT_THAT(notices.lines, ElementsAre("Info: Picked up Logs x 6"))
        << "the item's name is translated too";
    // Contents lists the slots in order as id:count, with a dash for an empty one. This is kind 3
    // with a full stack of 10.
    EXPECT_EQ(Contents(Container(0)), "3:10");
    // A pickup that is used up disappears at the end of the frame, so its survival proves
    // something only after this step.
    Step();
    ASSERT_TRUE(logs) << "4 are left in the world";
    EXPECT_EQ(logs->AttachedItem()->StackCount(), 4);
    const engine::NullAudioBackend::PlayRecord* play = NullAudio().LastPlay();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->clip, "Pick");
    EXPECT_EQ(play->position, glm::vec3(1, 0, 2));

    notices.lines.clear();
    const size_t plays = NullAudio().PlaysOf("Pick");
    Use(*logs);
    EXPECT_THAT(notices.lines, ElementsAre("Error: Inventory Full"))
        << "no room, and the restrictions named no reason";
    Step();
    EXPECT_EQ(NullAudio().PlaysOf("Pick"), plays) << "a refusal is silent";
    EXPECT_EQ(logs->AttachedItem()->StackCount(), 4);

    // This empties the slot, so the 4 left over now fit and the same pickup can finish and go.
    inventory->RemoveItems(WOOD, 10);
    notices.lines.clear();
    Use(*logs);
    EXPECT_THAT(notices.lines, ElementsAre("Info: Picked up Logs x 4"));
    Step();
    EXPECT_FALSE(logs);
    EXPECT_EQ(Contents(Container(0)), "3:4");
}

TEST_F(PickupTest, NoticesNameTheItemAloneForKindsThatDoNotStackAndCarryTheIcon) {
    PlayerLocalData::SetBackpackContainerCapacity(5);
    inventory = Player(Startup({Entry("Pack", 5)}));
    // An axe does not stack, so its notice has no "x 1". Bundle descriptions do write the count,
    // even for a single axe.
    Use(*PickupOf(AXE, 1));
    EXPECT_THAT(notices.lines, ElementsAre("Info: Picked up Axe"));
    EXPECT_EQ(ItemPickup::FormatRejectReason("Too heavy"), "Too heavy");
    // An empty reason is replaced by the general text, so the player never gets a blank error.
    EXPECT_EQ(ItemPickup::FormatRejectReason(""), "Inventory Full");

    // The new limit comes before a second player is made, so that its inventory is built under it.
    // There is plenty of room in the slots, which leaves weight as the one possible reason for the
    // refusal.
    PlayerLocalData::SetBackpackWeight(0.1f);
    // The weight limit's own reason reaches the player.
    Inventory* weak = Player(Startup({Entry("Pack", 5)}));
    ASSERT_NE(weak, nullptr);
    notices.lines.clear();
    Use(*PickupOf(WOOD, 2));
    EXPECT_THAT(notices.lines, ElementsAre("Error: CantCarryWeightKey"));
}

TEST_F(PickupTest, APickupWithoutAnItemDoesNothingWhenUsed) {
    PlayerLocalData::SetBackpackContainerCapacity(5);
    inventory = Player(Startup({Entry("Pack", 5)}));
    // With no item set there is nothing to make at the start. Using such a pickup must neither
    // throw, nor notify, nor remove it.
    engine::Ref<ItemPickup> empty = Pickup();
    EXPECT_EQ(empty->AttachedItem(), nullptr);
    empty->LinkWithItem(nullptr);  // the default item of no kind is none
    EXPECT_EQ(empty->AttachedItem(), nullptr);
    EXPECT_NO_THROW(Use(*empty));
    Step();
    EXPECT_THAT(notices.lines, IsEmpty());
    EXPECT_TRUE(empty);
    EXPECT_EQ(Contents(Container(0)), "- - - - -");

    // Linked later (as a drop is), it holds that item.
    empty->LinkWithItem(Make(BEANS, 3));
    // Linking refreshes the title at once; no frame has to pass in between.
    EXPECT_EQ(empty->Interactable()->Title(), "Beans");
    EXPECT_TRUE(empty->Interactable()->TranslateDescription());
}

TEST_F(PickupTest, ABundleKeepsWhatDidNotFitInTheWorldAndGoesOnceAllIsTaken) {
    PlayerLocalData::SetBackpackContainerCapacity(1);
    inventory = Player(Startup({Entry("Pack", 1)}));
    engine::Ref<ItemPickupBundle> bundle = Pickup<ItemPickupBundle>([&](ItemPickupBundle& b) {
        // The generators are set before the bundle wakes, since it makes its items from them when
        // it starts.
        b.SetGenerators({Give(AXE, 1), Give(WOOD, 3)});
        b.Interactable()->SetTitle("Camp supplies");
    });
    // One line for each item in generator order, with the plain name: "Wood" here, although the
    // notice below says "Logs".
    EXPECT_EQ(bundle->Interactable()->Description(), "''Axe'' x 1\n''Wood'' x 3\n");
    Use(*bundle);
    // Each item is tried and reported by itself. The axe takes the only slot, then the wood is
    // refused, and that refusal does not undo the first success.
    EXPECT_THAT(notices.lines, ElementsAre("Info: Picked up Axe", "Error: Inventory Full"));
    Step();
    ASSERT_TRUE(bundle) << "the wood did not fit and stays";
    ASSERT_EQ(bundle->AttachedItems().size(), 1u);
    EXPECT_EQ(bundle->Interactable()->Description(), "''Wood'' x 3\n");
    // The description is rebuilt from what is left, but a title that was set by hand is kept.
    EXPECT_EQ(bundle->Interactable()->Title(), "Camp supplies");

    // Frees the one slot, so the wood that was left behind fits on the second use.
    inventory->RemoveItems(AXE, 1);
    notices.lines.clear();
    Use(*bundle);
    EXPECT_THAT(notices.lines, ElementsAre("Info: Picked up Logs x 3"));
    Step();
    EXPECT_FALSE(bundle);
}

TEST_F(PickupTest, ABundleTakenInPartKeepsTheRestOfEachStack) {
    PlayerLocalData::SetBackpackContainerCapacity(2);
    // Wood has 8 of 10 and beans 3 of 5, so there is room for 2 more of each. From stacks of 5 and
    // 5 that leaves 3 and 3. A stack taken in part counts as a success, which is why no error
    // follows.
    inventory = Player(Startup({Entry("Pack", 2, {}, {Give(WOOD, 8), Give(BEANS, 3)})}));
    engine::Ref<ItemPickupBundle> bundle = Pickup<ItemPickupBundle>([&](ItemPickupBundle& b) {
        b.SetGenerators({Give(WOOD, 5), Give(BEANS, 5)});
    });
    Use(*bundle);
    EXPECT_THAT(notices.lines, ElementsAre("Info: Picked up Logs x 2", "Info: Picked up Beans x 2"));
    Step();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(Contents(Container(0)), "3:10 1:5");
    ASSERT_EQ(bundle->AttachedItems().size(), 2u);
    EXPECT_EQ(bundle->Interactable()->Description(), "''Wood'' x 3\n''Beans'' x 3\n");
}

TEST_F(PickupTest, AWieldableGoesToTheHolsterAndDropsTheHeldOneOnlyWhenThatMakesRoom) {
    struct Case {
        const char* what;
        float weightLimit;
        int selected;
        int32_t item;
        bool dropped;
        const char* holster;
        const char* notice;
    };
    // Two axes of 2 kg in a holster of 2; the carbine weighs 3 kg.
    for (const Case& c : {
             // The axes weigh 4 kg together, and swapping one for the carbine gives 2 + 3 = 5. A
             // limit of 5.5 refuses the carbine on top (7) but allows the swap; a limit of 4.5
             // refuses both, so the axe must stay in hand. The carbine lands in the slot that was
             // emptied: slot 0 gives "9:1 5:1", slot 1 gives "5:1 9:1". With nothing selected
             // there is no axe to give up, and beans are not allowed in the holster, so a drop
             // would gain nothing.
             Case{"room after the drop", 100, 0, CARBINE, true, "9:1 5:1", "Info: Picked up Carbine"},
             Case{"only the dropped axe's weight makes room", 5.5f, 1, CARBINE, true, "5:1 9:1",
                  "Info: Picked up Carbine"},
             Case{"too heavy even then", 4.5f, 0, CARBINE, false, "5:1 5:1", "Error: CantCarryWeightKey"},
             Case{"nothing selected", 100, -1, CARBINE, false, "5:1 5:1", "Error: Inventory Full"},
             Case{"not a wieldable", 100, 0, BEANS, false, "5:1 5:1", "Error: InventoryFullKey"},
         }) {
        SCOPED_TRACE(c.what);
        PlayerLocalData::SetBackpackWeight(c.weightLimit);
        PlayerLocalData::SetBackpackContainerCapacity(3);
        Hotbar* hotbar = nullptr;
        inventory = Player(
            Startup({Entry("Backpack", 3), Entry("Holster", 2, {WIELDABLE}, {Give(AXE, 1), Give(AXE, 1)})}),
            [&](Inventory& i) {
                // The hotbar sits on the inventory's own object, because it finds the inventory
                // with GetComponent when it is told to drop.
                hotbar = i.GetSceneObject().AddComponent<Hotbar>();
                hotbar->selected = c.selected;
            });
        notices.lines.clear();
        engine::Ref<ItemPickup> pickup = PickupOf<WieldableItemPickup>(c.item, 1);
        Use(*pickup);
        // The forced drop has to be the first call, since the slot must be empty before the new
        // item can go in. Whatever follows it is not judged here.
        EXPECT_EQ(!hotbar->calls.empty() && hotbar->calls.front() == "drop forced", c.dropped);
        EXPECT_EQ(Contents(Holster()), c.holster);
        EXPECT_THAT(notices.lines, ElementsAre(c.notice));
        EXPECT_EQ(Contents(Container(0)), "- - -")
            << "a wieldable never goes to the backpack while there is a holster";
        Step();
        // The holster starts full in every case, so the pickup is used up exactly when an axe was
        // dropped for it.
        EXPECT_EQ(!pickup, c.dropped);
        // Each case makes its own player. The old one is destroyed at once, not at the end of a
        // frame, so that two of them never stand side by side.
        engine::Object::DestroyImmediate(&character->GetSceneObject());
    }
}

TEST_F(PickupTest, AWieldablePickedUpIntoAFreeHolsterSlotIsSelected) {
    PlayerLocalData::SetBackpackContainerCapacity(3);
    Hotbar* hotbar = nullptr;
    inventory = Player(Startup({Entry("Backpack", 3), Entry("Holster", 3, {WIELDABLE}, {Give(AXE, 1)})}),
                       [&](Inventory& i) {
                           hotbar = i.GetSceneObject().AddComponent<Hotbar>();
                           hotbar->selected = 0;
                       });
    Use(*PickupOf<WieldableItemPickup>(RIFLE, 1));
    // Slot 1 is the first free one. It is selected with a single call, and the axe in the selected
    // slot 0 is not dropped because there is room without that.
    EXPECT_THAT(hotbar->calls, ElementsAre("select 1"));
    EXPECT_EQ(Contents(Holster()), "5:1 6:1 -");

    // Without a holster it goes anywhere in the inventory, and nothing is selected.
    Hotbar* second = nullptr;
    inventory = Player(Startup({Entry("Backpack", 3)}),
                       [&](Inventory& i) { second = i.GetSceneObject().AddComponent<Hotbar>(); });
    Use(*PickupOf<WieldableItemPickup>(RIFLE, 1));
    EXPECT_THAT(second->calls, IsEmpty());
    EXPECT_EQ(Contents(Container(0)), "6:1 - -");
}

TEST_F(PickupTest, AFirearmShowsExactlyTheAttachmentItsItemCarries) {
    SceneObject* redDot = nullptr;
    SceneObject* longScope = nullptr;
    FirearmItemPickup* carbine = Pickup<FirearmItemPickup>([&](FirearmItemPickup& p) {
        // The visuals are made during setup, so they exist when the pickup starts and decides
        // which one to show.
        redDot = SceneObject::Create("RedDot", &p.GetTransform());
        longScope = SceneObject::Create("LongScope", &p.GetTransform());
        FirearmItemPickup::AttachmentItemConfiguration scope;
        scope.Property = SCOPE;
        // The carbine's own generator leaves the slot at 0. This configured item is written into
        // the item the pickup makes for itself, so the property reads LONG_SCOPE afterwards.
        scope.CurrentItem = LONG_SCOPE;
        scope.ItemVisuals = {{RED_DOT, redDot}, {LONG_SCOPE, longScope}};
        p.SetConfigurations({scope});
        p.SetItem(CARBINE);
    });
    ASSERT_NE(carbine->AttachedItem(), nullptr);
    EXPECT_EQ(ItemUtility::GetPropertyWithId(*carbine->AttachedItem(), SCOPE)->ItemId(), LONG_SCOPE);
    EXPECT_FALSE(redDot->ActiveSelf());
    EXPECT_TRUE(longScope->ActiveSelf());

    // The configured scope is not forced on an item that is linked from outside. Its slot stays 0,
    // which matches neither visual, so both are switched off.
    carbine->LinkWithItem(Make(CARBINE, 1));  // a carbine without a scope
    EXPECT_FALSE(redDot->ActiveSelf());
    EXPECT_FALSE(longScope->ActiveSelf());
    auto withRedDot = Make(CARBINE, 1);
    // The attachment is set before linking, because linking is the moment when the visuals are
    // matched to the item.
    ItemUtility::GetPropertyWithId(*withRedDot, SCOPE)->SetItemId(RED_DOT);
    carbine->LinkWithItem(withRedDot);
    EXPECT_TRUE(redDot->ActiveSelf());
    EXPECT_FALSE(longScope->ActiveSelf());

    // An item without the configured property leaves the visuals as they are.
    carbine->LinkWithItem(Make(AXE, 1));
    EXPECT_TRUE(redDot->ActiveSelf());
}

TEST_F(PickupTest, ThePlacedCountIsDrawnFromTheSmallerToTheLargerEndBothIncluded) {
    // A fixed seed makes the draws the same on every run, so a failure can be repeated.
    engine::Random::Seed(7);
    struct Case {
        int min, max;
        std::set<int> draws;
    };
    // 1 and 0 are the defaults: 0 or 1, and an item is never made with 0, so the pickup holds one.
    for (const Case& c : {Case{1, 0, {0, 1}}, Case{0, 1, {0, 1}}, Case{2, 4, {2, 3, 4}},
                          Case{4, 2, {2, 3, 4}}, Case{3, 3, {3}}}) {
        std::set<int> seen;
        // With 200 draws from at most three values, the set has to be complete. A missing end
        // shows up just as a value outside the range would, and {4, 2} must give the same set as
        // {2, 4}.
        for (int i = 0; i < 200; ++i) seen.insert(ItemPickup::DrawCount(c.min, c.max));
        EXPECT_EQ(seen, c.draws) << c.min << " to " << c.max;
    }
    std::set<int> held;
    for (int i = 0; i < 20; ++i)
        held.insert(Pickup([](ItemPickup& p) { p.SetItem(BEANS); })->AttachedItem()->StackCount());
    EXPECT_EQ(held, std::set<int>{1}) << "the default range";
    held.clear();
    // The same swapped range, this time through whole pickups: each one is made, started and asked
    // for the count its item really has.
    for (int i = 0; i < 60; ++i)
        held.insert(Pickup([](ItemPickup& p) {
                        p.SetItem(BEANS);
                        p.SetCountRange(4, 2);
                    })
                        ->AttachedItem()
                        ->StackCount());
    EXPECT_EQ(held, (std::set<int>{2, 3, 4}));
}

TEST_F(PickupTest, SavedPickupsComeBackWithTheirItemsThroughASaveSlotRecord) {
    auto roundTrip = [](ISaveableComponent& saveable) {
        // The record goes through bytes and back instead of being handed over directly, so
        // anything that writing or reading loses would show.
        engine::ArchiveWriter writer;
        writer.WriteRecord(saveable.SaveMembers().get());
        return engine::ArchiveReader(writer.Bytes()).ReadRecord();
    };
    auto scoped = Make(CARBINE, 1);
    // The value differs from the 0 that a new carbine would get, so a loaded item that was merely
    // made afresh could not pass.
    ItemUtility::GetPropertyWithId(*scoped, SCOPE)->SetItemId(RED_DOT);
    ItemPickup* saved = Pickup();
    saved->LinkWithItem(scoped);
    auto record = roundTrip(*saved);
    // Loading takes place before the pickup wakes, and no kind is set on it. The item it ends up
    // with can therefore come from the record alone.
    ItemPickup* loaded = Pickup([&](ItemPickup& p) { p.LoadMembers(*record); });
    ASSERT_NE(loaded->AttachedItem(), nullptr);
    EXPECT_NE(loaded->AttachedItem(), scoped) << "a copy";
    EXPECT_EQ(loaded->AttachedItem()->ToString(), scoped->ToString());
    EXPECT_EQ(ItemUtility::GetPropertyWithId(*loaded->AttachedItem(), SCOPE)->ItemId(), RED_DOT);
    EXPECT_EQ(loaded->Interactable()->Title(), "Carbine");

    // A record without an item gives the default one.
    auto none = roundTrip(*Pickup());
    ItemPickup* fallback = Pickup([&](ItemPickup& p) { p.SetItem(WOOD); });
    // The beans are linked first, so finding wood afterwards shows that loading replaced the
    // current item with one of the configured kind.
    fallback->LinkWithItem(Make(BEANS, 1));
    fallback->LoadMembers(*none);
    EXPECT_EQ(fallback->AttachedItem()->Id(), WOOD);

    auto* bundle = Pickup<ItemPickupBundle>([&](ItemPickupBundle& b) {
        b.SetGenerators({Give(WOOD, 7), Give(BEANS, 2)});
    });
    auto bundleRecord = roundTrip(*bundle);
    auto* loadedBundle = Pickup<ItemPickupBundle>([&](ItemPickupBundle& b) {
        // The bundle would make an axe from this generator when it starts. Because its items were
        // loaded before that, it must keep those and not add its own.
        b.SetGenerators({Give(AXE, 1)});
        b.LoadMembers(*bundleRecord);
    });
    ASSERT_EQ(loadedBundle->AttachedItems().size(), 2u) << "the loaded items replace the bundle's own";
    EXPECT_EQ(loadedBundle->AttachedItems()[0]->ToString(), "Item Name: Wood | Stack Size: 7");
    EXPECT_EQ(loadedBundle->AttachedItems()[1]->ToString(), "Item Name: Beans | Stack Size: 2");
    EXPECT_EQ(loadedBundle->Interactable()->Description(), "''Wood'' x 7\n''Beans'' x 2\n");
}

TEST_F(PickupTest, ADroppedItemBecomesAPickupHoldingThatItem) {
    PlayerLocalData::SetBackpackContainerCapacity(3);
    inventory = Player(Startup({Entry("Backpack", 3, {}, {Give(WOOD, 3)})}));
    Write("Pickups/Dropped.json",
          R"({"$type": "Template", "root": {"name": "Dropped", "layer": 9, "components": [
        {"$type": "BoxCollider"}, {"$type": "SimpleInteractable"}, {"$type": "ItemPickup"}]}})");
    // The settings are read when something is dropped, so they can be changed after the player has
    // been made.
    inventory->GetDropSettings().GenericPickup = engine::Resources::Load<engine::Template>("Pickups/Dropped");
    // The item is taken out of the slot before the drop, since the slot is empty afterwards. Its
    // address then shows that the very same item reached the pickup.
    std::shared_ptr<IItem> wood = Container(0)[0].Item();
    inventory->DropItem(Container(0)[0], 0);
    Step(2);
    // An instantiated template carries its own name with "(Clone)" added.
    SceneObject* object = runtime->FindObject("Dropped(Clone)");
    ASSERT_NE(object, nullptr);
    auto* dropped = object->GetComponent<ItemPickup>();
    EXPECT_EQ(dropped->AttachedItem(), wood) << "it started with the dropped item, not a default one";
    Use(*dropped);
    // Using the dropped pickup brings all 3 wood back to the first slot, which closes the circle.
    EXPECT_EQ(Contents(Container(0)), "3:3 - -");
}
