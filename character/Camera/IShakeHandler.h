#pragma once

#include "character/Character/ISceneBehaviour.h"

// Adds camera and body shakes. Its members come with the shake handler.
class IShakeHandler : public virtual ISceneBehaviour {};
