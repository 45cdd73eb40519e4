/*
 * Routes shakes to the head or hands motion from three sources: direct calls, the ShakeEvents
 * broadcasts and the character's own damage. Enabling registers for broadcasts and subscribes to
 * the health manager, and disabling undoes both. Damage is turned into a multiplier and then takes
 * the same path as any other asset shake.
 */
#include "character/Camera/CharacterShakeHandler.h"

#include <algorithm>

#include "character/Damage/IHealthManager.h"
#include "character/Motion/AdditiveShakeMotion.h"
#include "character/Motion/ShakeEvents.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(CharacterShakeHandler)

void CharacterShakeHandler::SetShakeMotions(AdditiveShakeMotion* head, AdditiveShakeMotion* hands) {
    _headShakeMotion = head;
    _handsShakeMotion = hands;
}

void CharacterShakeHandler::SetDamageThresholds(float minDamage, float maxShakeDamage) {
    _minDamageThreshold = minDamage;
    _maxShakeDamage = maxShakeDamage;
}

AdditiveShakeMotion* CharacterShakeHandler::MotionAt(BodyPoint point) const {
    if (point == BodyPoint::Head) return _headShakeMotion.Get();
    if (point == BodyPoint::Hands) return _handsShakeMotion.Get();
    // Other body points have no motion, and both AddShake overloads drop a shake when they get
    // null.
    return nullptr;
}

void CharacterShakeHandler::AddShake(const ShakeData& shake, BodyPoint point) {
    if (AdditiveShakeMotion* motion = MotionAt(point)) motion->AddShake(shake, SpringType::FastSpring);
}

void CharacterShakeHandler::AddShake(const ShakeMotionData* shake, float multiplier, BodyPoint point) {
    AdditiveShakeMotion* motion = MotionAt(point);
    if (!motion || !shake) return;
    motion->AddPositionShake(shake->PositionShake(), multiplier, SpringType::FastSpring);
    motion->AddRotationShake(shake->RotationShake(), multiplier, SpringType::FastSpring);
}

void CharacterShakeHandler::OnBehaviourEnable(ICharacter& character) {
    // The flag keeps this handler in the receiver list once, however often enabling is repeated.
    if (!_registered) {
        ShakeEvents::AddReceiver(this);
        _registered = true;
    }
    IHealthManager* health = character.HealthManager();
    // Kept so that disabling unsubscribes from the same health manager that was subscribed to
    // here.
    _health = health;
    if (health)
        _damageToken = health->DamageReceived.Add([this](float damage, const DamageArgs& args) {
            OnDamageReceived(damage, args);
        });
}

void CharacterShakeHandler::OnBehaviourDisable(ICharacter&) {
    if (_registered) {
        ShakeEvents::RemoveReceiver(this);
        _registered = false;
    }
    if (IHealthManager* health = _health.Get()) health->DamageReceived.Remove(_damageToken);
    _health = nullptr;
    _damageToken = 0;
}

void CharacterShakeHandler::OnDamageReceived(float damage, const DamageArgs& args) {
    // Written as a negated comparison so that a NaN damage is turned away too; a hit exactly at
    // the threshold also shakes nothing.
    if (!(damage > _minDamageThreshold)) return;
    const auto entry = std::find_if(_damageShakes.begin(), _damageShakes.end(),
                                    [&args](const DamageShake& s) { return s.Type == args.DamageType; });
    if (entry == _damageShakes.end()) return;
    // Thresholds a designer set equal (or crossed) leave no range to grow over: any hit above the
    // lower one shakes at full strength.
    const float range = _maxShakeDamage - _minDamageThreshold;
    // With thresholds of 10 and 50, a hit of 30 gives (30 - 10) / 40 = 0.5, and a hit of 80 is
    // capped at 50 and gives 1.
    const float t = range > 0.0f ? (std::min(damage, _maxShakeDamage) - _minDamageThreshold) / range : 1.0f;
    AddShake(entry->Data.Shake.Get(), entry->Data.Multiplier * t, BodyPoint::Head);
}

CAMPER_DEFINE_FIELDS(CharacterShakeHandler)
