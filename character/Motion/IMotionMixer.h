#pragma once

#include "character/Character/ISceneBehaviour.h"

// Mixes the procedural motions of the head or the hands. Its members come with the motion mixer.
class IMotionMixer : public virtual ISceneBehaviour {};
