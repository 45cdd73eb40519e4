#pragma once

#include "survival/Interaction/IHoverable.h"
#include "survival/Interaction/IInteractable.h"

// What the interaction handler and the prompts look for: an object that is both looked at and used.
class IHoverableInteractable : public IInteractable, public IHoverable {};
