#pragma once

#include <string>
#include <vector>

#include "character/Character/ISceneBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "survival/Interaction/IHoverableInteractable.h"
#include "survival/Workstations/InspectionSettings.h"
#include "survival/Workstations/IWorkstation.h"

class ICharacter;

// A station the player opens by using the interactable on the same object: the character's inspection
// part then runs the inspection. Without containers of its own it opens the inventory beside its panel.
class Workstation : public SceneBehaviour, public IWorkstation {
    CAMPER_FIELDS(Workstation, SceneBehaviour, _openStationSettings, _closeStationSettings)

public:
    std::vector<IItemContainer*> GetContainers() override { return {}; }
    // The interactable's title; the object's own name without one.
    const std::string& Name() const override;

    void BeginInspection() override;
    void EndInspection() override;

    // Nothing for a character that cannot inspect.
    void StartInspection(IInteractable& interactable, ICharacter& character);

protected:
    void OnStart() override;
    void OnDestroy() override;

    // Only in play, and only while the sound's cooldown allows it.
    void PlayAudio(AudioDataSO* audio);

private:
    InspectionSettings _openStationSettings;
    InspectionSettings _closeStationSettings;

    engine::Ref<IHoverableInteractable> _interactable;
    engine::EventToken _interacted = 0;
};
