/*
 * Ties a part's stay in the input manager to its lifetime, from creation until destruction, and
 * defines its serialized enable mode.
 */
#include "ui/Input/PlayerUIInputBehaviour.h"

#include "engine/Content/Serialization.h"
#include "foundation/Input/InputManager.h"

void PlayerUIInputBehaviour::OnCreate() {
    CharacterUIBehaviour::OnCreate();
    InputManager::TryRegister(*this);
}

void PlayerUIInputBehaviour::OnDestroy() {
    CharacterUIBehaviour::OnDestroy();
    InputManager::TryUnregister(*this);
}

CAMPER_DEFINE_FIELDS(PlayerUIInputBehaviour)
