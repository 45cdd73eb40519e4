#pragma once

#include "character/Character/ISceneBehaviour.h"

// The item wheel screen. Its operations come with the wheel; the wheel input only holds it.
class IWheelUI : public virtual ISceneBehaviour {};
