/*
 * Caches the owning car through the virtual Initialize, so overrides of it run during creation
 * too.
 */
#include "vehicle/Controller/Veltrum_Component.h"

#include "vehicle/Controller/Veltrum_CarController.h"

void Veltrum_Component::Initialize() {
    _carController = GetComponentInParent<Veltrum_CarController>(true);
}

void Veltrum_Component::OnCreate() {
    Initialize();
}
