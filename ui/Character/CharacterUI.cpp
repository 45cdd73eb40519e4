/*
 * Binds one character to a list of interface parts and passes each change on to them. A character
 * arrives through AttachToCharacter, called by the game or by OnStart according to the attach
 * mode, and leaves when another replaces it or when its Destroyed event fires. Every path goes
 * through Unwatch first, so at most one character is listened to at a time.
 */
#include "ui/Character/CharacterUI.h"

#include <algorithm>
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

#include "foundation/Utilities/DravonExtensions.h"

CAMPER_REGISTER_TYPE(CharacterUI)

CAMPER_DEFINE_FIELDS(CharacterUI)

CharacterUI::~CharacterUI() {
    // Repeating this after OnDestroy is harmless, because Unwatch clears what it has released.
    Unwatch();
}

void CharacterUI::AddBehaviour(ICharacterUIBehaviour& behaviour) {
    _behaviours.push_back(&behaviour);
    if (ICharacter* character = Character()) behaviour.OnCharacterChanged(character);
}

void CharacterUI::RemoveBehaviour(ICharacterUIBehaviour& behaviour) {
    // OnDestroy has already emptied the list, so a part leaving later is only told that it has no
    // character.
    if (!_isDestroyed) {
        const auto it = std::find(_behaviours.begin(), _behaviours.end(), &behaviour);
        if (it != _behaviours.end()) _behaviours.erase(it);
    }
    behaviour.OnCharacterChanged(nullptr);
}

void CharacterUI::AttachToCharacter(ICharacter* character) {
    Unwatch();
    _character = character;
    if (character) {
        _watched = character;
        _watchedLife = &character->AsBehaviour();
        _destroyedToken = character->Destroyed.Add([this](ICharacter& c) { OnCharacterDestroyed(c); });
    }
    // Told last, so a part that asks for Character() during the call already gets the new one.
    NotifyAll(character);
}

void CharacterUI::OnStart() {
    ICharacter* found = nullptr;
    switch (_attachMode) {
        case AttachMode::ToChildCharacter:
            found = GetSceneObject().GetComponentInChildren<ICharacter>();
            break;
        case AttachMode::ToParentCharacter:
            found = DravonExtensions::GetComponentInRoot<ICharacter>(GetSceneObject());
            break;
        case AttachMode::Manual:
            break;
    }
    if (found) AttachToCharacter(found);
}

void CharacterUI::OnDestroy() {
    _isDestroyed = true;
    _behaviours.clear();
    // A character that outlives its interface must not call back into it.
    Unwatch();
}

void CharacterUI::OnCharacterDestroyed(ICharacter& /*character*/) {
    Unwatch();
    _character = nullptr;
    NotifyAll(nullptr);
}

void CharacterUI::Unwatch() {
    // The raw pointer is followed only while the reference beside it still resolves, since the
    // character may already be gone.
    if (_watched && _watchedLife) _watched->Destroyed.Remove(_destroyedToken);
    _watched = nullptr;
    _watchedLife = nullptr;
    _destroyedToken = 0;
}

void CharacterUI::NotifyAll(ICharacter* character) {
    // A part may remove itself (or another) while it is told: walk by index over the live list.
    for (size_t i = 0; i < _behaviours.size(); ++i) _behaviours[i]->OnCharacterChanged(character);
}
