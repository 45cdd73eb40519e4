#pragma once

#include "character/Character/ICharacterComponent.h"

// The fields of view of the world camera and of the view model (the hands and what they hold), which
// held items zoom for aiming.
class IFOVHandlerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IFOVHandlerCC)

public:
    // Degrees, as the camera shows it now.
    virtual float CameraFOV() const = 0;
    virtual float ViewModelFOV() const = 0;
    virtual float ViewModelSize() const = 0;
    virtual void SetViewModelSize(float size) = 0;
    // The camera eases to the field-of-view option times `fovMod` over `duration` seconds, after
    // `delay` seconds of game time.
    virtual void SetCameraFOV(float fovMod, float duration, float delay) = 0;
    virtual void SetViewModelFOV(float fov, float duration, float delay) = 0;
};
