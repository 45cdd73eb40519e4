#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"

class Veltrum_CarController;
class Veltrum_Camera;

// Puts the player at the wheel of a scene's van as the scene starts: the van becomes the player's car,
// its controller (off in the van's template) takes the inputs, its engine starts, its HUD shows and the vehicle camera
// follows it. The driving course starts this way, with nobody walking up to the van first, so the van's
// door goes.
class CourseVanStart final : public engine::Behaviour {
    CAMPER_FIELDS(CourseVanStart, engine::Behaviour, van, vehicleCamera)

public:
    engine::Ref<Veltrum_CarController> van;
    // The camera that follows the van; none leaves the scene's own camera in charge.
    engine::Ref<Veltrum_Camera> vehicleCamera;

protected:
    void OnStart() override;
};
