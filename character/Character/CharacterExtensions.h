#pragma once

#include <glm/glm.hpp>

#include "character/Character/ICharacter.h"

namespace engine {
class Rigidbody;
class Component;
class Transform;
}  // namespace engine

// What items, pickups and wieldables do with the character's motion: read it, throw a body with it,
// drop an object in front of the character.
class CharacterExtensions {
public:
    // Seconds a dropped body stays interpolated before it goes back to what it had.
    static constexpr float INTERPOLATION_DISABLE_DELAY = 1.0f;
    // How far a drop's rotation leans towards a random one (0: none, 1: fully random).
    static constexpr float ROTATION_RANDOMNESS = 0.1f;

    // The motor's velocity; zero for a character without one.
    static glm::vec3 GetVelocity(const ICharacter& character);
    // An impulse of the throw force plus the character's velocity (its vertical speed always adds
    // upward), and a spin about a random axis.
    static void ThrowObject(const ICharacter& character, engine::Rigidbody& body, const glm::vec3& throwForce,
                            float throwTorque);
    // Places the object at the drop point (or, facing an obstacle within half a metre, above the
    // character's own footprint) and sets its body moving forward.
    static void DropObject(const ICharacter& character, engine::Component& component, const engine::Transform& dropPoint,
                           float dropForce);

private:
    static glm::vec3 RandomAxis();
};
