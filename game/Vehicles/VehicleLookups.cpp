/*
 * Finds the vehicle camera, HUD and touch rig by looking through the scene anew on each call, so
 * nothing is cached here. Each lookup can return null.
 */
#include "game/Vehicles/VehicleLookups.h"

#include "engine/Core/Runtime.h"
#include "engine/Rendering/Camera.h"
#include "game/Touch/TactylRig.h"
#include "vehicle/Camera/Veltrum_Camera.h"
#include "vehicle/Controller/Veltrum_SceneManager.h"
#include "vehicle/UI/Veltrum_UIManager.h"

namespace {

template <class T>
T* FirstInScene() {
    const std::vector<T*> found = engine::Runtime::Current().FindObjectsOfType<T>(true);
    return found.empty() ? nullptr : found.front();
}

}  // namespace

Veltrum_Camera* VehicleLookups::ActivePlayerCamera() {
    // A missing scene manager or an unset player camera ends in null, which WatchCamera relies on
    // to keep waiting.
    if (Veltrum_SceneManager* cars = Veltrum_SceneManager::Instance())
        if (engine::Camera* view = cars->activePlayerCamera.Get())
            return view->GetSceneObject().GetComponentInParent<Veltrum_Camera>(true);
    return nullptr;
}

Veltrum_Camera* VehicleLookups::VehicleCamera() {
    // The camera the player looks through wins over whichever one the scene search happens to list
    // first.
    if (Veltrum_Camera* camera = ActivePlayerCamera()) return camera;
    return FirstInScene<Veltrum_Camera>();
}

Veltrum_UIManager* VehicleLookups::VehicleHUD() {
    return FirstInScene<Veltrum_UIManager>();
}

TactylRig* VehicleLookups::TouchRig() {
    return FirstInScene<TactylRig>();
}
