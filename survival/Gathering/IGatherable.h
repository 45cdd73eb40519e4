#pragma once

#include <glm/glm.hpp>

#include "character/Character/ISceneBehaviour.h"
#include "character/Damage/DamageArgs.h"
#include "engine/Core/Event.h"

class GatherableDefinition;

// A resource a gathering tool wears down: tools hit it through this, the tree's parts listen to its
// hits, and the health gauge reads it.
class IGatherable : public virtual ISceneBehaviour {
public:
    // 0 to 100.
    virtual float Health() const = 0;
    // Health above 0.01.
    virtual bool IsAlive() const = 0;
    virtual GatherableDefinition* Definition() const = 0;

    // Raised on every hit, a dead one's too, with the damage as dealt and its record.
    virtual engine::Event<float, const DamageArgs&>& DamageReceived() = 0;

    // The magnitude of `damage` counts; a negative hit wears it down as a positive one.
    virtual void ReceiveDamage(float damage, const DamageArgs& args) = 0;
    // Switches the collider on the gatherable's own object, when it has one.
    virtual void EnableCollision(bool enable) = 0;
    // The world position of the definition's gather offset: where tools aim and the gauge sits.
    virtual glm::vec3 GetGatherPosition() const = 0;
};
