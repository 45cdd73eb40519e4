#pragma once

#include <string>

#include "foundation/Definitions/DataDefinition.h"

// A material constructions are built from (planks, nails, stone), in "BuildMaterials". The building
// layer adds its icon and use sound.
class BuildMaterialDefinition final : public DataDefinition<BuildMaterialDefinition> {
    CAMPER_FIELDS(BuildMaterialDefinition, DataDefinition<BuildMaterialDefinition>, _buildMaterialName)

public:
    const std::string& Name() const override { return _buildMaterialName; }
    void SetName(std::string name) override {
        _buildMaterialName = std::move(name);
        NameChanged();
    }

private:
    std::string _buildMaterialName;
};
