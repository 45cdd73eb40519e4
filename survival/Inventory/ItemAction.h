#pragma once

#include <memory>
#include <string>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Content/ImageAsset.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "foundation/Audio/SimpleAudioData.h"

class ICharacter;
class IItem;
class ItemSlot;

// What the player can do with an item (consume, drop, equip ...), offered by the item screens. Each
// kind decides whether it can run and how long it takes, and runs as a routine on the character (or
// the global host for a character that is no scene part). One asset serves every item that lists it,
// so whatever a run needs lives in its routine.
class ItemAction : public engine::DataAsset {
    CAMPER_FIELDS(ItemAction, engine::DataAsset, _displayName, _displayVerb, _displayIcon)

public:
    const std::string& DisplayName() const { return _displayName; }
    const std::string& DisplayVerb() const { return _displayVerb; }
    engine::ImageAsset* DisplayIcon() const { return _displayIcon.Get(); }

    virtual float GetDuration(ItemSlot& slot, ICharacter& character) = 0;
    virtual float GetDuration(const std::shared_ptr<IItem>& item, ICharacter& character) = 0;
    virtual bool IsPerformable(ItemSlot& slot, ICharacter& character) = 0;
    virtual bool IsPerformable(const std::shared_ptr<IItem>& item, ICharacter& character) = 0;

    // No routine when the action cannot run; the modifier scales the action's duration.
    engine::RoutineHandle Perform(ItemSlot& slot, ICharacter& character, float durationModifier);
    engine::RoutineHandle Perform(const std::shared_ptr<IItem>& item, ICharacter& character,
                                  float durationModifier);
    // A routine stopped during its wait leaves the item as it was.
    static void CancelAction(engine::RoutineHandle& routine, ICharacter& character);

protected:
    ItemAction() = default;

    virtual engine::Routine C_PerformAction(ICharacter& character, ItemSlot& slot, float duration) = 0;
    virtual engine::Routine C_PerformAction(ICharacter& character, std::shared_ptr<IItem> item,
                                            float duration) = 0;

    // A wait of 0 or less takes no frame.
    static engine::Routine Wait(float seconds);
    // Heard the same wherever the character stands.
    static void PlayNonPositional(const SimpleAudioData& audio);

private:
    static engine::RoutineHandle Start(ICharacter& character, engine::Routine routine);

    // The action's label on its button ("Eat").
    std::string _displayName;
    // The verb shown while it runs ("Eating").
    std::string _displayVerb;
    engine::Ref<engine::ImageAsset> _displayIcon;
};
