#include "vehicle/Controller/Veltrum_CarController.h"

#include "engine/Content/TypeRegistry.h"
#include "vehicle/AddOns/Veltrum_OtherAddons.h"
#include "vehicle/Controller/Veltrum_Engine.h"

CAMPER_REGISTER_TYPE(Veltrum_CarController)

template <class T>
T* Veltrum_CarController::Part(engine::Ref<T>& held) const {
    if (!held) held = GetComponentInChildren<T>(true);
    return held.Get();
}

Veltrum_Engine* Veltrum_CarController::Engine() const { return Part(_engine); }
Veltrum_OtherAddons* Veltrum_CarController::OtherAddonsManager() const { return Part(_otherAddons); }

bool Veltrum_CarController::EngineRunning() const {
    const Veltrum_Engine* engine = Engine();
    return engine && engine->EngineRunning();
}

float Veltrum_CarController::EngineRPM() const {
    const Veltrum_Engine* engine = Engine();
    return engine ? engine->EngineRPM() : 0.0f;
}
