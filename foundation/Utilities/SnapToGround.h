#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/Behaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Core/Transform.h"

// Keeps a dropped object resting on the ground for a while after it is enabled: after every frame it
// probes straight down from its root and sits there, then switches itself off.
class SnapToGround final : public engine::Behaviour {
    CAMPER_FIELDS(SnapToGround, engine::Behaviour, _root, _disableDuration, _targetDistance, _maxDistance)

public:
    // Layers 0, 9, 12, 13, 14, 15 and 16: the ground, interactables, characters and building pieces.
    static constexpr uint32_t GROUND_MASK = 0x1F201u;

    const glm::vec3& LastPosition() const { return _position; }

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    // The object probed from; its hierarchy root when unset.
    engine::Ref<engine::Transform> _root;
    // Seconds of snapping after each enable; 20 covers an item settling after a drop.
    float _disableDuration = 20.0f;
    // Metres above the hit point it rests at; 0.25 for the pivot of a small item.
    float _targetDistance = 0.25f;
    // Metres the probe reaches down; 0.3, just past the resting height, so it never snaps off a ledge.
    float _maxDistance = 0.3f;

    float _disableTimer = 0.0f;
    glm::vec3 _position{0.0f};
};
