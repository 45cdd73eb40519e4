#pragma once

#include "character/Character/CharacterBehaviour.h"
#include "survival/Wieldables/ICarriableControllerCC.h"

// The player's carry controller until carrying is built: the hands carry nothing. Tests set what it
// answers.
class CarriableControllerStandIn final : public CharacterBehaviour, public ICarriableControllerCC {
public:
    bool IsCarrying() const override { return _isCarrying; }
    int32_t CarryCount() const override { return _carryCount; }
    void SetIsCarrying(bool carrying) { _isCarrying = carrying; }
    void SetCarryCount(int32_t count) { _carryCount = count; }

private:
    bool _isCarrying = false;
    int32_t _carryCount = 0;
};
