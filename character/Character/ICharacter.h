#pragma once

#include <string>

#include "character/Audio/IAudioPlayer.h"
#include "character/Character/BodyPoint.h"
#include "character/Character/ICharacterComponent.h"
#include "character/Character/IInventory.h"
#include "character/Damage/IDamageSource.h"
#include "character/Damage/IHealthManager.h"
#include "engine/Core/Event.h"

// A character: one object hierarchy whose parts are reached by their component interfaces.
class ICharacter : public IDamageSource, public virtual ISceneBehaviour {
public:
    virtual const std::string& Name() const = 0;
    // Never null.
    virtual IAudioPlayer& AudioPlayer() const = 0;
    virtual IHealthManager* HealthManager() const = 0;
    virtual IInventory* Inventory() const = 0;
    engine::Event<ICharacter&> Destroyed;
    virtual engine::Transform& GetTransformOfBodyPoint(BodyPoint point) const = 0;

    // The part stored under the component interface T; null when none serves it.
    template <class T>
    T* GetCC() const {
        return dynamic_cast<T*>(FindCC(typeid(T)));
    }
    template <class T>
    bool TryGetCC(T*& component) const {
        component = GetCC<T>();
        return component != nullptr;
    }

protected:
    virtual ICharacterComponent* FindCC(std::type_index componentInterface) const = 0;
};
