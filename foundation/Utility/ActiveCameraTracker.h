#pragma once

#include "engine/Core/Behaviour.h"
#include "engine/Routines/Routine.h"

// Follows the main camera's world position and rotation, three times a second: enough for sound
// emitters and effects that only need to be near the view.
class ActiveCameraTracker final : public engine::Behaviour {
public:
    static constexpr float FOLLOW_INTERVAL = 0.33f;

protected:
    void OnEnable() override;

private:
    engine::Routine Follow();
};
