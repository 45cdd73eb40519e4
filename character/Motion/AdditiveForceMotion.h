#pragma once

#include <vector>

#include "character/Motion/AnimCurves3D.h"
#include "character/Motion/MotionBehaviour.h"
#include "character/Motion/SpringForce.h"
#include "character/Motion/SpringType.h"
#include "engine/Content/FieldMacros.h"

// Holds short spring targets that steps, leaning and recoil push on request: impulses (a target held
// for the impulse's duration) and curves (a target that follows the curves over their duration), each
// summed with the others on its side. It does no work once every request has ended and its springs rest.
class AdditiveForceMotion : public MotionBehaviour {
    CAMPER_FIELDS(AdditiveForceMotion, MotionBehaviour, _slowPositionSpring, _slowRotationSpring, _fastPositionSpring,
                  _fastRotationSpring)

public:
    // Position impulses are authored in the same units as rotations (degrees); this brings them to metres.
    static constexpr float POSITION_FORCE_MOD = 0.02f;

    // Empty impulses (shorter than 0.01 s) and ones that scale to no usable target (AdditiveTargets.h)
    // are dropped.
    void AddPositionForce(const SpringForce3D& springForce, float scale, SpringType springType);
    void AddRotationForce(const SpringForce3D& springForce, float scale, SpringType springType);
    // Curves shorter than 0.01 s are dropped.
    void AddPositionCurve(const AnimCurves3D& animCurves, SpringType springType);
    void AddRotationCurve(const AnimCurves3D& animCurves, SpringType springType);
    // The impulse is added once its delay has passed, while this motion's object is still active.
    void AddDelayedPositionForce(const DelayedSpringForce3D& force, float scale, SpringType springType);
    void AddDelayedRotationForce(const DelayedSpringForce3D& force, float scale, SpringType springType);

    void UpdateMotion(float deltaTime) override;

    // False once everything has ended and the springs rest.
    bool RequiresUpdate() const { return _requiresUpdate; }

protected:
    SpringSettings GetDefaultPositionSpringSettings() const override { return _slowPositionSpring; }
    SpringSettings GetDefaultRotationSpringSettings() const override { return _slowRotationSpring; }

private:
    struct CurveForce {
        AnimCurves3D AnimCurve;
        float StartTime = 0.0f;
    };
    struct DistributedForce {
        glm::vec3 Force{0};
        float EndTime = 0.0f;
    };
    // What the position and the rotation side each keep.
    struct Side {
        std::vector<CurveForce> curves;
        std::vector<DistributedForce> forces;
        SpringType mode = SpringType::SlowSpring;

        Side() {
            curves.reserve(2);
            forces.reserve(2);
        }
        // The sum at game time t; entries past their end are summed one last time and dropped. A sum
        // that is no usable target drops the whole side.
        glm::vec3 Evaluate(float t);
    };

    void AddForce(Side& side, Spring3D& spring, const SpringSettings& slow, const SpringSettings& fast,
                  const SpringForce3D& springForce, float scale, SpringType springType);
    void AddCurve(Side& side, Spring3D& spring, const SpringSettings& slow, const SpringSettings& fast,
                  const AnimCurves3D& animCurves, SpringType springType);

    // The slow pair suits steps and leaning (soft, a little overshoot), the fast pair recoil.
    SpringSettings _slowPositionSpring{10.0f, 100.0f, 1.0f, 1.0f};
    SpringSettings _slowRotationSpring{15.0f, 95.0f, 1.0f, 1.0f};
    SpringSettings _fastPositionSpring{12.0f, 140.0f, 1.0f, 1.1f};
    SpringSettings _fastRotationSpring{12.0f, 140.0f, 1.0f, 1.1f};

    Side _position;
    Side _rotation;
    bool _requiresUpdate = false;
};
