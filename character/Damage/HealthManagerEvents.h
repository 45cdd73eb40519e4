#pragma once

#include "engine/Content/DesignerEvent.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Event.h"

class HealthManager;

// Turns the health manager's events on the same object into the scene's designer events.
class HealthManagerEvents final : public engine::Behaviour {
    CAMPER_FIELDS(HealthManagerEvents, engine::Behaviour, _onHealthRestored, _onDamage, _onDeath, _onRespawn)

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Raised with the amount restored.
    engine::DesignerEvent _onHealthRestored;
    // Raised with the damage taken.
    engine::DesignerEvent _onDamage;
    engine::DesignerEvent _onDeath;
    engine::DesignerEvent _onRespawn;

    engine::Ref<HealthManager> _manager;
    engine::EventToken _damage = 0, _restored = 0, _death = 0, _respawn = 0;
};
