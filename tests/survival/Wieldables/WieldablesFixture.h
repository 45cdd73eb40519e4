/*
 * Builds the world the wieldables tests share: item data written as JSON into a content folder,
 * and a complete player whose parts are kept in raw pointers for the tests to use. The constructor
 * writes the data, then a test calls MakePlayer, which assembles everything on an inactive object,
 * lets the test adjust it and switches it on. From there tests fill slots with Put, run frames
 * with Settle and read the result from the controller, the wieldables or Speed. Two small doubles
 * record delayed sounds and entered states.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "character/Damage/HealthManager.h"
#include "engine/Animation/Animator.h"
#include "engine/Content/DataAsset.h"
#include "engine/Core/SceneObject.h"
#include "foundation/Audio/IAudioPlayer.h"
#include "foundation/PlayerData/PlayerLocalData.h"
#include "survival/Inventory/IItemContainer.h"
#include "survival/Inventory/Inventory.h"
#include "survival/Inventory/InventoryStartupSO.h"
#include "survival/Inventory/InventoryUtility.h"
#include "survival/Inventory/Item.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Wieldables/IUseInputHandler.h"
#include "survival/Wieldables/Wieldable.h"
#include "survival/Wieldables/WieldableAnimator.h"
#include "survival/Wieldables/WieldableController.h"
#include "survival/Wieldables/WieldableInventory.h"
#include "survival/Wieldables/WieldableItem.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/PointCharacter.h"
#include "tests/support/StubMovementController.h"

namespace wieldables_test {

// Remembers every delayed clip it is asked to play.
class RecordingAudio final : public engine::Behaviour, public IAudioPlayer {
public:
    void Play(engine::AudioClip*, BodyPoint, float, float) override {}
    void PlayDelayed(engine::AudioClip*, BodyPoint, float delay, float, float) override {
        // Only the delay is kept, since the tests check when a clip is due and not which one it
        // is.
        delays.push_back(delay);
    }
    // Reports that no loop was started, which agrees with IsLoopPlaying and with the -1 that
    // StopLoop leaves in the id.
    int StartLoop(engine::AudioClip*, BodyPoint, float, float, float) override { return -1; }
    bool IsLoopPlaying(int) const override { return false; }
    void StopLoop(int& id) override { id = -1; }
    std::vector<float> delays;
};

// A wieldable that can be used unless its use is blocked, and that lists the states it entered.
class UsableWieldable final : public Wieldable, public IUseInputHandler {
public:
    bool IsUsing() const override { return false; }
    // Hands out the real handler, so blocks set by other components, such as the one for a
    // worn-out item, show up in the public member below.
    ActionBlockHandler& UseBlocker() override { return blocker; }
    bool Use(WieldableInputPhase) override { return !blocker.IsBlocked(); }
    ActionBlockHandler blocker;
    std::vector<int> states;

protected:
    // Stored as plain numbers so that a whole sequence can be compared in one expectation.
    void OnStateChanged(WieldableStateType state) override { states.push_back(static_cast<int>(state)); }
};

// Item kinds in a private content folder and a player with a holster of 8, a speed group, health, the
// wieldables controller on "Hands" and the hotbar; Light (5, 0.5 kg, stacks of 3) and Heavy (6, 7.5 kg)
// have wieldables placed under the hands, Mid (7, 4.25 kg) a template, Book (8) none in the holster.
class WieldablesTest : public ContentFolderTest {
protected:
    // These ids have to agree with the ones spelled out in the JSON below: tag 1, property 1, and
    // 7 as the item the Mid template refers to.
    static constexpr int32_t WIELDABLE = 1, DURABILITY = 1, LIGHT = 5, HEAVY = 6, MID = 7, STONE = 8;

    WieldablesTest() {
        // Unloaded before and after each test, so that no player data passes from one test to
        // another.
        PlayerLocalData::Unload();
        Write("ItemTags/Wieldable.json",
              R"({"$type": "ItemTagDefinition", "_id": 1, "_tagName": "Wieldable"})");
        Write(
            "ItemProperties/Durability.json",
            R"({"$type": "ItemPropertyDefinition", "_id": 1, "_propertyName": "Durability", "_propertyType": 2})");
        // The weights sit on the points of interest of the weight factor: below its lower limit,
        // at its upper limit, halfway between the two, and exactly on the lower limit.
        Kind("Light", LIGHT, 0.5f, 3);
        Kind("Heavy", HEAVY, 7.5f, 1);
        Kind("Mid", MID, 4.25f, 1);
        Kind("Stone", STONE, 1.0f, 1);
        Write("Pickups/Generic.json", R"({"$type": "Template", "root": {"name": "Generic"}})");
        Write(
            "Wieldables/Mid.json",
            R"({"$type": "Template", "root": {"name": "Mid", "components": [)"
            R"({"$type": "Wieldable", "_equipDuration": 0.5}, {"$type": "WieldableItem", "_referencedItem": 7}]}})");
    }
    ~WieldablesTest() override { PlayerLocalData::Unload(); }

    // Writes one item kind. Literal braces are doubled because the text goes through fmt. The tag
    // is what lets the holster accept the item, and the fixed range of 100 to 100 gives each new
    // item the same durability.
    void Kind(const std::string& name, int32_t id, float weight, int stack) {
        Write("Items/" + name + ".json",
              fmt::format(R"({{"$type": "ItemDefinition", "_id": {}, "_itemName": "{}", "_weight": {}, )"
                          R"("_stackSize": {}, "_tag": 1, "_properties": [{{"_itemPropertyId": 1, )"
                          R"("_useRandomValue": false, "_valueRange": [100, 100]}}]}})",
                          id, name, weight, stack));
    }

    static std::shared_ptr<Item> Make(int32_t id, int count = 1) {
        return std::make_shared<Item>(DataDefinition<ItemDefinition>::GetWithId(id), count);
    }

    // The wieldable is created as a child of the given parent. MakePlayer passes the hands of a
    // player that is still inactive, so the animator and the item id are set before anything
    // wakes. An item id of 0 ties it to no item.
    UsableWieldable* AddWieldable(engine::SceneObject& parent, const std::string& name, int32_t item) {
        engine::SceneObject* object = engine::SceneObject::Create(name, &parent.GetTransform());
        auto* wieldable = object->AddComponent<UsableWieldable>();
        object->AddComponent<RecordingAudio>();
        auto* animator = object->AddComponent<engine::Animator>();
        object->AddComponent<WieldableAnimator>()->SetAnimator(animator);
        object->AddComponent<WieldableItem>()->SetReferencedItem(item);
        return wieldable;
    }

    // `prepare` runs before the player is switched on.
    void MakePlayer(const std::function<void()>& prepare = {}, std::string holsterName = "Holster") {
        InventoryStartupSO::Data backpack, holster;
        backpack.Container.Name = "Backpack";
        backpack.Container.MaxSize = 4;
        holster.Container.Name = holsterName;
        holster.Container.MaxSize = 8;
        holster.Container.RequiredTags.emplace_back(WIELDABLE);
        // The fixture owns this data while the inventory gets only a raw pointer, so it must live
        // as long as the player uses it.
        startup = engine::DataAsset::CreateInstance<InventoryStartupSO>();
        startup->SetEntries({backpack, holster});

        root = engine::SceneObject::Create("Player");
        // Switched off first, so that components added one after another do not start before the
        // player is complete.
        root->SetActive(false);
        character = root->AddComponent<testing_support::PointCharacter>();
        inventory = root->AddComponent<Inventory>();
        inventory->SetStartupData(startup.get());
        movement = root->AddComponent<testing_support::StubMovementController>();
        health = root->AddComponent<HealthManager>();
        hands = engine::SceneObject::Create("Hands", &root->GetTransform());
        controller = hands->AddComponent<WieldableController>();
        light = AddWieldable(*hands, "Light", LIGHT);
        heavy = AddWieldable(*hands, "Heavy", HEAVY);
        book = AddWieldable(*hands, "Book", 0);  // not an item's: taken out by others
        hotbar = root->AddComponent<WieldableInventory>();
        hotbar->AddWieldableMoldpiece(engine::Resources::Load<engine::Template>("Wieldables/Mid"));
        // All the pointers below are set by now, so a test can change the hotbar, load a record or
        // add children before anything wakes.
        if (prepare) prepare();
        root->SetActive(true);
        Step();
        // No item leads to Book, so the hotbar would not register it; without this call the
        // controller would refuse to equip it.
        controller->RegisterWieldable(book);
    }

    // Looks the container up by its default name, so it is of use only when MakePlayer was not
    // given another one.
    IItemContainer& Holster() const { return *InventoryUtility::GetContainerWithName(*inventory, "Holster"); }
    void Put(int slot, int32_t id, int count = 1) { Holster()[slot].SetItem(Make(id, count)); }
    // The wieldables' share of the character's speed.
    float Speed() const { return movement->speed.EvaluateValue() / movement->speed.BaseValue(); }
    // Runs frames until the controller is idle (at most 5 s).
    void Settle() {
        // The limit of 300 frames keeps a stuck switch from hanging the test. Reaching it is not
        // reported here, so the expectations that follow have to notice it.
        for (int i = 0; i < 300 && controller->State() != WieldableControllerState::None; ++i) Step();
        // One more frame runs even when the controller was idle already, which gives work left for
        // the next frame its turn.
        Step();
    }

    std::unique_ptr<InventoryStartupSO> startup;
    // Set anew by each MakePlayer, so after a second call they point to the new player and no
    // longer to the first.
    engine::SceneObject* root = nullptr;
    engine::SceneObject* hands = nullptr;
    testing_support::PointCharacter* character = nullptr;
    Inventory* inventory = nullptr;
    testing_support::StubMovementController* movement = nullptr;
    HealthManager* health = nullptr;
    WieldableController* controller = nullptr;
    WieldableInventory* hotbar = nullptr;
    UsableWieldable *light = nullptr, *heavy = nullptr, *book = nullptr;
};

}  // namespace wieldables_test
