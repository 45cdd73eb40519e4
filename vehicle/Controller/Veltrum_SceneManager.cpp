/*
 * Keeps the list of cars and watches which one the player drives. Others write activePlayerVehicle
 * directly; OnUpdate compares it with the car last seen and raises the change through
 * Veltrum_Events.
 */
#include "vehicle/Controller/Veltrum_SceneManager.h"

#include <algorithm>

#include "engine/Content/TypeRegistry.h"
#include "engine/Tasks/WorkerTasks.h"
#include "vehicle/Controller/Veltrum_CarController.h"
#include "vehicle/Controller/Veltrum_Events.h"

CAMPER_REGISTER_TYPE(Veltrum_SceneManager)

void Veltrum_SceneManager::OnCreate() {
    // The job may finish after the manager is gone, so the continuation holds a Ref and checks it
    // before writing.
    engine::Ref<Veltrum_SceneManager> self(this);
    engine::WorkerTasks::Run([] { return true; }).Then([self](engine::Task<bool>& probe) {
        if (Veltrum_SceneManager* manager = self.Get())
            manager->mutlithreadingSupported = probe.IsDone() && !probe.Failed() && !probe.IsCancelled();
    });
}

void Veltrum_SceneManager::OnUpdate() {
    activeMainCamera = engine::Camera::Main();
    Veltrum_CarController* car = activePlayerVehicle.Get();
    // An empty seat neither raises the event nor clears the last car: A, none, A tells once, while
    // A, none, B tells twice.
    if (car && car != _lastPlayerVehicle.Get()) {
        _lastPlayerVehicle = car;
        Veltrum_Events::Event_OnVehicleChangedToVehicle(car);
    }
}

void Veltrum_SceneManager::Register(Veltrum_CarController* car) {
    if (!car) return;
    // Empty references are dropped here, and a car that registers twice is listed once.
    std::erase_if(allVehicles, [](const engine::Ref<Veltrum_CarController>& held) { return !held; });
    if (std::find(allVehicles.begin(), allVehicles.end(), car) == allVehicles.end())
        allVehicles.emplace_back(car);
}

void Veltrum_SceneManager::Unregister(Veltrum_CarController* car) {
    std::erase_if(allVehicles, [car](const engine::Ref<Veltrum_CarController>& held) {
        return !held || held.Get() == car;
    });
}
