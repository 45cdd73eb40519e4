#pragma once

#include "character/Character/ICharacterComponent.h"
#include "engine/Core/Event.h"

class BuildMaterialDefinition;
class IConstructable;

// The character part that finds the unfinished construction the player faces and adds materials
// to it from the inventory.
class IConstructableBuilderCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IConstructableBuilderCC)

public:
    // Null when no unfinished construction is in view.
    virtual IConstructable* ConstructableInView() const = 0;
    virtual bool DetectionEnabled() const = 0;
    virtual void SetDetectionEnabled(bool enabled) = 0;
    // Raised with the new construction in view, null included.
    engine::Event<IConstructable*> ConstructableChanged;
    engine::Event<float> CancelConstructableProgressChanged;
    // Raised with the construction that took a unit.
    engine::Event<IConstructable&> BuildMaterialAdded;
    virtual void StartCancellingPreview() = 0;
    virtual void StopCancellingPreview() = 0;
    // One unit of the first material the inventory holds that the construction in view takes.
    virtual bool TryAddMaterialFromPlayer() = 0;
    virtual bool TryAddMaterial(const BuildMaterialDefinition* material) = 0;
};
