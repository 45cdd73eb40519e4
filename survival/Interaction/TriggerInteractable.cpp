#include "survival/Interaction/TriggerInteractable.h"

#include "character/Character/ICharacter.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Physics/Collider.h"

CAMPER_REGISTER_TYPE(TriggerInteractable)

void TriggerInteractable::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& object = other.GetSceneObject();
    if (object.Layer() != CHARACTER_LAYER) return;
    // Only a character on the collider's own object: a limb or a held object of one does not count.
    if (ICharacter* character = object.GetComponent<ICharacter>()) OnInteract(*character);
}
