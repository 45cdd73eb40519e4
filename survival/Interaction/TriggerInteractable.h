#pragma once

#include "survival/Interaction/InteractableBase.h"

// Used by walking into it, never by looking at it: a character whose own collider enters this object's
// trigger volume on the characters' layer raises Interacted. Its interaction is never enabled, so the
// use key only gets the refusal.
class TriggerInteractable final : public InteractableBase {
public:
    // Layer 13, where characters lie.
    static constexpr int CHARACTER_LAYER = 13;

    bool InteractionEnabled() const override { return false; }

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};
