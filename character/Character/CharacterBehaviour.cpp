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
    if (IsActiveAndEnabled()) OnBehaviourEnable(*character);
}

void CharacterBehaviour::OnEnable() {
    if (_character) OnBehaviourEnable(*_character);
}

void CharacterBehaviour::OnDisable() {
    if (_character) OnBehaviourDisable(*_character);
}

void CharacterBehaviour::OnDestroy() {
    if (_character) OnBehaviourDestroy(*_character);
}
