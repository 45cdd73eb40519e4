/*
 * Subscribes to the motor's fall impact event while enabled and turns each impact speed into
 * gravity damage, a share of the character's maximum health, dropping the subscription by its
 * token when disabled.
 */
#include "character/Hazards/FallDamageHandler.h"

#include "character/Movement/IMotorCC.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(FallDamageHandler)

float FallDamageHandler::DamageFor(float speed, float maxHealth) const {
    // Negated so that a NaN speed deals nothing.
    if (!(speed > _minFallSpeed)) return 0.0f;
    // A fatal speed that is not positive makes every hard landing fatal rather than dividing by it.
    if (!(_fatalFallSpeed > 0.0f)) return maxHealth;
    // With the defaults and a maximum health of 100, a speed of 18 takes 60 and 45 takes 150, as
    // no cap applies here.
    return speed / _fatalFallSpeed * maxHealth;
}

void FallDamageHandler::OnBehaviourEnable(ICharacter& character) {
    IMotorCC* motor = character.GetCC<IMotorCC>();
    _motor = motor;
    if (motor) _impactToken = motor->FallImpact.Add([this](float speed) { OnFallImpact(speed); });
}

void FallDamageHandler::OnBehaviourDisable(ICharacter&) {
    if (IMotorCC* motor = _motor.Get()) motor->FallImpact.Remove(_impactToken);
    _motor = nullptr;
    _impactToken = 0;
}

void FallDamageHandler::OnFallImpact(float speed) {
    IHealthManager* health = Character() ? Character()->HealthManager() : nullptr;
    if (!health) return;
    const float damage = DamageFor(speed, health->MaxHealth());
    if (damage > 0.0f) health->ReceiveDamage(damage, DamageArgs(DamageType::Gravity));
}

CAMPER_DEFINE_FIELDS(FallDamageHandler)
