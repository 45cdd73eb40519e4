/*
 * Lets a character sleep in the bag by interacting with it. OnStart subscribes to the
 * interactable, each use passes the bag to the character's sleep controller as the sleeping place,
 * and the controller reads the camera's target from SleepPosition and SleepRotation. While
 * following that controller, the bag repeats its start and end events as its own.
 */
#include "survival/Sleep/SleepingBag.h"

#include <cmath>

#include "character/Character/ICharacter.h"
#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Math/Quat.h"
#include "survival/Interaction/IInteractable.h"
#include "survival/Sleep/ISleepControllerCC.h"

CAMPER_REGISTER_TYPE(SleepingBag)

namespace {

// Brings an angle into the range from 0 to 360. The remainder keeps the sign of its input, so -90
// stays -90 and becomes 270, while 450 becomes 90.
float Wrap360(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

}  // namespace

engine::Vector3 SleepingBag::SleepPosition() const {
    // The offset is in the bag's local space, so it turns and scales with the bag.
    return GetTransform().TransformPoint(_sleepPositionOffset);
}

engine::Vector3 SleepingBag::SleepRotation() const {
    const engine::Transform& bag = GetTransform();
    // Lying down: looking along the bag's up axis, the bag's right axis overhead.
    const engine::Quaternion lying = engine::Quat::LookRotation(bag.Up(), bag.Right());
    // Multiplied on the right, the offset turns the camera about its own axes when lying, not
    // about the world's.
    const engine::Vector3 angles =
        engine::Quat::EulerAngles(lying * engine::Quat::Euler(_sleepRotationOffset));
    return {Wrap360(angles.x), Wrap360(angles.y), Wrap360(angles.z)};
}

void SleepingBag::OnStart() {
    IInteractable* interactable = GetComponent<IInteractable>();
    _interactable = interactable;
    if (interactable)
        _interacted = interactable->Interacted.Add(
            [this](IInteractable& used, ICharacter& character) { TrySleep(used, character); });
}

void SleepingBag::OnDestroy() {
    if (IInteractable* interactable = _interactable.Get()) interactable->Interacted.Remove(_interacted);
    Unfollow();
}

void SleepingBag::TrySleep(IInteractable&, ICharacter& character) {
    ISleepControllerCC* controller = nullptr;
    if (!character.TryGetCC(controller)) return;
    // Followed anew for each use, so the bag never hears a sleep twice or one taken elsewhere.
    Follow(*controller);
    // Following comes before the request so that the handlers are in place when the sleep starts;
    // a refusal removes them again.
    if (!controller->TrySleep(*this)) Unfollow();
}

void SleepingBag::Follow(ISleepControllerCC& controller) {
    Unfollow();
    _controller = &controller;
    _startToken = controller.SleepStart.Add(
        [this](int32_t hours) { OnSleepStart.Invoke(engine::ActionArgument(hours)); });
    _endToken = controller.SleepEnd.Add([this](int32_t hours) {
        OnSleepEnd.Invoke(engine::ActionArgument(hours));
        Unfollow();
    });
}

// Can be called when nothing is followed: the controller reference is then empty and only the
// fields are reset.
void SleepingBag::Unfollow() {
    if (ISleepControllerCC* controller = _controller.Get()) {
        controller->SleepStart.Remove(_startToken);
        controller->SleepEnd.Remove(_endToken);
    }
    _controller = nullptr;
    _startToken = _endToken = 0;
}

CAMPER_DEFINE_FIELDS(SleepingBag)
