#pragma once

#include "engine/Core/Runtime.h"
#include "survival/Wieldables/IWieldable.h"

// Empty hands: no object, no character, nothing to show; equipping and holstering end at once. One is
// shared by every controller of a runtime.
class NullWieldable final : public SceneBehaviour, public IWieldable {
public:
    static NullWieldable& Instance() { return engine::Service<NullWieldable>(); }

    ICharacter* Character() const override { return nullptr; }
    IWieldableMotion* Motion() const override { return nullptr; }
    IAnimator* Animation() const override { return nullptr; }
    IAudioPlayer* AudioPlayer() const override { return nullptr; }
    bool IsGeometryVisible() const override { return false; }
    void SetIsGeometryVisible(bool) override {}
    void SetCharacter(ICharacter*) override {}
    engine::Routine Equip() override { co_return; }
    engine::Routine Holster(float) override { co_return; }
    engine::SceneObject* WieldableObject() const override { return nullptr; }
};
