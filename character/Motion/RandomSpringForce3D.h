#pragma once

#include "character/Motion/SpringForce.h"

// An impulse drawn anew, per axis, each time it is used.
struct RandomSpringForce3D {
    // Flips each axis with an even chance, so one range serves both directions.
    bool RandomSign = false;
    glm::vec3 MinForce{0};
    glm::vec3 MaxForce{0};
    // Seconds the drawn offset is held.
    float Duration = 0.125f;

    CAMPER_RECORD(RandomSpringForce3D, RandomSign, MinForce, MaxForce, Duration)

    constexpr RandomSpringForce3D() = default;
    constexpr RandomSpringForce3D(bool randomSign, glm::vec3 minForce, glm::vec3 maxForce, float duration)
        : RandomSign(randomSign), MinForce(minForce), MaxForce(maxForce), Duration(duration) {}
    static constexpr RandomSpringForce3D Default() { return RandomSpringForce3D{}; }

    operator SpringForce3D() const;
};
