#pragma once

#include "character/Camera/IBodyLeanHandlerCC.h"
#include "character/Input/PlayerInputBehaviour.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Core/Ref.h"

// The player's lean input: it knows the lean handler, and no binding drives it yet, so the body stays
// upright unless a caller leans it.
class FPSBodyLeanInput final : public PlayerInputBehaviour {
    CAMPER_FIELDS(FPSBodyLeanInput, PlayerInputBehaviour, _leanHandler)

public:
    IBodyLeanHandlerCC* LeanHandler() const { return _leanHandler.Get(); }

private:
    engine::Ref<IBodyLeanHandlerCC> _leanHandler;
};
