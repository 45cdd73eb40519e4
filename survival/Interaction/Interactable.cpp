/*
 * Registers the standard interactable by type; its behaviour is inherited from InteractableBase.
 */
#include "survival/Interaction/Interactable.h"

#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Interactable)
