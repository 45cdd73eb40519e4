#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Physics/Collision.h"
#include "vehicle/Controller/Veltrum_Component.h"

// The car's body damage: hard knocks wear it down; a repair (asked by setting repairNow, carried out
// by CheckRepair) makes it whole again.
class Veltrum_Damage final : public Veltrum_Component {
    CAMPER_FIELDS(Veltrum_Damage, Veltrum_Component, minimumCollisionImpulse, damagePerImpulse)

public:
    // 0 whole, 1 wrecked.
    float Damage() const { return damage; }
    // Wears the body by the knock's impulse; knocks below the threshold leave no mark.
    void OnCollision(const engine::Collision& collision);
    // Carries out an asked repair; nothing when none was asked.
    void CheckRepair();

    // Asks for a repair at the next CheckRepair.
    bool repairNow = false;

private:
    // N·s below which a knock leaves no mark.
    float minimumCollisionImpulse = 2000.0f;
    // Damage a N·s above the threshold adds.
    float damagePerImpulse = 0.00002f;
    float damage = 0.0f;
};
