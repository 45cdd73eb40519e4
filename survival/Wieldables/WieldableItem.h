#pragma once

#include <memory>

#include "character/Character/ISceneBehaviour.h"
#include "character/Movement/MovementCallback.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "foundation/Definitions/DataIdReference.h"
#include "survival/Inventory/ItemDefinition.h"
#include "survival/Wieldables/IWieldableItem.h"

class ActionBlockHandler;
class ItemProperty;

// The item a wieldable stands for, on the wieldable's own object. The hotbar binds the item once the
// wieldable starts equipping; the item's weight slows the character (1 up to 1 kg, down to 0.825 at
// 7.5 kg and beyond) and a worn-out item (durability below 0.01) cannot be used until repaired.
// Holstering deactivates the object, which unbinds the item.
class WieldableItem : public SceneBehaviour, public IWieldableItem {
    CAMPER_FIELDS(WieldableItem, SceneBehaviour, _referencedItem)

public:
    static constexpr float MIN_DURABILITY = 0.01f;

    WieldableItem();
    ~WieldableItem() override;

    const DataIdReference<ItemDefinition>& ReferencedItem() const { return _referencedItem; }
    void SetReferencedItem(DataIdReference<ItemDefinition> item) { _referencedItem = item; }

    const std::shared_ptr<IItem>& AttachedItem() const override { return _attachedItem; }
    // The wieldable on this object; found on first ask, so a template's answers too.
    IWieldable* Wieldable() const override;
    void SetItem(std::shared_ptr<IItem> item);

    // The weight factor of the bound item; 1 without one.
    float SpeedMod() const { return _speedMod; }
    static float GetWeightModForItem(const IItem* item);

protected:
    void OnCreate() override;
    void OnDisable() override;
    virtual void OnItemChanged(const std::shared_ptr<IItem>& item);

private:
    void StopWatchingDurability();
    void EvaluateDurability();

    DataIdReference<ItemDefinition> _referencedItem;
    // A property of the bound item, which `_attachedItem` keeps alive.
    ItemProperty* _durabilityProperty = nullptr;
    engine::EventToken _durabilityToken = 0;
    // Owned by the wieldable on this object, which lives as long as this component.
    ActionBlockHandler* _useBlocker = nullptr;
    float _speedMod = 1.0f;
    ModifierDelegate _weightModifier;
    std::shared_ptr<IItem> _attachedItem;
    mutable IWieldable* _wieldable = nullptr;
};
