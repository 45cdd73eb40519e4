/*
 * Hangs the caliper on a pivot object made under the wheel and places that pivot anew on every
 * late update. Creation has to find the wheel first; without one the component logs an error and
 * disables itself.
 */
#include "vehicle/Scene/Veltrum_Caliper.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Quat.h"
#include "vehicle/Wheels/Veltrum_WheelCollider.h"

CAMPER_REGISTER_TYPE(Veltrum_Caliper)
CAMPER_DEFINE_FIELDS(Veltrum_Caliper)

void Veltrum_Caliper::OnCreate() {
    Veltrum_WheelCollider* wheel = wheelCollider.Get();
    if (!wheel) {
        engine::Log::Error("WheelCollider is not selected for this caliper named " + GetSceneObject().Name(),
                           this);
        SetEnabled(false);
        return;
    }
    engine::Transform& pivotTransform =
        engine::SceneObject::Create(PIVOT_PREFIX + GetSceneObject().Name(), &wheel->GetTransform())
            ->GetTransform();
    GetTransform().SetParent(&pivotTransform, true);
    newPivot = &pivotTransform;
    // The resting rotation is kept as the base for each frame's turn. Building on the pivot's
    // current rotation instead would add the steering up frame after frame.
    defLocalRotation = pivotTransform.LocalRotation();
}

void Veltrum_Caliper::OnLateUpdate() {
    const Veltrum_WheelCollider* wheel = wheelCollider.Get();
    engine::Transform* pivot = newPivot.Get();
    if (!wheel || !pivot || !wheel->wheelModel || !wheel->WheelCollider()) return;
    // The position starts from the wheel model each time, so the offset below does not pile up.
    // This has to come first, because the next step reads the local position it leaves.
    pivot->SetPosition(wheel->wheelModel->Position());
    // Half the suspension distance is added along the parent's up axis: a distance of 0.2 raises
    // the pivot by 0.1.
    pivot->SetLocalPosition(pivot->LocalPosition() +
                            engine::Vector3(0.0f, wheel->suspensionDistance() * 0.5f, 0.0f));
    const float side = wheel->Side();
    // Caster and camber take their sign from the wheel's side; the steering angle is used as it
    // is.
    pivot->SetLocalRotation(defLocalRotation * engine::Quat::Euler(side * wheel->caster, wheel->SteerAngle(),
                                                                   side * wheel->camber));
}
