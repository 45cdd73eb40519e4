#pragma once

#include <functional>

#include "character/Character/ISceneBehaviour.h"
#include "character/Damage/DamageArgs.h"

class ICharacter;
class IDamageReceiver;

// Damage amounts are positive numbers of health points; receivers use their absolute value.
class IDamageReceiver : public virtual ISceneBehaviour {
public:
    // The character the receiver belongs to; null for world objects.
    virtual ICharacter* Character() const = 0;
    virtual DamageResult ReceiveDamage(float damage) = 0;
    virtual DamageResult ReceiveDamage(float damage, const DamageArgs& args) = 0;
};

// A hit reported to the source's listeners; `damage` is the health change the receiver reports
// (negative when health went down).
using DamageDealtDelegate = std::function<void(IDamageReceiver& receiver, DamageResult result, float damage,
                                               const DamageArgs& args)>;
using DamageReceivedDelegate = std::function<void(float damage, const DamageArgs& args)>;
using DeathDelegate = std::function<void(const DamageArgs& args)>;
using HealthRestoredDelegate = std::function<void(float value)>;
