/*
 * Turns requests for impulses and curves into targets for the position and rotation springs. Each
 * accepted request is stored on its side with a game time and raises _requiresUpdate; UpdateMotion
 * then sums each side and passes the sums to the springs. Both sides go through the same two add
 * helpers and differ only in the list, spring, settings and scale handed over. While the flag is
 * down, UpdateMotion returns at once.
 */
#include "character/Motion/AdditiveForceMotion.h"

#include "character/Motion/AdditiveTargets.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "foundation/Utilities/CoroutineUtils.h"

CAMPER_REGISTER_TYPE(AdditiveForceMotion)

namespace {

// From last to first, so removing an entry leaves the ones still to visit where they are.
template <class Entry, class Value, class Expired>
void SumAndDrop(std::vector<Entry>& entries, glm::vec3& sum, Value value, Expired expired) {
    // The index is unsigned, so the test comes before the decrement: three entries are visited as
    // 2, 1, 0, and an empty list not at all.
    for (size_t i = entries.size(); i-- > 0;) {
        // Copied before the erase, which overwrites or destroys the entry it was read from.
        const glm::vec3 v = value(entries[i]);
        if (expired(entries[i])) entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        sum += v;
    }
}

}  // namespace

// An impulse added at 10.0 for 0.1 s ends at 10.1. The first evaluation after 10.1 still includes
// its force and removes it, so the next one is without it.
glm::vec3 AdditiveForceMotion::Side::Evaluate(float t) {
    glm::vec3 sum(0);
    SumAndDrop(
        forces, sum, [](const DistributedForce& f) { return f.Force; },
        [t](const DistributedForce& f) { return t > f.EndTime; });
    SumAndDrop(
        curves, sum, [t](const CurveForce& c) { return c.AnimCurve.Evaluate(t - c.StartTime); },
        [t](const CurveForce& c) { return t > c.AnimCurve.Duration() + c.StartTime; });
    // Curves are checked only here, as they play (a curve's strength from a file can be anything).
    if (!IsUsableAdditiveTarget(sum)) {
        // The sum does not tell which entry spoiled it, so impulses and curves go together and the
        // side's target falls back to zero.
        forces.clear();
        curves.clear();
        return glm::vec3(0);
    }
    return sum;
}

void AdditiveForceMotion::AddForce(Side& side, Spring3D& spring, const SpringSettings& slow,
                                   const SpringSettings& fast, const SpringForce3D& springForce, float scale,
                                   SpringType springType) {
    // The limit applies to the scaled force, the value the spring would chase. A refused request
    // returns before the spring mode is switched, so the springs keep their current settings.
    const glm::vec3 force = springForce.Force * scale;
    if (springForce.IsEmpty() || !IsUsableAdditiveTarget(force)) return;
    SwitchSpringMode(spring, side.mode, springType, slow, fast);
    side.forces.push_back({force, engine::Time::GameTime() + springForce.Duration});
    _requiresUpdate = true;
}

void AdditiveForceMotion::AddCurve(Side& side, Spring3D& spring, const SpringSettings& slow,
                                   const SpringSettings& fast, const AnimCurves3D& animCurves,
                                   SpringType springType) {
    if (animCurves.Duration() < 0.01f) return;
    SwitchSpringMode(spring, side.mode, springType, slow, fast);
    side.curves.push_back({animCurves, engine::Time::GameTime()});
    _requiresUpdate = true;
}

void AdditiveForceMotion::AddPositionForce(const SpringForce3D& springForce, float scale, SpringType springType) {
    // A force of 10 at scale 1 becomes a target of 0.2.
    AddForce(_position, PositionSpring, _slowPositionSpring, _fastPositionSpring, springForce,
             scale * POSITION_FORCE_MOD, springType);
}

void AdditiveForceMotion::AddRotationForce(const SpringForce3D& springForce, float scale, SpringType springType) {
    AddForce(_rotation, RotationSpring, _slowRotationSpring, _fastRotationSpring, springForce, scale, springType);
}

void AdditiveForceMotion::AddPositionCurve(const AnimCurves3D& animCurves, SpringType springType) {
    AddCurve(_position, PositionSpring, _slowPositionSpring, _fastPositionSpring, animCurves, springType);
}

void AdditiveForceMotion::AddRotationCurve(const AnimCurves3D& animCurves, SpringType springType) {
    AddCurve(_rotation, RotationSpring, _slowRotationSpring, _fastRotationSpring, animCurves, springType);
}

void AdditiveForceMotion::AddDelayedPositionForce(const DelayedSpringForce3D& force, float scale,
                                                  SpringType springType) {
    // The impulse is captured by value, because the caller's reference may be gone when the delay
    // is over. Its duration counts from that later moment, as AddForce reads the clock only then.
    CoroutineUtils::InvokeDelayed(
        this, [this, f = force.SpringForce, scale, springType] { AddPositionForce(f, scale, springType); },
        force.Delay);
}

void AdditiveForceMotion::AddDelayedRotationForce(const DelayedSpringForce3D& force, float scale,
                                                  SpringType springType) {
    CoroutineUtils::InvokeDelayed(
        this, [this, f = force.SpringForce, scale, springType] { AddRotationForce(f, scale, springType); },
        force.Delay);
}

void AdditiveForceMotion::UpdateMotion(float) {
    if (!_requiresUpdate) return;
    // Read before the targets are set, which wakes both springs.
    const bool springsRest = PositionSpring.IsIdle() && RotationSpring.IsIdle();
    const float t = engine::Time::GameTime();
    // Evaluating also removes ended entries, so a second call in the same update could return a
    // different sum.
    const glm::vec3 position = _position.Evaluate(t);
    const glm::vec3 rotation = _rotation.Evaluate(t);
    SetTargetPosition(position);
    SetTargetRotation(rotation);
    // The rotation side is asked too: a rotation-only impulse would otherwise be left held.
    const bool nothingHeld = glm::dot(position, position) < 1e-10f && glm::dot(rotation, rotation) < 1e-10f;
    // The limits above are on squared lengths: 1e-10 stands for a target of 0.00001.
    if (nothingHeld && springsRest) _requiresUpdate = false;
}

CAMPER_DEFINE_FIELDS(AdditiveForceMotion)
