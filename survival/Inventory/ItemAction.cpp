/*
 * Runs an item action as a coroutine. Both Perform overloads ask IsPerformable, scale GetDuration
 * by the modifier and hand the routine of the derived class to Start. Start picks the host from
 * the character and CancelAction repeats that choice, so a routine has to be cancelled with the
 * character it was started for.
 */
#include "survival/Inventory/ItemAction.h"

#include "character/Character/ICharacter.h"
#include "engine/Content/Serialization.h"
#include "engine/Core/Behaviour.h"
#include "foundation/Audio/AudioManager.h"
#include "foundation/Utilities/CoroutineUtils.h"
#include "survival/Inventory/IInventory.h"

CAMPER_DEFINE_FIELDS(ItemAction)

engine::RoutineHandle ItemAction::Perform(ItemSlot& slot, ICharacter& character, float durationModifier) {
    if (!IsPerformable(slot, character)) return {};
    // With a modifier of 0.5, an action of 4 seconds gets a duration of 2.
    const float duration = GetDuration(slot, character) * durationModifier;
    return Start(character, C_PerformAction(character, slot, duration));
}

engine::RoutineHandle ItemAction::Perform(const std::shared_ptr<IItem>& item, ICharacter& character,
                                          float durationModifier) {
    if (!IsPerformable(item, character)) return {};
    const float duration = GetDuration(item, character) * durationModifier;
    return Start(character, C_PerformAction(character, item, duration));
}

engine::RoutineHandle ItemAction::Start(ICharacter& character, engine::Routine routine) {
    if (auto* host = dynamic_cast<engine::Behaviour*>(&character)) return host->StartRoutine(std::move(routine));
    return CoroutineUtils::StartGlobalCoroutine(std::move(routine));
}

void ItemAction::CancelAction(engine::RoutineHandle& routine, ICharacter& character) {
    // This must stay the same test as in Start, or the stop would go to a host that never got the
    // routine.
    if (auto* host = dynamic_cast<engine::Behaviour*>(&character))
        CoroutineUtils::StopCoroutine(host, routine);
    else
        CoroutineUtils::StopGlobalCoroutine(routine);
}

engine::Routine ItemAction::Wait(float seconds) {
    if (seconds > 0.0f) co_await engine::Seconds(seconds);
}

void ItemAction::PlayNonPositional(const SimpleAudioData& audio) {
    // Without an AudioManager instance the sound is skipped.
    if (AudioManager* manager = AudioManager::Instance()) manager->PlayClip2D(audio.Clip.Get(), audio.Volume, 1.0f);
}
