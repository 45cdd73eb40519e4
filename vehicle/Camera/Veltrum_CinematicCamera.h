#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"

// The vehicle camera's cinematic view: it eases its field of view towards targetFOV.
class Veltrum_CinematicCamera final : public engine::Behaviour {
    CAMPER_FIELDS(Veltrum_CinematicCamera, engine::Behaviour, targetFOV)

public:
    // Degrees.
    float targetFOV = 60.0f;
};

// Gives the cinematic camera above it a field of view of its own every frame.
class Veltrum_FOVForCinematicCamera final : public engine::Behaviour {
    CAMPER_FIELDS(Veltrum_FOVForCinematicCamera, engine::Behaviour, FOV)

public:
    // Degrees.
    float FOV = 30.0f;
    Veltrum_CinematicCamera* CinematicCamera() const { return cinematicCamera.Get(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Ref<Veltrum_CinematicCamera> cinematicCamera;
};
