#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/Content/FieldMacros.h"
#include "engine/Content/TypeRegistry.h"
#include "engine/Core/Object.h"

namespace engine {

// Designer data with fields. Loaded assets belong to the resource cache for the run; fresh ones
// (CreateInstance) and copies (Clone) belong to whoever made them.
class DataAsset : public Object {
public:
    // The resource path it was loaded from; empty for assets made in code.
    const std::string& ResourcePath() const { return _resourcePath; }

    // A fresh asset with the code's defaults.
    template <class T>
    static std::unique_ptr<T> CreateInstance() {
        return std::make_unique<T>();
    }

    // A copy with the same field values; null (and an error) when the type is not registered.
    std::unique_ptr<DataAsset> Clone() const;
    template <class T>
    std::unique_ptr<T> CloneAs() const {
        auto copy = Clone();
        if (auto* typed = dynamic_cast<T*>(copy.get())) {
            copy.release();
            return std::unique_ptr<T>(typed);
        }
        return nullptr;
    }

    // Reads the fields from a JSON object; the "$type" member, if any, is ignored.
    void LoadFromJson(const nlohmann::json& json, const std::string& fileForMessages = "(memory)");
    nlohmann::json SaveToJson() const;

private:
    friend class Resources;
    std::string _resourcePath;
};

}  // namespace engine
