#include "character/Character/Player.h"

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

CAMPER_REGISTER_TYPE(Player)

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
    if (Player* existing = s_LocalPlayer.Get();
        existing && existing != this && existing->GetSceneObject().IsInLiveScene()) {
        _gaveWay = true;
        engine::Object::Destroy(&GetSceneObject());
        return;
    }
    s_LocalPlayer = this;
    LocalPlayerChanged.Raise();
    Character::OnCreate();
}

void Player::OnDestroy() {
    if (_gaveWay) return;
    Character::OnDestroy();
    if (s_LocalPlayer.Get() == this) s_LocalPlayer = nullptr;
}

CAMPER_DEFINE_FIELDS(Player)
