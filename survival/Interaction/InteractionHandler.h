#pragma once

#include "character/Character/CharacterBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "foundation/Audio/AudioDataSO.h"
#include "survival/Interaction/IInteractable.h"
#include "survival/Interaction/IInteractionHandlerCC.h"

// In every physics step, casts a short ray from the view (and a thin sphere when the ray misses) against
// the interactable layers, and hovers the interactable it finds. Uses it on request: at once, or after a
// hold whose progress it reports each frame. It is created disabled; the interaction input switches it
// on and off. Switched off, it lets go of what it hovered, so no highlight or prompt stays behind.
class InteractionHandler final : public CharacterBehaviour, public IInteractionHandlerCC {
    CAMPER_FIELDS(InteractionHandler, CharacterBehaviour, _view, _distance, _radius, _triggerInteraction,
                  _failedAudio)

public:
    // Layers 9 (interactables) and 16 (building pieces).
    static constexpr uint32_t INTERACTION_MASK = 0x10200u;
    // Up to this radius there is no sphere cast after a missed ray.
    static constexpr float MIN_SPHERE_RADIUS = 0.001f;

    bool InteractionEnabled() const override { return Enabled(); }
    void SetInteractionEnabled(bool enabled) override;
    IHoverable* Hoverable() const override { return _hoverable.Get(); }
    float InteractProgress() const { return _interactionProgress; }

    void StartInteraction() override;
    void StopInteraction() override;

    // One physics step's view query and hover update; the physics step runs it while the handler is
    // enabled and has started.
    void UpdateView();

    void SetView(engine::Transform* view) { _view = view; }
    void SetDistance(float distance) { _distance = distance; }
    void SetRadius(float radius) { _radius = radius; }
    void SetFailedAudio(AudioDataSO* audio) { _failedAudio = audio; }

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;
    void OnBehaviourDisable(ICharacter& character) override;

private:
    engine::Routine C_Hold();
    void SetHoverable(IHoverable* hoverable);
    void SetInteractProgress(float progress);
    // The refusal sound at the hands, subject to its cooldown.
    void PlayRefusal();
    bool Interacting() const { return _interactable.ControlBlock() != nullptr; }

    // The camera: the ray starts at its position and runs along its forward direction. Required.
    engine::Transform* View() const { return _view.Get(); }
    engine::Ref<engine::Transform> _view;
    // Metres of the ray and of the sphere cast; 2.5 is an arm's reach and a step.
    float _distance = 2.5f;
    // Metres; the sphere cast after a missed ray, which catches thin things beside it. 0, none.
    float _radius = 0.0f;
    // Whether the queries hit trigger volumes; they do, as many interactables are triggers.
    engine::QueryTriggerInteraction _triggerInteraction = engine::QueryTriggerInteraction::Collide;
    // Optional: the refusal sound, played at the hands.
    engine::Ref<AudioDataSO> _failedAudio;

    // The object of the running interaction; set (even once destroyed) until StopInteraction.
    engine::Ref<IInteractable> _interactable;
    float _interactionProgress = 0.0f;
    // The last query's collider, by handle, so that a destroyed collider never compares equal to a new
    // one made where it was.
    engine::Ref<engine::Collider> _hitCollider;
    engine::Ref<IHoverable> _hoverable;
    bool _hasRaycastHit = false;
};
