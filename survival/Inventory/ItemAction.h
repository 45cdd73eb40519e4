#pragma once

#include <string>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Content/ImageAsset.h"
#include "engine/Core/Ref.h"

// What the player can do with an item (consume, drop, equip ...), offered by the item screens. The
// kinds and their timed routines build on this base.
class ItemAction : public engine::DataAsset {
    CAMPER_FIELDS(ItemAction, engine::DataAsset, _displayName, _displayVerb, _displayIcon)

public:
    const std::string& DisplayName() const { return _displayName; }
    const std::string& DisplayVerb() const { return _displayVerb; }
    engine::ImageAsset* DisplayIcon() const { return _displayIcon.Get(); }

protected:
    ItemAction() = default;

private:
    // The action's label on its button ("Eat").
    std::string _displayName;
    // The verb shown while it runs ("Eating").
    std::string _displayVerb;
    engine::Ref<engine::ImageAsset> _displayIcon;
};
