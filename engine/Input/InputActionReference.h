#pragma once

#include <string>

#include "engine/Content/FieldMacros.h"
#include "engine/Input/InputActionAsset.h"

namespace engine {

// A designer's pointer at one action of an actions asset:
//
//     "_escapeInput": {"_asset": "Input/GameInput", "_action": "UI/Escape"}
struct InputActionReference {
    CAMPER_RECORD(InputActionReference, _asset, _action)
    // The actions asset by resource path.
    Ref<InputActionAsset> _asset;
    // "Set/Action" within the asset.
    std::string _action;

    // Null when the asset is missing or has no such action.
    InputAction* Action() const { return _asset ? _asset->FindAction(_action) : nullptr; }
    // False only when nothing is named at all, so a named but missing action can be reported.
    bool IsSet() const { return _asset.Get() != nullptr || !_action.empty(); }
};

}  // namespace engine
