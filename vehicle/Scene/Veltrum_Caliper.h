#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "engine/Math/Types.h"
#include "vehicle/Utilities/Veltrum_GenericComponent.h"

class Veltrum_WheelCollider;

// A brake caliper that rides with its wheel: it hangs on a pivot under the wheel's object that
// follows the wheel's model up and down and turns with its steering, caster and camber, but not with
// its rolling.
class Veltrum_Caliper final : public Veltrum_GenericComponent {
    CAMPER_FIELDS(Veltrum_Caliper, Veltrum_GenericComponent, wheelCollider)

public:
    static constexpr const char* PIVOT_PREFIX = "Pivot_";

    engine::Ref<Veltrum_WheelCollider> wheelCollider;
    // The pivot made at creation; none without a wheel.
    engine::Transform* NewPivot() const { return newPivot.Get(); }

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    engine::Ref<engine::Transform> newPivot;
    engine::Quaternion defLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
