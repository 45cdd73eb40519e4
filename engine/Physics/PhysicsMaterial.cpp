/*
 * Keeps friction and bounciness in range as they are set, and merges two surfaces' values by the
 * higher ranking of their rules.
 */
#include "engine/Physics/PhysicsMaterial.h"

#include "engine/Content/Serialization.h"

#include <algorithm>

namespace engine {

CAMPER_REGISTER_TYPE(PhysicsMaterial)

void PhysicsMaterial::SetFriction(float friction) {
    _friction = std::max(friction, 0.0f);
}

void PhysicsMaterial::SetBounciness(float bounciness) {
    _bounciness = std::clamp(bounciness, 0.0f, 1.0f);
}

namespace {
// Precedence can't be read off the enum's numbers: Multiply is stored as 1 and Minimum as 2, yet
// Multiply wins.
int Rank(PhysicsMaterialCombine rule) {
    switch (rule) {
        case PhysicsMaterialCombine::Average:
            return 0;
        case PhysicsMaterialCombine::Minimum:
            return 1;
        case PhysicsMaterialCombine::Multiply:
            return 2;
        case PhysicsMaterialCombine::Maximum:
            return 3;
    }
    return 0;
}
}  // namespace

// Swapping the sides gives the same result, as equal ranks mean equal rules. With 0.6 under
// Average and 0.2 under Minimum, rank 1 beats 0 and the result is 0.2, not 0.4.
float PhysicsMaterial::Combine(float a, PhysicsMaterialCombine ruleA, float b, PhysicsMaterialCombine ruleB) {
    switch (Rank(ruleA) >= Rank(ruleB) ? ruleA : ruleB) {
        case PhysicsMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicsMaterialCombine::Multiply:
            return a * b;
        case PhysicsMaterialCombine::Maximum:
            return std::max(a, b);
        case PhysicsMaterialCombine::Average:
            break;
    }
    return (a + b) * 0.5f;
}

const PhysicsMaterial& PhysicsMaterial::Default() {
    static const PhysicsMaterial material;
    return material;
}

}  // namespace engine

CAMPER_DEFINE_FIELDS(engine::PhysicsMaterial)
