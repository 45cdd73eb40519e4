/*
 * Gives colour values the tween logic of LinearValueTween, unchanged.
 */
#pragma once

#include "character/Tweens/ValueTween.h"
#include "engine/Math/Color.h"

class ColorTween final : public LinearValueTween<engine::Color> {};
