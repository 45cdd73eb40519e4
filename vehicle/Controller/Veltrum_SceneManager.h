#pragma once

#include <vector>

#include "engine/Core/Ref.h"
#include "engine/Rendering/Camera.h"
#include "foundation/Singletons/Singleton.h"

class Veltrum_CarController;

// The scene's view of its cars: which one the player drives, every car there is, and the cameras.
// A change of the player's car is told (Veltrum_Events) on the frame it is first seen.
class Veltrum_SceneManager final : public Singleton<Veltrum_SceneManager> {
public:
    // The player's car, or none; written on entering and leaving.
    engine::Ref<Veltrum_CarController> activePlayerVehicle;
    // The vehicle camera.
    engine::Ref<engine::Camera> activePlayerCamera;
    // The scene's main camera, refreshed every frame.
    engine::Ref<engine::Camera> activeMainCamera;
    // Whether worker tasks run here; a probe job answers it a frame or more after the manager wakes.
    bool mutlithreadingSupported = false;

    // Every car in the scene, in the order they woke.
    const std::vector<engine::Ref<Veltrum_CarController>>& AllVehicles() const { return allVehicles; }
    void Register(Veltrum_CarController* car);
    void Unregister(Veltrum_CarController* car);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    std::vector<engine::Ref<Veltrum_CarController>> allVehicles;
    // The player's car as last seen, so leaving and entering the same car tells nobody.
    engine::Ref<Veltrum_CarController> _lastPlayerVehicle;
};
