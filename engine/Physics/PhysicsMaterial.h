#pragma once

#include "engine/Content/DataAsset.h"

namespace engine {

// How two materials' values are combined. When the two sides ask for different rules, the later one
// in the order Average, Minimum, Multiply, Maximum wins. Numbers as stored in content.
enum class PhysicsMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

// Surface response of a collider: friction and bounciness, shared by every collider that names it.
class PhysicsMaterial : public DataAsset {
    CAMPER_FIELDS(PhysicsMaterial, DataAsset, _friction, _bounciness, _frictionCombine, _bounceCombine)
public:
    float Friction() const { return _friction; }
    // Values below 0 are taken as 0.
    void SetFriction(float friction);
    float Bounciness() const { return _bounciness; }
    // Clamped to 0 to 1.
    void SetBounciness(float bounciness);
    PhysicsMaterialCombine FrictionCombine() const { return _frictionCombine; }
    void SetFrictionCombine(PhysicsMaterialCombine combine) { _frictionCombine = combine; }
    PhysicsMaterialCombine BounceCombine() const { return _bounceCombine; }
    void SetBounceCombine(PhysicsMaterialCombine combine) { _bounceCombine = combine; }

    // Combines two values by the winning rule of the two.
    static float Combine(float a, PhysicsMaterialCombine ruleA, float b, PhysicsMaterialCombine ruleB);
    // What a collider without a material uses.
    static const PhysicsMaterial& Default();

private:
    // Coulomb friction coefficient, no unit; 0.6 lets a box rest on a gentle slope yet slide on ice-like
    // materials that lower it.
    float _friction = 0.6f;
    // 0 to 1, the share of the approach speed kept after an impact; 0 so props land dead unless a
    // designer makes them bounce.
    float _bounciness = 0.0f;
    // How friction meets the other side's; Average treats both surfaces alike.
    PhysicsMaterialCombine _frictionCombine = PhysicsMaterialCombine::Average;
    // How bounciness meets the other side's; Average treats both surfaces alike.
    PhysicsMaterialCombine _bounceCombine = PhysicsMaterialCombine::Average;
};

}  // namespace engine
