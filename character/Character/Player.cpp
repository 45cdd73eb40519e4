/*
 * Keeps one player as the local player of the runtime and maps body points to its transforms.
 * OnCreate claims the place or gives way to a live player already there, and OnDestroy frees it.
 */
#include "character/Character/Player.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Runtime.h"

CAMPER_REGISTER_TYPE(Player)

namespace {
struct LocalPlayerState {
    engine::Ref<Player> s_LocalPlayer;
    engine::Event<> LocalPlayerChanged;
};
LocalPlayerState& State() { return engine::Service<LocalPlayerState>(); }
}  // namespace

Player* Player::LocalPlayer() {
    // Read where no runtime exists (a front end after its run), there is simply no player.
    LocalPlayerState* state = engine::FindService<LocalPlayerState>();
    // FindService is used here because State() would need a runtime to hold the service.
    return state ? state->s_LocalPlayer.Get() : nullptr;
}

engine::Event<>& Player::LocalPlayerChanged() { return State().LocalPlayerChanged; }

engine::Transform& Player::GetTransformOfBodyPoint(BodyPoint point) const {
    const engine::Ref<engine::Transform>* chosen = &_feetTransform;
    switch (point) {
        case BodyPoint::Head: chosen = &_headTransform; break;
        case BodyPoint::Torso: chosen = &_torsoTransform; break;
        case BodyPoint::Hands: chosen = &_handsTransform; break;
        default: break;
    }
    if (engine::Transform* t = chosen->Get()) return *t;
    return GetTransform();
}

void Player::OnCreate() {
    // A player whose scene is closing (another scene replaced it this frame) no longer counts.
    LocalPlayerState& state = State();
    if (Player* existing = state.s_LocalPlayer.Get();
        existing && existing != this && existing->GetSceneObject().IsInLiveScene()) {
        // Set before Destroy, since OnDestroy and subclasses read it to skip the teardown of a
        // setup that never took place.
        _gaveWay = true;
        engine::Object::Destroy(&GetSceneObject());
        return;
    }
    state.s_LocalPlayer = this;
    state.LocalPlayerChanged.Raise();
    Character::OnCreate();
}

void Player::OnDestroy() {
    if (_gaveWay) return;
    Character::OnDestroy();
    LocalPlayerState& state = State();
    // A newer player may have taken the place while this one's scene was closing; its claim must
    // survive.
    if (state.s_LocalPlayer.Get() == this) state.s_LocalPlayer = nullptr;
}

CAMPER_DEFINE_FIELDS(Player)
