#pragma once

#include "engine/Core/Behaviour.h"
#include "survival/Wieldables/IWieldableMotion.h"

// The motion of the sample wieldables until wieldable motion is built: it moves nothing. A wieldable
// finds it on a direct child, as it will find the real one.
class WieldableMotionStandIn final : public engine::Behaviour, public IWieldableMotion {};
