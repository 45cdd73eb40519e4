/*
 * Copies data assets and carries their fields to and from JSON, with the type registry supplying
 * the fresh object for a copy and the type name for saved data.
 */
#include "engine/Content/DataAsset.h"

#include <fmt/format.h>

#include "engine/Content/Serialization.h"
#include "engine/Core/Log.h"

namespace engine {

std::unique_ptr<DataAsset> DataAsset::Clone() const {
    const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*this)));
    if (!info) {
        Log::Error(fmt::format("The asset '{}' cannot be copied: its type is not registered.", Name()), this);
        return nullptr;
    }
    std::unique_ptr<Object> made = info->create();
    // The registry was searched by this object's dynamic type, so what it creates is a DataAsset
    // and the downcast holds.
    std::unique_ptr<DataAsset> copy(static_cast<DataAsset*>(made.release()));
    CopyContext context;
    copy->CopyFieldsFrom(*this, context);
    copy->SetName(Name());
    return copy;
}

void DataAsset::LoadFromJson(const nlohmann::json& json, const std::string& fileForMessages) {
    ReadContext context;
    context.file = fileForMessages;
    if (!json.is_object()) {
        context.Problem("an asset is a JSON object");
        return;
    }
    // Fields are refused one by one; this only keeps a reader written by hand from throwing past the load.
    try {
        ReadFields(json, context);
    } catch (const std::exception& e) {
        // Fields read before the exception keep their new values; nothing is rolled back here.
        context.Problem(fmt::format("its fields cannot be read: {}", e.what()));
    }
}

nlohmann::json DataAsset::SaveToJson() const {
    nlohmann::json json = nlohmann::json::object();
    // An unregistered type is written without this member.
    if (std::string type = TypeRegistry::NameOf(*this); !type.empty()) json["$type"] = type;
    WriteContext context;
    WriteFields(json, context);
    return json;
}

}  // namespace engine
