/*
 * Adds the first-person shake handler and the head and hands motion parts to a character.
 */
#pragma once

#include "character/Camera/IShakeHandler.h"
#include "character/Character/ICharacter.h"
#include "character/Motion/IMotionDataHandler.h"
#include "character/Motion/IMotionMixer.h"

/* Derived virtually, so a class that also inherits Character, such as FPSPlayer, still holds a
   single ICharacter. */
class IFPSCharacter : public virtual ICharacter {
public:
    virtual IShakeHandler* ShakeHandler() const = 0;
    virtual IMotionMixer* HeadMotionMixer() const = 0;
    virtual IMotionMixer* HandsMotionMixer() const = 0;
    virtual IMotionDataHandler* HeadMotionDataHandler() const = 0;
    virtual IMotionDataHandler* HandsMotionDataHandler() const = 0;
};
