#pragma once

#include "engine/Content/DesignerEvent.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Routines/Routine.h"

// Raises `before`, waits `delayTime` seconds of game time and raises `after`: a designer's way to
// switch something off and on again (a flickering sign, a respawning prop).
class ReactivateInTime final : public engine::Behaviour {
    CAMPER_FIELDS(ReactivateInTime, engine::Behaviour, before, after, delayTime, activateOnEnable)

public:
    void Reactivate();

    engine::DesignerEvent before;
    engine::DesignerEvent after;
    // Seconds of scaled game time between the two events; half a second reads as one blink.
    float delayTime = 0.5f;
    // Runs once each time the component is enabled.
    bool activateOnEnable = true;

protected:
    void OnEnable() override;

private:
    engine::Routine Run();
};
