#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"

// Destroys its object once it has been around `destroyTime` seconds of game time.
class destroyAfter final : public engine::Behaviour {
    CAMPER_FIELDS(destroyAfter, engine::Behaviour, destroyTime)

public:
    // Seconds; 5 outlasts a spent effect or a dropped casing's bounce.
    float destroyTime = 5.0f;
    float Timer() const { return timer; }

protected:
    void OnUpdate() override;

private:
    float timer = 0.0f;
    bool _destroying = false;
};
