#pragma once

#include "character/Character/Character.h"
#include "engine/Content/FieldMacros.h"

// The local player's character: there is at most one; a second one destroys itself when created.
class Player : public Character {
    CAMPER_FIELDS(Player, Character, _headTransform, _torsoTransform, _feetTransform, _handsTransform, _name)

public:
    // The display name, which is also its name as a damage source.
    const std::string& Name() const override { return _name; }
    // Stores the display name; the object keeps its own name.
    void SetName(std::string name) override { _name = std::move(name); }

    // Head, torso and hands have their own transforms; every other point is the feet. Falls back to
    // the player's own transform where none is set.
    engine::Transform& GetTransformOfBodyPoint(BodyPoint point) const override;

    // The local player of the current runtime; null when there is none.
    static Player* LocalPlayer();
    // Raised when a player becomes the local player; its listeners go with the runtime.
    static engine::Event<>& LocalPlayerChanged();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    // A player that gave way to an existing one takes no further part.
    bool GaveWay() const { return _gaveWay; }

private:
    // Transforms of the body points, set in the editor; the root's transform stands in for an unset one.
    engine::Ref<engine::Transform> _headTransform;
    engine::Ref<engine::Transform> _torsoTransform;
    engine::Ref<engine::Transform> _feetTransform;
    engine::Ref<engine::Transform> _handsTransform;
    // Display name; empty until set in the editor or by SetName.
    std::string _name;

    bool _gaveWay = false;
};
