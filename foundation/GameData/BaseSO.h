#pragma once

#include <cstdint>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"

// An entry of one of the game's catalogues (a map scene, a vehicle). Its "Name" is the asset's own
// name; saved ids in the player state refer to `id`.
class BaseSO : public engine::DataAsset {
public:
    void ReadFields(const nlohmann::json& json, engine::ReadContext& context) override;
    void WriteFields(nlohmann::json& json, engine::WriteContext& context) const override;
    void CopyFieldsFrom(const engine::Object& source, engine::CopyContext& context) override;

    // Unique within its list; the first entry wins where a designer repeats one.
    int32_t id = 0;
};
