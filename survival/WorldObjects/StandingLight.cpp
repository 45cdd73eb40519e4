/*
 * Runs the torch from a single lit flag. A use flips it and a load sets it, both through
 * EnableFire, which stores the flag, starts or stops the light, sound and particles, and refreshes
 * the prompt last because the text depends on the flag. OnDestroy undoes the subscription made in
 * OnCreate.
 */
#include "survival/WorldObjects/StandingLight.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "survival/Interaction/IHoverableInteractable.h"

CAMPER_REGISTER_TYPE(StandingLight)
CAMPER_REGISTER_TYPE_AS(StandingLight::SaveData, "StandingLight.SaveData")

void StandingLight::OnCreate() {
    IHoverableInteractable* interactable = GetComponent<IHoverableInteractable>();
    _interactable = interactable;
    if (interactable) _interacted = interactable->Interacted.Add(this, &StandingLight::OnInteracted);
    // The effects stay as the scene has them until the first use.
    SetPrompt();
}

void StandingLight::OnDestroy() {
    if (IHoverableInteractable* interactable = _interactable.Get())
        interactable->Interacted.Remove(_interacted);
}

void StandingLight::OnInteracted(IInteractable&, ICharacter&) {
    EnableFire(!_fireEnabled);
}

void StandingLight::SetPrompt() {
    // The prompt offers the next action, so a lit torch shows the text for putting it out.
    if (IHoverableInteractable* interactable = _interactable.Get())
        interactable->SetDescription(_fireEnabled ? _disableFireText : _enableFireText);
}

void StandingLight::EnableFire(bool enableFire) {
    // There is no early return for an unchanged state: loading "out" must still stop effects that
    // the scene had playing.
    _fireEnabled = enableFire;
    LightEffect* light = _lightEffect.Get();
    AudioEffect* audio = _audioEffect.Get();
    if (enableFire) {
        if (light) light->Play(true);
        if (audio) audio->Play(true);
        for (const auto& fx : _fireFX)
            if (engine::ParticleSystem* system = fx.Get()) system->Play(false);
    } else {
        if (light) light->Stop(true);
        if (audio) audio->Stop(true);
        // The flames die down: live particles run out.
        for (const auto& fx : _fireFX)
            if (engine::ParticleSystem* system = fx.Get()) system->Stop(true);
    }
    SetPrompt();
}

std::unique_ptr<engine::SaveRecord> StandingLight::SaveMembers() {
    // A record is made for an unlit torch too, so that loading it can put out one that is burning.
    auto data = std::make_unique<SaveData>();
    data->FireEnabled = _fireEnabled;
    return data;
}

void StandingLight::LoadMembers(const engine::SaveRecord& record) {
    // A record of another type fails the cast and changes nothing.
    if (const auto* data = dynamic_cast<const SaveData*>(&record)) EnableFire(data->FireEnabled);
}

CAMPER_DEFINE_FIELDS(StandingLight)
CAMPER_DEFINE_FIELDS(StandingLight::SaveData)
