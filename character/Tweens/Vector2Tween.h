/*
 * Tweens a two-component vector in a straight line, both components together.
 */
#pragma once

#include "character/Tweens/ValueTween.h"
#include "engine/Math/Types.h"

class Vector2Tween final : public LinearValueTween<engine::Vector2> {};
