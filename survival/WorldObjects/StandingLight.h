/*
 * Declares a two-state scene object whose lit flag is its only saved state. Texts and effect
 * references come from the scene's content, the flag travels in SaveData, and the subscription
 * lives only as long as the object.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "character/Character/ISceneBehaviour.h"
#include "character/Hazards/LightEffect.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"
#include "engine/Rendering/ParticleSystem.h"
#include "engine/Serialization/SaveRecord.h"
#include "foundation/Audio/AudioEffect.h"
#include "foundation/SaveSystem/ISaveableComponent.h"

class ICharacter;
class IHoverableInteractable;
class IInteractable;

// A torch on an interactable, lit and put out by use, with light, sound and fire; it stays lit or
// out across the save slots.
class StandingLight final : public SceneBehaviour, public ISaveableComponent {
    // The lit flag is left out of these fields on purpose of the split above: content describes
    // the torch, SaveData its state.
    CAMPER_FIELDS(StandingLight, SceneBehaviour, _enableFireText, _disableFireText, _lightEffect,
                  _audioEffect, _fireFX)

public:
    struct SaveData : engine::SaveRecord {
        CAMPER_FIELDS(SaveData, engine::SaveRecord, FireEnabled)
    public:
        bool FireEnabled = false;
    };

    bool FireEnabled() const { return _fireEnabled; }
    // Also the way to switch the torch from code; it applies the effects and the prompt even if
    // the state is already the one asked for.
    void EnableFire(bool enableFire);

    std::unique_ptr<engine::SaveRecord> SaveMembers() override;
    void LoadMembers(const engine::SaveRecord& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnInteracted(IInteractable& interactable, ICharacter& character);
    void SetPrompt();

    std::string _enableFireText = "Ignite Torch";
    std::string _disableFireText = "Extinguish Torch";
    engine::Ref<LightEffect> _lightEffect;
    engine::Ref<AudioEffect> _audioEffect;
    std::vector<engine::Ref<engine::ParticleSystem>> _fireFX;

    engine::Ref<IHoverableInteractable> _interactable;
    // Kept from OnCreate, as OnDestroy needs it to remove the handler.
    engine::EventToken _interacted = 0;
    // Starts false whatever effects the scene has running, so without a loaded record the first
    // use lights the torch.
    bool _fireEnabled = false;
};
