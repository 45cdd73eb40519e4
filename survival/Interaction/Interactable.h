#pragma once

#include "survival/Interaction/InteractableBase.h"

// The standard interactable. Most features put one on their object, subscribe to Interacted and set the
// texts; a class that reacts inside the use itself derives from it and overrides OnInteract, calling
// this one when the Interacted listeners are to run.
class Interactable : public InteractableBase {};
