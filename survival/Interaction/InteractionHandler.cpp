#include "survival/Interaction/InteractionHandler.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Time.h"
#include "engine/Physics/RaycastHit.h"
#include "foundation/Audio/AudioDataExtensions.h"
#include "foundation/Utilities/PhysicsUtils.h"

CAMPER_REGISTER_TYPE(InteractionHandler)

void InteractionHandler::OnCreate() {
    // Nothing is queried until the input (or another caller) switches the handler on.
    engine::Behaviour::SetEnabled(false);
}

void InteractionHandler::SetInteractionEnabled(bool enabled) {
    if (enabled == Enabled()) return;
    engine::Behaviour::SetEnabled(enabled);
    InteractionEnabledChanged.Raise(enabled);
}

void InteractionHandler::OnBehaviourDisable(ICharacter& character) {
    // What was hovered is let go of at once, and the hit forgotten, so the prompt and the highlight
    // go and the same object is hovered afresh once the handler is on again.
    if (IHoverable* hoverable = _hoverable.Get()) hoverable->OnHoverEnd(character);
    StopInteraction();
    _hitCollider = nullptr;
    _hasRaycastHit = false;
    SetHoverable(nullptr);
}

void InteractionHandler::OnFixedUpdate() {
    UpdateView();
}

void InteractionHandler::UpdateView() {
    ICharacter* character = Character();
    const engine::Transform* view = View();
    if (!character || !view) return;

    // The ray makes a unit direction of the view's forward.
    const engine::Ray ray(view->Position(), view->Forward());
    const engine::Ref<engine::Collider> remembered = std::move(_hitCollider);
    // Nothing in the character's own hierarchy is hit.
    const engine::Transform* ignoredRoot = &character->GetTransform();

    engine::RaycastHit raycastHit;
    bool hit = PhysicsUtils::RaycastOptimized(ray, _distance, raycastHit, INTERACTION_MASK, ignoredRoot,
                                              _triggerInteraction);
    if (!hit && _radius > MIN_SPHERE_RADIUS)
        hit = PhysicsUtils::SphereCastOptimized(ray, _radius, _distance, raycastHit, INTERACTION_MASK,
                                                ignoredRoot, _triggerInteraction);

    if (!hit) {
        if (!_hasRaycastHit) return;
        _hasRaycastHit = false;
        if (IHoverable* hoverable = _hoverable.Get()) hoverable->OnHoverEnd(*character);
        StopInteraction();
        SetHoverable(nullptr);
        return;
    }

    engine::Collider* collider = raycastHit.collider;
    _hitCollider = collider;
    if (remembered == collider) return;

    _hasRaycastHit = true;
    if (IHoverable* hoverable = _hoverable.Get()) hoverable->OnHoverEnd(*character);
    StopInteraction();

    IHoverable* found = collider->GetSceneObject().GetComponent<IHoverable>();
    if (found && !found->Enabled()) {
        // Forgotten, so the same collider is looked at again next step and hovered once it is enabled.
        found = nullptr;
        _hitCollider = nullptr;
    }
    SetHoverable(found);
    if (found) found->OnHoverStart(*character);
}

void InteractionHandler::SetHoverable(IHoverable* hoverable) {
    // By handle: a hovered object that was destroyed still differs from none, so its loss is reported.
    engine::Ref<IHoverable> next(hoverable);
    if (next == _hoverable) return;
    _hoverable = std::move(next);
    HoverableInViewChanged.Raise(hoverable);
}

void InteractionHandler::SetInteractProgress(float progress) {
    _interactionProgress = progress;
    InteractProgressChanged.Raise(progress);
}

void InteractionHandler::StartInteraction() {
    if (Interacting()) return;
    ICharacter* character = Character();
    auto* interactable = dynamic_cast<IInteractable*>(_hoverable.Get());
    if (!interactable || !interactable->InteractionEnabled()) {
        PlayRefusal();
        return;
    }
    if (!character) return;
    _interactable = interactable;
    if (interactable->HoldDuration() > IInteractable::INSTANT_HOLD_DURATION)
        StartRoutine(C_Hold());
    else
        // Stays the running interaction until the key is let go of or the view moves on, so holding the
        // key does not use the object again.
        interactable->OnInteract(*character);
}

void InteractionHandler::StopInteraction() {
    if (!Interacting()) return;
    StopAllRoutines();
    SetInteractProgress(0.0f);
    _interactable = nullptr;
}

engine::Routine InteractionHandler::C_Hold() {
    IInteractable* target = _interactable.Get();
    const float endTime = engine::Time::GameTime() + target->HoldDuration();
    while (true) {
        target = _interactable.Get();
        if (!target) {
            // The object went during the hold: nothing to use.
            StopInteraction();
            co_return;
        }
        const float now = engine::Time::GameTime();
        // Read again each step; a hold shortened to nothing counts as done.
        const float duration = target->HoldDuration();
        SetInteractProgress(duration > 0.0f ? 1.0f - (endTime - now) / duration : 1.0f);
        if (now >= endTime) break;
        co_await engine::NextFrame();
    }
    // Switched off during the hold: refused as it would have been at the press.
    if (!target->InteractionEnabled())
        PlayRefusal();
    else if (ICharacter* character = Character())
        target->OnInteract(*character);
    StopInteraction();
}

void InteractionHandler::PlayRefusal() {
    if (ICharacter* character = Character())
        AudioDataExtensions::PlaySafe(character->AudioPlayer(), _failedAudio.Get(), BodyPoint::Hands);
}

CAMPER_DEFINE_FIELDS(InteractionHandler)
