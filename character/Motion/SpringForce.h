#pragma once

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/Content/FieldMacros.h"

// Spring impulses: a target offset held for a duration, not a velocity kick.
template <class V>
struct BasicSpringForce {
    // The target offset held while the impulse lasts.
    V Force{0};
    // Seconds the offset is held.
    float Duration = 0.125f;

    CAMPER_RECORD(BasicSpringForce, Force, Duration)

    constexpr BasicSpringForce() = default;
    constexpr BasicSpringForce(V force, float duration) : Force(force), Duration(std::max(duration, 0.0f)) {}

    static constexpr BasicSpringForce Default() { return BasicSpringForce{}; }

    friend BasicSpringForce operator*(const BasicSpringForce& f, float scale) {
        return BasicSpringForce(f.Force * scale, f.Duration);
    }
    friend bool operator==(const BasicSpringForce& a, const BasicSpringForce& b) {
        return a.Force == b.Force && a.Duration == b.Duration;
    }
};

using SpringForce1D = BasicSpringForce<float>;

struct SpringForce2D : BasicSpringForce<glm::vec2> {
    using BasicSpringForce::BasicSpringForce;
    constexpr SpringForce2D(const BasicSpringForce& f) : BasicSpringForce(f) {}
    bool IsEmpty() const { return Duration == 0.0f; }
};

struct SpringForce3D : BasicSpringForce<glm::vec3> {
    using BasicSpringForce::BasicSpringForce;
    constexpr SpringForce3D(const BasicSpringForce& f) : BasicSpringForce(f) {}
    static constexpr SpringForce3D Default() { return SpringForce3D{}; }
    // Shorter than a frame at any usual rate: not worth adding.
    bool IsEmpty() const { return Duration < 0.01f; }

    // The left operand's duration.
    friend SpringForce3D operator+(const SpringForce3D& a, const SpringForce3D& b) {
        return SpringForce3D(a.Force + b.Force, a.Duration);
    }
};

// An impulse applied after a delay.
template <class F>
struct BasicDelayedSpringForce {
    // Seconds of game time before the impulse starts.
    float Delay = 0.0f;
    F SpringForce{};

    CAMPER_RECORD(BasicDelayedSpringForce, Delay, SpringForce)

    constexpr BasicDelayedSpringForce() = default;
    constexpr BasicDelayedSpringForce(const F& springForce, float delay) : Delay(delay), SpringForce(springForce) {}
    static constexpr BasicDelayedSpringForce Default() { return BasicDelayedSpringForce{}; }
};

using DelayedSpringForce1D = BasicDelayedSpringForce<SpringForce1D>;
using DelayedSpringForce2D = BasicDelayedSpringForce<SpringForce2D>;
using DelayedSpringForce3D = BasicDelayedSpringForce<SpringForce3D>;
