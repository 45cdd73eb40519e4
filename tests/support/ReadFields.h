#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Core/FieldContexts.h"
#include "engine/Core/Object.h"
#include "engine/Core/SceneObject.h"

namespace testing_support {

// Reads designer fields into `object` as content gives them, object references resolved by path from
// `root` ("" is the root itself).
inline void ReadFieldsIn(engine::Object& object, const nlohmann::json& json, engine::SceneObject& root) {
    engine::ReadContext context;
    context.findObject = [&root](std::string_view path) -> engine::SceneObject* {
        engine::Transform* found = root.GetTransform().Find(path);
        return found ? &found->GetSceneObject() : nullptr;
    };
    object.ReadFields(json, context);
}

}  // namespace testing_support
