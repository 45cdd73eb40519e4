/*
 * Heals or hurts the characters in a sphere trigger at every fixed step. The enter and exit
 * callbacks keep one entry per character with a count of its colliders. The step drops destroyed
 * characters, fits the trigger to the current radius, and gives each character an amount set by
 * its distance.
 */
#include "character/Hazards/HealthEffectorVolume.h"

#include <algorithm>

#include "character/Character/ICharacter.h"
#include "character/Hazards/Falloff.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/SceneObject.h"
#include "engine/Core/Time.h"

CAMPER_REGISTER_TYPE(HealthEffectorVolume)

void HealthEffectorVolume::OnCreate() { _influenceVolume = GetSceneObject().GetComponent<engine::SphereCollider>(); }

float HealthEffectorVolume::AmountAt(float distance, float stepSeconds) const {
    // At 10 points a second, radius 4, distance 1 and both factors 1, a 0.02 second step gives
    // 0.02 × 0.75 × 10 = 0.15.
    return stepSeconds * LinearFalloff(distance, TotalRadius()) * _radiationMod * _damage;
}

void HealthEffectorVolume::OnTriggerEnter(engine::Collider& other) {
    ICharacter* character = other.GetSceneObject().GetComponent<ICharacter>();
    if (!character) return;
    for (Inside& inside : _charactersInsideTrigger)
        if (inside.character.Get() == character) {
            ++inside.colliders;
            return;
        }
    _charactersInsideTrigger.push_back({engine::Ref<ICharacter>(character), 1});
}

void HealthEffectorVolume::OnTriggerExit(engine::Collider& other) {
    ICharacter* character = other.GetSceneObject().GetComponent<ICharacter>();
    if (!character) return;
    const auto it = std::find_if(_charactersInsideTrigger.begin(), _charactersInsideTrigger.end(),
                                 [character](const Inside& inside) { return inside.character.Get() == character; });
    // With three colliders in, two exits bring the count to 1 and the character stays; the third
    // erases it. An exit for an unlisted character does nothing.
    if (it != _charactersInsideTrigger.end() && --it->colliders <= 0) _charactersInsideTrigger.erase(it);
}

void HealthEffectorVolume::OnFixedUpdate() {
    // A destroyed character is matched by no exit, since its reference is empty, so its entry has
    // to go here.
    std::erase_if(_charactersInsideTrigger, [](const Inside& inside) { return !inside.character; });
    if (_charactersInsideTrigger.empty()) return;
    const float radius = std::min(TotalRadius(), MAX_HAZARD_RADIUS);
    if (engine::SphereCollider* volume = _influenceVolume.Get(); volume && radius > 0.0f && volume->Radius() != radius)
        volume->SetRadius(radius);
    const glm::vec3 centre = GetTransform().Position();
    const float step = engine::Time::FixedDeltaTime();
    // Each character once a step, by its own distance, however many of its colliders are inside.
    for (size_t i = 0; i < _charactersInsideTrigger.size(); ++i) {
        ICharacter* character = _charactersInsideTrigger[i].character.Get();
        IHealthManager* health = character ? character->HealthManager() : nullptr;
        if (!health) continue;
        const float amount = AmountAt(glm::distance(centre, character->GetTransform().Position()), step);
        // Covers characters at or beyond the edge, whose falloff is 0, so their health gets no
        // empty call.
        if (amount == 0.0f) continue;
        if (_influenceMode == StatInfluenceMode::IncreaseStat)
            health->RestoreHealth(amount);
        else
            health->ReceiveDamage(amount);
    }
}

CAMPER_DEFINE_FIELDS(HealthEffectorVolume)
