/*
 * Hands the scene's van to the player in one pass when the scene starts. OnStart removes the door,
 * registers and enables the van, starts its engine, shows the HUD and then sets up the camera.
 * Without a van nothing happens beyond a warning; a missing door, engine or HUD just skips its own
 * step.
 */
#include "game/Scenes/CourseVanStart.h"

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Rendering/Camera.h"
#include "game/Vehicles/EnterVehicleInteractable.h"
#include "game/Vehicles/VehicleLookups.h"
#include "vehicle/Camera/Veltrum_Camera.h"
#include "vehicle/Controller/Veltrum.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Engine.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"
#include "vehicle/UI/Veltrum_UIManager.h"

CAMPER_REGISTER_TYPE(CourseVanStart)
CAMPER_DEFINE_FIELDS(CourseVanStart)

void CourseVanStart::OnStart() {
    Veltrum_CarController* car = van.Get();
    if (!car) {
        engine::Log::Warning(
            fmt::format("CourseVanStart on '{}' has no van to start.", GetSceneObject().Name()), this);
        return;
    }
    // Nobody walks up to this van: its door would park it frozen once the scene had run a moment.
    if (auto* door = car->GetSceneObject().GetComponentInChildren<EnterVehicleInteractable>(true))
        engine::Object::Destroy(door);
    Veltrum::RegisterPlayerVehicle(car);
    car->SetEnabled(true);
    if (Veltrum_Engine* engine = car->Engine()) engine->StartEngine();
    if (Veltrum_UIManager* hud = VehicleLookups::VehicleHUD()) hud->GetSceneObject().SetActive(true);
    Veltrum_Camera* follow = vehicleCamera.Get();
    // Returning here leaves the van already drivable; only the camera change is skipped.
    if (!follow) return;
    // The target is set before the camera object is activated, so it already has a van to follow
    // when it wakes.
    follow->SetTarget(car);
    follow->GetSceneObject().SetActive(true);
    if (engine::Camera* view = follow->actualCamera()) {
        view->SetEnabled(true);
        // The scene manager is given the same camera that was just enabled, keeping the two in
        // step.
        if (Veltrum_SceneManager* cars = Veltrum_SceneManager::Instance()) cars->activePlayerCamera = view;
    }
}
