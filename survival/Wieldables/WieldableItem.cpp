/*
 * Binds an item to the wieldable on the same object. SetItem stores the item, raises
 * AttachedItemChanged and lets OnItemChanged work out the speed factor and the durability watch.
 * Movement reads the factor through a delegate registered once in OnCreate, so a later bind only
 * has to change _speedMod. Durability events then add or remove this component as a blocker of the
 * wieldable's use input.
 */
#include "survival/Wieldables/WieldableItem.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "survival/Inventory/ItemProperty.h"
#include "survival/Inventory/ItemUtility.h"
#include "survival/Wieldables/IUseInputHandler.h"
#include "survival/Wieldables/IWieldable.h"
#include "survival/Wieldables/WieldableItemConstants.h"

CAMPER_REGISTER_TYPE(WieldableItem)

namespace {
constexpr float LIGHT_WEIGHT = 1.0f;
constexpr float WEIGHT_RANGE = 6.5f;
constexpr float MAX_SLOWDOWN = 0.175f;
}  // namespace

WieldableItem::WieldableItem() {
    // The movement handler may call the delegate after this component is gone; the Ref then yields
    // null and the factor is a neutral 1.
    _weightModifier = ModifierDelegate([self = engine::Ref<WieldableItem>(this)] {
        WieldableItem* alive = self.Get();
        return alive ? alive->_speedMod : 1.0f;
    });
}

// The disable before destruction has unbound the item; an item bound while the object was inactive
// is only let go of here, without the blocker, whose wieldable may already be gone.
WieldableItem::~WieldableItem() {
    if (_durabilityProperty) _durabilityProperty->Changed.Remove(_durabilityToken);
}

IWieldable* WieldableItem::Wieldable() const {
    if (!_wieldable) _wieldable = GetSceneObject().GetComponent<IWieldable>();
    return _wieldable;
}

void WieldableItem::OnCreate() {
    if (auto* speed = dynamic_cast<IMovementSpeedHandler*>(Wieldable()))
        speed->SpeedModifier().AddModifier(_weightModifier);
}

void WieldableItem::OnDisable() {
    SetItem(nullptr);
}

void WieldableItem::SetItem(std::shared_ptr<IItem> item) {
    // Binding the item already held raises no event.
    if (item == _attachedItem) return;
    _attachedItem = std::move(item);
    // Listeners run before OnItemChanged, so SpeedMod() still gives the previous factor to them.
    AttachedItemChanged.Raise(_attachedItem);
    OnItemChanged(_attachedItem);
}

void WieldableItem::OnItemChanged(const std::shared_ptr<IItem>& item) {
    _speedMod = GetWeightModForItem(item.get());
    StopWatchingDurability();
    if (!item) return;
    auto* user = dynamic_cast<IUseInputHandler*>(Wieldable());
    if (!user) return;
    _useBlocker = &user->UseBlocker();
    if (ItemProperty* durability =
            ItemUtility::GetPropertyWithId(*item, WieldableItemConstants::DURABILITY())) {
        _durabilityProperty = durability;
        _durabilityToken = durability->Changed.Add([this](ItemProperty&) { EvaluateDurability(); });
        // The event reports later changes only, so an item already worn out when bound must be
        // tested here.
        EvaluateDurability();
    }
}

void WieldableItem::StopWatchingDurability() {
    if (_durabilityProperty) _durabilityProperty->Changed.Remove(_durabilityToken);
    if (_useBlocker) _useBlocker->RemoveBlocker(this);
    _durabilityProperty = nullptr;
    _durabilityToken = 0;
    _useBlocker = nullptr;
}

void WieldableItem::EvaluateDurability() {
    if (!_durabilityProperty || !_useBlocker) return;
    if (_durabilityProperty->Float() < MIN_DURABILITY)
        _useBlocker->AddBlocker(this);
    else
        _useBlocker->RemoveBlocker(this);
}

float WieldableItem::GetWeightModForItem(const IItem* item) {
    if (!item || !item->Definition()) return 1.0f;
    const float weight = item->Definition()->Weight();
    // std::clamp would pass NaN on into the movement speed.
    if (std::isnan(weight)) return 1.0f;
    // A weight of 4.25 gives (4.25 - 1) / 6.5 = 0.5, so the factor is 1 - 0.175 * 0.5 = 0.9125.
    return 1.0f - MAX_SLOWDOWN * std::clamp((weight - LIGHT_WEIGHT) / WEIGHT_RANGE, 0.0f, 1.0f);
}

CAMPER_DEFINE_FIELDS(WieldableItem)
