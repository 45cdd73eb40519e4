#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"
#include "vehicle/Utilities/Veltrum_GenericComponent.h"

// A trigger that sends a car driving into it to its spawn point.
class Veltrum_Teleporter final : public Veltrum_GenericComponent {
    CAMPER_FIELDS(Veltrum_Teleporter, Veltrum_GenericComponent, spawnPoint)

public:
    engine::Ref<engine::Transform> spawnPoint;

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool _toldMissing = false;
};

// A trigger that puts a car entering it at a set place, at rest and turned as the place unless told
// otherwise.
class Veltrum_TransportOnTrigger final : public Veltrum_GenericComponent {
    CAMPER_FIELDS(Veltrum_TransportOnTrigger, Veltrum_GenericComponent, transportToHere, resetVelocity,
                  resetRotation)

public:
    engine::Ref<engine::Transform> transportToHere;
    bool resetVelocity = true;
    bool resetRotation = true;

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool _toldMissing = false;
};
