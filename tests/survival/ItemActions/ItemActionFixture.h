#pragma once

#include "engine/Content/Resources.h"
#include "tests/survival/CharacterInventoryFixture.h"

// The standard player (backpack of 10 with 2 beans and 1 water, holster of 2 with an axe) whose drops
// become pickups that can be counted.
class ItemActionTest : public CharacterInventoryTest {
protected:
    ItemActionTest() {
        Write("Pickups/Dropped.json", R"({"$type": "Template", "root": {"name": "Dropped", "layer": 9,
            "components": [{"$type": "BoxCollider"}, {"$type": "SimpleInteractable"}, {"$type": "ItemPickup"}]}})");
    }

    Inventory* MakePlayer(InventoryStartupSO* startup = nullptr) {
        inventory = Player(startup ? startup : StandardStartup(), [](Inventory& inv) {
            inv.GetDropSettings().GenericPickup = engine::Resources::Load<engine::Template>("Pickups/Dropped");
        });
        return inventory;
    }
    IItemContainer& Container(int index) const { return *inventory->Containers()[index]; }
    ItemSlot& SlotOf(int container, int slot) const { return Container(container)[slot]; }

    Inventory* inventory = nullptr;
};
