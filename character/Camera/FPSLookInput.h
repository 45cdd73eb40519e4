#pragma once

#include "character/Camera/ILookHandlerCC.h"
#include "character/Input/PlayerInputBehaviour.h"
#include "engine/Core/Ref.h"
#include "engine/Math/Types.h"

// The player's look input: hands the look handler a callback that reads the "Mouse X" and "Mouse Y" axes,
// every frame while enabled. Disabled (a menu is open), it reports no look input, so the view holds still.
class FPSLookInput final : public PlayerInputBehaviour {
public:
    // ("Mouse Y", "Mouse X"): the vertical axis first; zero while disabled.
    engine::Vector2 GetInput();

protected:
    void OnEnable() override;
    void OnBehaviourStart(ICharacter& character) override;
    void UpdateInput() override;

private:
    engine::Ref<ILookHandlerCC> _lookHandler;
    // The axes as last read: x "Mouse X", y "Mouse Y".
    engine::Vector2 _lookInputCF{0.0f};
};
