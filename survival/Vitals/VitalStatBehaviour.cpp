/*
 * Drives one vital stat through the two pointers its subclass handed in. Start looks up the parts
 * that set the pace and hooks the refill to the respawn event; destroy unhooks it. In between, the
 * physics step goes through Tick, which scales it by rest or speed and lets the settings move the
 * stat and hurt or heal the character.
 */
#include "survival/Vitals/VitalStatBehaviour.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "character/Movement/CharacterControllerMotor.h"
#include "engine/Content/Serialization.h"
#include "engine/Core/Time.h"
#include "survival/Sleep/CharacterSleepController.h"

namespace {

// The exact class or nothing, so a look-alike serving the same interface never drives the stat.
template <class T, class I>
T* Exactly(ICharacter& character) {
    I* part = nullptr;
    // typeid sees the run-time class, so even a subclass of T is refused.
    if (!character.TryGetCC(part) || typeid(*part) != typeid(T)) return nullptr;
    return static_cast<T*>(part);
}

}  // namespace

void VitalStatBehaviour::SetStatValue(float value) {
    // std::clamp would pass a NaN through, and no later step could bring the stat back to a
    // number.
    if (std::isnan(value)) return;
    *_value = std::clamp(value, 0.0f, *_max);
}

void VitalStatBehaviour::SetStatMax(float value) {
    if (std::isnan(value)) return;
    *_max = std::max(value, 0.0f);
    *_value = std::clamp(*_value, 0.0f, *_max);
}

void VitalStatBehaviour::OnBehaviourStart(ICharacter& character) {
    _sleepController = Exactly<CharacterSleepController, ISleepControllerCC>(character);
    _motor = Exactly<CharacterControllerMotor, IMotorCC>(character);
    // A file may hold a stat above its maximum or a negative maximum.
    SetStatMax(*_max);
    _health = character.HealthManager();
    // The handler captures this, so it has to be removed before the component goes away.
    if (_health) _respawn = _health->Respawn.Add([this] { *_value = *_max; });
}

void VitalStatBehaviour::OnBehaviourDestroy(ICharacter&) {
    if (_health) _health->Respawn.Remove(_respawn);
    _respawn = 0;
}

void VitalStatBehaviour::OnFixedUpdate() { Tick(engine::Time::FixedDeltaTime()); }

float VitalStatBehaviour::StepScale() const {
    if (_sleepController) {
        if (_sleepController->takingNap) return _rates.napping;
        if (_sleepController->sleeping) return _rates.sleeping;
    }
    if (!_motor) return 1.0f;
    // Squared speed is enough: at 5 units a second the scale is 1 + 9 * 25 / 100 = 3.25.
    const engine::Vector3 velocity = _motor->Velocity();
    // Standing still 1, ten units a second 10, faster more.
    return 1.0f + 9.0f * glm::dot(velocity, velocity) / 100.0f;
}

void VitalStatBehaviour::Tick(float step) {
    ICharacter* character = Character();
    IHealthManager* health = _health.Get();
    if (!character || !health || !HealthExtensions::IsAlive(*health)) return;
    _settings.UpdateStat(*_value, *_max, StepScale() * step, *health, *character);
}

CAMPER_DEFINE_FIELDS(VitalStatBehaviour)
