#pragma once

#include "character/Motion/Spring3D.h"

// Which of a motion's two spring settings a request plays on.
enum class SpringType : int { SlowSpring = 1, FastSpring = 2 };

// Moves a spring onto the settings a request asks for; any value other than SlowSpring takes the fast
// ones. A request of the spring's current kind leaves it as it is, so a run of requests does not keep
// waking the spring.
inline void SwitchSpringMode(Spring3D& spring, SpringType& mode, SpringType requested, const SpringSettings& slow,
                             const SpringSettings& fast) {
    if (requested == mode) return;
    mode = requested;
    spring.Adjust(requested == SpringType::SlowSpring ? slow : fast);
}
