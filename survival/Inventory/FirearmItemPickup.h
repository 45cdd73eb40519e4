#pragma once

#include <vector>

#include "engine/Core/SceneObject.h"
#include "survival/Inventory/ItemPropertyDefinition.h"
#include "survival/Inventory/WieldableItemPickup.h"

// A pickup of a firearm that shows the attachments its item carries: each attachment slot of the
// firearm (an item property) lists the child objects that show one attachment each.
class FirearmItemPickup : public WieldableItemPickup {
    CAMPER_FIELDS(FirearmItemPickup, WieldableItemPickup, _configurations)

public:
    struct ItemVisualsPair {
        CAMPER_RECORD(ItemVisualsPair, Item, Object)

        // The attachment this object shows.
        DataIdReference<ItemDefinition> Item;
        // A child of the pickup.
        engine::Ref<engine::SceneObject> Object;
    };

    struct AttachmentItemConfiguration {
        CAMPER_RECORD(AttachmentItemConfiguration, Property, CurrentItem, ItemVisuals)

        // Shows the visual of the attachment the item's property names, when the item has that property.
        void AttachToItem(const IItem& item) const;
        // Shows each pair's object whose item has that id and hides the others.
        void EnableConfigurationWithID(int32_t id) const;

        // The firearm's property for this attachment slot (of type Item).
        DataIdReference<ItemPropertyDefinition> Property;
        // The attachment a placed firearm carries; none (0), the slot stays empty.
        DataIdReference<ItemDefinition> CurrentItem;
        std::vector<ItemVisualsPair> ItemVisuals;
    };

    // The default firearm, with each configured attachment slot set to its current item.
    std::shared_ptr<IItem> GetDefaultItem() override;
    // Links the item, then shows its attachments.
    void LinkWithItem(std::shared_ptr<IItem> item) override;

    const std::vector<AttachmentItemConfiguration>& Configurations() const { return _configurations; }
    // For content made in code (tools and tests).
    void SetConfigurations(std::vector<AttachmentItemConfiguration> configurations) {
        _configurations = std::move(configurations);
    }

private:
    // One per attachment slot shown on the pickup; empty, the firearm shows none.
    std::vector<AttachmentItemConfiguration> _configurations;
};
