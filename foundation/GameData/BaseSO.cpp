/*
 * Reads, writes and copies an entry's id and name by hand, after the DataAsset part, with the name
 * going through Name() and SetName() instead of a field of its own.
 */
#include "foundation/GameData/BaseSO.h"

#include <string>

#include "engine/Content/Serialization.h"

void BaseSO::ReadFields(const nlohmann::json& json, engine::ReadContext& context) {
    DataAsset::ReadFields(json, context);
    engine::ReadField(json, "id", id, context);
    // The designer's "Name" is the asset's name, so the entry shows under it everywhere.
    std::string name = Name();
    engine::ReadField(json, "Name", name, context);
    SetName(std::move(name));
}

void BaseSO::WriteFields(nlohmann::json& json, engine::WriteContext& context) const {
    DataAsset::WriteFields(json, context);
    engine::WriteField(json, "id", id, context);
    engine::WriteField(json, "Name", Name(), context);
}

void BaseSO::CopyFieldsFrom(const engine::Object& source, engine::CopyContext& context) {
    DataAsset::CopyFieldsFrom(source, context);
    // The cast is unchecked, so the source must be a BaseSO.
    const auto& other = static_cast<const BaseSO&>(source);
    id = other.id;
    // Goes through the setter, as reading does.
    SetName(other.Name());
}
