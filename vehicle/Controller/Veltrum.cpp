/*
 * Static calls that pass requests on to a car, the scene manager or the settings, keeping no state
 * here. A missing scene manager, or a null car where the call works on the car itself, leaves
 * things as they are.
 */
#include "vehicle/Controller/Veltrum.h"

#include "engine/Content/Instantiate.h"
#include "engine/Physics/Rigidbody.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Engine.h"
#include "vehicle/Controller/Veltrum_Gearbox.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"

void Veltrum::Transport(Veltrum_CarController* car, const engine::Vector3& position,
                        const engine::Quaternion& rotation, bool resetVelocity) {
    if (!car) return;
    // A jump across the map is no distance driven.
    car->Transported(position);
    // A car with a body is moved through the body alone; the transform is written directly only
    // when there is none.
    if (engine::Rigidbody* body = car->GetComponent<engine::Rigidbody>()) {
        body->SetPosition(position);
        body->SetRotation(rotation);
        // Without the reset the car keeps its old world velocity, whatever way the new rotation
        // faces.
        if (resetVelocity) {
            body->SetVelocity(engine::Vector3(0.0f));
            body->SetAngularVelocity(engine::Vector3(0.0f));
        }
        return;
    }
    car->GetTransform().SetPositionAndRotation(position, rotation);
}

// A null car is stored too, which leaves the scene without a player's car.
void Veltrum::RegisterPlayerVehicle(Veltrum_CarController* car) {
    if (Veltrum_SceneManager* scene = Veltrum_SceneManager::Instance()) scene->activePlayerVehicle = car;
}

// Clears whichever car is registered, without asking which one it is.
void Veltrum::DeRegisterPlayerVehicle() {
    if (Veltrum_SceneManager* scene = Veltrum_SceneManager::Instance()) scene->activePlayerVehicle = nullptr;
}

void Veltrum::SetControl(Veltrum_CarController* car, bool canControl) {
    if (car) car->canControl = canControl;
}

void Veltrum::SetMobileController(Veltrum_Settings::MobileController mode) {
    Veltrum_Settings::Instance().mobileController = mode;
}

void Veltrum::SetAutomaticGear(Veltrum_CarController* car, Veltrum_Settings::TransmissionType type) {
    // The conditional keeps a null car from being asked for its gearbox.
    if (Veltrum_Gearbox* gearbox = car ? car->Gearbox() : nullptr) gearbox->SetTransmissionType(type);
}

void Veltrum::SetBehavior(int index) {
    if (index < 0) return;
    Veltrum_Settings& settings = Veltrum_Settings::Instance();
    // The index and the flag are set together, so a picked behaviour is also marked as overriding.
    settings.overrideBehavior = true;
    settings.behaviorSelectedIndex = index;
}

Veltrum_CarController* Veltrum::SpawnTullmere(const Veltrum_CarController& car,
                                              const engine::Vector3& position,
                                              const engine::Quaternion& rotation,
                                              bool registerAsPlayerVehicle, bool setControl,
                                              bool engineRunning) {
    Veltrum_CarController* spawned = engine::InstantiateComponent(car, position, rotation);
    if (!spawned) return nullptr;
    if (registerAsPlayerVehicle) RegisterPlayerVehicle(spawned);
    SetControl(spawned, setControl);
    // A car without an engine part is still a good spawn and is returned all the same.
    if (Veltrum_Engine* engine = spawned->Engine()) {
        // Before its first step, so waking does not start it again.
        engine->SetRunEngineAtAwake(engineRunning);
        engine->SetEngineRunning(engineRunning);
    }
    return spawned;
}
