/*
 * Adds up collision impulses as a damage share that only CheckRepair sets back to zero.
 */
#include "vehicle/Controller/Veltrum_Damage.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Veltrum_Damage)
CAMPER_DEFINE_FIELDS(Veltrum_Damage)

void Veltrum_Damage::OnCollision(const engine::Collision& collision) {
    const float impulse = glm::length(collision.impulse);
    if (!std::isfinite(impulse) || impulse <= minimumCollisionImpulse) return;
    // With the default fields a knock of 12000 N·s adds (12000 - 2000) * 0.00002 = 0.2.
    damage = std::clamp(damage + (impulse - minimumCollisionImpulse) * damagePerImpulse, 0.0f, 1.0f);
}

void Veltrum_Damage::CheckRepair() {
    if (!repairNow) return;
    repairNow = false;
    damage = 0.0f;
}
