#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Routines/Routine.h"
#include "engine/Widgets/Canvas.h"

// Gives a canvas the current main camera as its rendering camera, at start and then every second,
// so a canvas placed before the player's camera exists (or after a camera change) finds it.
class ScreenSpaceCameraFinder final : public engine::Behaviour {
    CAMPER_FIELDS(ScreenSpaceCameraFinder, engine::Behaviour, canvas)

public:
    static constexpr float SEARCH_INTERVAL = 1.0f;

    // The canvas to give a camera; the one on this object when none is set.
    engine::Ref<engine::Canvas> canvas;

protected:
    void OnStart() override;

private:
    engine::Routine Search();
};
