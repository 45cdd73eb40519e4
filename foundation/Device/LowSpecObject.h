#pragma once

#include "engine/Core/Behaviour.h"
#include "engine/Routines/Routine.h"

// A decorative object only devices that are not low-spec show. It stays visible for its first second
// (so a scene's first frames look the same everywhere) and then hides itself on a low-spec device.
class LowSpecObject final : public engine::Behaviour {
public:
    static constexpr float HIDE_DELAY = 1.0f;

    // Shows the object again, unless the device is low-spec.
    void Activate();

protected:
    void OnStart() override;

private:
    engine::Routine HideWhenLowSpec();
};
