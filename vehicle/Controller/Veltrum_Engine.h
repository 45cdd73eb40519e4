#pragma once

#include "engine/Content/FieldMacros.h"
#include "vehicle/Controller/Veltrum_Component.h"

// The car's engine: whether it runs and how fast it turns. Clearing engineRunning is the same as
// stopping it.
class Veltrum_Engine final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_Engine, Veltrum_Component, minEngineRPM, maxEngineRPM, runEngineAtAwake)

public:
    void StartEngine();
    void StopEngine();

    bool EngineRunning() const { return engineRunning; }
    void SetEngineRunning(bool running);
    float EngineRPM() const { return engineRPM; }
    // The controller drives the figure; it is kept between idle and the limit.
    void SetEngineRPM(float rpm);
    float MinEngineRPM() const { return minEngineRPM; }
    float MaxEngineRPM() const { return maxEngineRPM; }

protected:
    void OnStart() override;

private:
    // Idle speed, in revolutions a minute.
    float minEngineRPM = 750.0f;
    // The limiter, in revolutions a minute.
    float maxEngineRPM = 6000.0f;
    // Whether the engine is running when the car first wakes.
    bool runEngineAtAwake = true;

    bool engineRunning = false;
    float engineRPM = 0.0f;
};
