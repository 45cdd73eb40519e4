/*
 * Tweens a three-component vector in a straight line, all components together.
 */
#pragma once

#include "character/Tweens/ValueTween.h"
#include "engine/Math/Types.h"

class Vector3Tween final : public LinearValueTween<engine::Vector3> {};
