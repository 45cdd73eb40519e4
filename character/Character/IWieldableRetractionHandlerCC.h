#pragma once

#include <limits>

#include "character/Character/ICharacter.h"
#include "character/Character/ICharacterComponent.h"
#include "engine/Core/Runtime.h"

// The character's retraction handler: how close the nearest obstacle is in front of the view. The
// hands' retraction motion reads it; the wieldables build it.
class IWieldableRetractionHandlerCC : public ICharacterComponent {
    CAMPER_CC_INTERFACE(IWieldableRetractionHandlerCC)

public:
    // Distance along the view's forward direction to the closest obstacle, refreshed every physics step
    // while a wieldable is held.
    virtual float ClosestObjectDistance() const = 0;

    // The character's handler, or the stand-in that sees nothing in the way.
    static IWieldableRetractionHandlerCC& Of(const ICharacter& character);
};

// The stand-in belongs to no object; each runtime has its own, gone with it.
class NullWieldableRetractionHandlerCC final : public SceneBehaviour, public IWieldableRetractionHandlerCC {
public:
    static NullWieldableRetractionHandlerCC& Instance() {
        return engine::Service<NullWieldableRetractionHandlerCC>();
    }
    // Nothing in the way, so nothing is ever pulled back.
    float ClosestObjectDistance() const override { return std::numeric_limits<float>::max(); }
};

inline IWieldableRetractionHandlerCC& IWieldableRetractionHandlerCC::Of(const ICharacter& character) {
    if (auto* handler = character.GetCC<IWieldableRetractionHandlerCC>()) return *handler;
    return NullWieldableRetractionHandlerCC::Instance();
}
