#pragma once

#include <string>

#include "engine/Content/FieldMacros.h"
#include "engine/Math/Types.h"

// One object a spawner makes: a template by its content key, placed at an offset under the spawner.
struct AddressableObjectData {
    CAMPER_RECORD(AddressableObjectData, assetReference, offset)

    // A key of assets/AssetKeys.json that names a template; empty is skipped with a warning.
    std::string assetReference;
    // Metres in the spawner's space.
    engine::Vector3 offset{0.0f};
};
