/*
 * Ties a station to the interactable on its object. OnStart subscribes to the interactable's use
 * event; a use looks up the character's inspection part and passes it this station.
 * BeginInspection and EndInspection mirror each other: each plays its sound at the station and
 * then raises its own event.
 */
#include "survival/Workstations/Workstation.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "foundation/Utilities/DravonUtils.h"
#include "character/Character/ICharacter.h"
#include "survival/Workstations/IInventoryInspectManagerCC.h"

CAMPER_REGISTER_TYPE(Workstation)

const std::string& Workstation::Name() const {
    const IHoverableInteractable* interactable = _interactable.Get();
    return interactable ? interactable->Title() : SceneBehaviour::Name();
}

void Workstation::OnStart() {
    IHoverableInteractable* interactable = GetComponent<IHoverableInteractable>();
    _interactable = interactable;
    if (!interactable) return;
    _interacted = interactable->Interacted.Add(
        [this](IInteractable& used, ICharacter& character) { StartInspection(used, character); });
}

void Workstation::OnDestroy() {
    // The handler captures this station, so it has to be removed before the station goes; the
    // token from OnStart identifies it.
    if (IHoverableInteractable* interactable = _interactable.Get()) interactable->Interacted.Remove(_interacted);
    _interactable = nullptr;
    _interacted = 0;
}

void Workstation::StartInspection(IInteractable&, ICharacter& character) {
    IInventoryInspectManagerCC* inspection = nullptr;
    // The lookup's result is the test here: a character without the part leaves the station
    // closed.
    if (character.TryGetCC(inspection)) inspection->StartInspection(this);
}

void Workstation::BeginInspection() {
    PlayAudio(_openStationSettings.Audio.Get());
    _openStationSettings.Event.Invoke();
}

void Workstation::EndInspection() {
    PlayAudio(_closeStationSettings.Audio.Get());
    _closeStationSettings.Event.Invoke();
}

void Workstation::PlayAudio(AudioDataSO* audio) {
    if (!audio || !audio->IsPlayable() || !DravonUtils::IsPlayMode()) return;
    audio->PlayAtPoint(GetTransform().Position());
}

CAMPER_DEFINE_FIELDS(Workstation)
