#include "vehicle/Controller/Veltrum_Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_Engine)
CAMPER_DEFINE_FIELDS(Veltrum_Engine)

void Veltrum_Engine::OnStart() {
    Veltrum_Component::OnStart();
    if (runEngineAtAwake) StartEngine();
}

void Veltrum_Engine::StartEngine() {
    engineRunning = true;
    engineRPM = std::max(engineRPM, minEngineRPM);
}

void Veltrum_Engine::StopEngine() {
    engineRunning = false;
    engineRPM = 0.0f;
}

void Veltrum_Engine::SetEngineRunning(bool running) {
    if (running)
        StartEngine();
    else
        StopEngine();
}

void Veltrum_Engine::SetEngineRPM(float rpm) {
    if (!std::isfinite(rpm)) return;
    engineRPM = engineRunning ? std::clamp(rpm, minEngineRPM, maxEngineRPM) : 0.0f;
}
