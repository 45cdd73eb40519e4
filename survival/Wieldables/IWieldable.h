#pragma once

#include "character/Character/ICharacter.h"
#include "character/Character/ISceneBehaviour.h"
#include "character/Movement/MovementModifierGroup.h"
#include "engine/Core/Event.h"
#include "engine/Routines/Routine.h"

class IAnimator;
class IWieldableMotion;

// Whatever the character holds in the hands, empty hands included. Only the wieldables controller
// equips and holsters one, waiting for each routine to end.
class IWieldable : public virtual ISceneBehaviour {
public:
    virtual ICharacter* Character() const = 0;
    // Null without a motion component.
    virtual IWieldableMotion* Motion() const = 0;
    // Null without an animator.
    virtual IAnimator* Animation() const = 0;
    // Null until a character or an audio player of its own is known.
    virtual IAudioPlayer* AudioPlayer() const = 0;
    virtual bool IsGeometryVisible() const = 0;
    virtual void SetIsGeometryVisible(bool visible) = 0;
    virtual void SetCharacter(ICharacter* character) = 0;
    virtual engine::Routine Equip() = 0;
    // `holsterSpeed` is above 0; the controller hands it in within 0.25..5.
    virtual engine::Routine Holster(float holsterSpeed) = 0;

    // The wieldable's own object; null for empty hands, which have none.
    virtual engine::SceneObject* WieldableObject() const = 0;
};

// What the crosshair display reads of a wieldable.
class ICrosshairHandler {
public:
    virtual ~ICrosshairHandler() = default;
    virtual int CrosshairIndex() const = 0;
    virtual void SetCrosshairIndex(int index) = 0;
    // 0 to 1.
    virtual float Accuracy() const = 0;
    virtual void ResetCrosshair() = 0;
    virtual bool IsCrosshairActive() const = 0;

    // The new index, raised only when it changed.
    engine::Event<int> CrosshairChanged;
};

// A wieldable's share of the character's movement speed while it is in the hands.
class IMovementSpeedHandler {
public:
    virtual ~IMovementSpeedHandler() = default;
    virtual MovementModifierGroup& SpeedModifier() = 0;
};
