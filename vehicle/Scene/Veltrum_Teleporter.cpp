/*
 * Moves cars that enter a trigger to a set place. Both triggers follow the same path: find the car
 * behind the collider, check that the place is set, then hand the move to Veltrum::Transport. They
 * differ in that one always takes the place's rotation, while the other can keep the car's own and
 * chooses whether its velocity is reset.
 */
#include "vehicle/Scene/Veltrum_Teleporter.h"

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Log.h"
#include "engine/Physics/Collider.h"
#include "vehicle/Controller/Veltrum.h"
#include "vehicle/Controller/Veltrum_CarController.h"

CAMPER_REGISTER_TYPE(Veltrum_Teleporter)
CAMPER_DEFINE_FIELDS(Veltrum_Teleporter)
CAMPER_REGISTER_TYPE(Veltrum_TransportOnTrigger)
CAMPER_DEFINE_FIELDS(Veltrum_TransportOnTrigger)

namespace {

// The car a solid collider belongs to; a car's trigger volumes move nobody.
Veltrum_CarController* CarOf(engine::Collider& other) {
    if (other.IsTrigger()) return nullptr;
    // The collider may sit on a child of the car, so the search goes up through its parents; null
    // means it belongs to no car.
    return other.GetComponentInParent<Veltrum_CarController>();
}

// A trigger whose place is not set moves no car, and says so once.
bool Placed(const engine::Transform* place, bool& told, const engine::Behaviour& trigger, const char* field) {
    if (place) return true;
    if (!told)
        engine::Log::Warning(
            fmt::format("'{}' has no {}; it moves no car.", trigger.GetSceneObject().Name(), field),
            &trigger);
    // The flag belongs to the calling trigger, so each trigger warns for itself. It is not cleared
    // here, so a place lost again later brings no second warning.
    told = true;
    return false;
}

}  // namespace

void Veltrum_Teleporter::OnTriggerEnter(engine::Collider& other) {
    Veltrum_CarController* car = CarOf(other);
    // The car is tested first, so other objects passing through do not use up the one warning.
    // Past this line the spawn point is known to be set.
    if (!car || !Placed(spawnPoint.Get(), _toldMissing, *this, "spawn point")) return;
    Veltrum::Transport(car, spawnPoint->Position(), spawnPoint->Rotation());
}

void Veltrum_TransportOnTrigger::OnTriggerEnter(engine::Collider& other) {
    Veltrum_CarController* car = CarOf(other);
    if (!car || !Placed(transportToHere.Get(), _toldMissing, *this, "place to transport to")) return;
    // With resetRotation off, the car is given the rotation it already has, so only its place
    // changes.
    const engine::Quaternion rotation =
        resetRotation ? transportToHere->Rotation() : car->GetTransform().Rotation();
    Veltrum::Transport(car, transportToHere->Position(), rotation, resetVelocity);
}
