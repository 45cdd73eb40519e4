#pragma once

#include "engine/Content/FieldMacros.h"
#include "foundation/Definitions/DataIdReference.h"
#include "survival/Building/BuildMaterialDefinition.h"
#include "survival/Inventory/ItemData.h"

// What the item gives when it is put into a construction.
class BuildMaterialData final : public ItemData {
    CAMPER_FIELDS(BuildMaterialData, ItemData, _buildMaterial, _materialCount)

public:
    DataIdReference<BuildMaterialDefinition> BuildMaterial() const { return _buildMaterial; }
    int MaterialCount() const { return _materialCount; }

private:
    // The material it counts as; none makes it useless for building.
    DataIdReference<BuildMaterialDefinition> _buildMaterial;
    // Units of that material one item provides.
    int _materialCount = 1;
};
