/*
 * A float tween that adds nothing to the linear blend it inherits.
 */
#pragma once

#include "character/Tweens/ValueTween.h"

class FloatTween final : public LinearValueTween<float> {};
