/*
 * Finds the character once, at start, and from then on passes it to the subclass hooks.
 */
#include "character/Character/CharacterBehaviour.h"

#include "engine/Core/Log.h"
#include "foundation/Utilities/DravonExtensions.h"

void CharacterBehaviour::OnStart() {
    ICharacter* character = DravonExtensions::GetComponentInRoot<ICharacter>(GetSceneObject());
    if (!character) {
        engine::Log::Error("No character found in the root game object.", &GetSceneObject());
        return;
    }
    _character = character;
    OnBehaviourStart(*character);
    // An OnEnable that came before the start had no character to forward, so it is made up for
    // here, after OnBehaviourStart has done its setup.
    if (IsActiveAndEnabled()) OnBehaviourEnable(*character);
}

void CharacterBehaviour::OnEnable() {
    if (ICharacter* character = _character.Get()) OnBehaviourEnable(*character);
}

void CharacterBehaviour::OnDisable() {
    if (ICharacter* character = _character.Get()) OnBehaviourDisable(*character);
}

void CharacterBehaviour::OnDestroy() {
    if (ICharacter* character = _character.Get()) OnBehaviourDestroy(*character);
}
