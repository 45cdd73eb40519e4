#include "engine/Content/Serialization.h"

#include <fmt/format.h>

#include "engine/Content/DataAsset.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Math/Quat.h"

namespace engine {

void ReadContext::Problem(std::string_view message) const {
    Log::Error(fmt::format("{}: {}", file.empty() ? "(content)" : file, message));
}

std::string WriteContext::PathOf(const SceneObject& object) const {
    std::string path;
    for (const SceneObject* o = &object; o && o != root; o = o->Parent())
        path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path;
}

void Serializer<glm::quat>::Read(const nlohmann::json& j, glm::quat& q, ReadContext&) {
    if (j.is_array() && j.size() == 3) {
        q = Quat::Euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    } else if (j.is_array() && j.size() == 4) {
        q = glm::normalize(glm::quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>()));
    } else {
        throw std::invalid_argument("a rotation is [x, y, z] in degrees or [x, y, z, w]");
    }
}

nlohmann::json Serializer<glm::quat>::Write(const glm::quat& q, WriteContext&) {
    glm::vec3 e = Quat::EulerAngles(q);
    return nlohmann::json::array({e.x, e.y, e.z});
}

void Serializer<Color>::Read(const nlohmann::json& j, Color& c, ReadContext&) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw std::invalid_argument("a colour is [r, g, b] or [r, g, b, a]");
    c = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
}

nlohmann::json Serializer<Color>::Write(const Color& c, WriteContext&) {
    return nlohmann::json::array({c.r, c.g, c.b, c.a});
}

void Serializer<AnimationCurve>::Read(const nlohmann::json& j, AnimationCurve& curve, ReadContext&) {
    if (!j.is_array()) throw std::invalid_argument("a curve is a list of [time, value, inTangent, outTangent]");
    AnimationCurve out;
    for (const auto& key : j) {
        if (!key.is_array() || (key.size() != 2 && key.size() != 4))
            throw std::invalid_argument("a curve key is [time, value] or [time, value, inTangent, outTangent]");
        float in = key.size() == 4 ? key[2].get<float>() : 0.0f;
        float outTangent = key.size() == 4 ? key[3].get<float>() : 0.0f;
        out.AddKey(Keyframe(key[0].get<float>(), key[1].get<float>(), in, outTangent));
    }
    curve = out;
}

nlohmann::json Serializer<AnimationCurve>::Write(const AnimationCurve& curve, WriteContext&) {
    nlohmann::json j = nlohmann::json::array();
    for (const Keyframe& k : curve.Keys()) j.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return j;
}

Object* ResolveAssetReference(std::string_view path, ReadContext& context) {
    Object* target = Resources::LoadObject(path);
    if (!target) context.Problem(fmt::format("refers to the missing asset '{}'", path));
    return target;
}

Object* ResolveObjectReference(const nlohmann::json& value, ReadContext& context, bool wantsComponent,
                               const std::function<bool(const Object&)>& accepts) {
    auto objectPath = value.find("object");
    if (objectPath == value.end() || !objectPath->is_string()) {
        context.Problem("an object reference is {\"object\": path}");
        return nullptr;
    }
    const std::string path = objectPath->get<std::string>();
    if (!context.findObject) {
        context.Problem(fmt::format("the object reference '{}' has no tree to look in", path));
        return nullptr;
    }
    SceneObject* object = context.findObject(path);
    if (!object) {
        context.Problem(fmt::format("refers to the missing object '{}'", path));
        return nullptr;
    }
    if (!wantsComponent) {
        if (accepts(*object)) return object;
        context.Problem(fmt::format("the object '{}' is not what the field takes", path));
        return nullptr;
    }
    std::string typeName;
    if (auto c = value.find("component"); c != value.end() && c->is_string()) typeName = c->get<std::string>();
    const TypeInfo* wanted = typeName.empty() ? nullptr : TypeRegistry::Find(typeName);
    if (!typeName.empty() && !wanted) {
        context.Problem(fmt::format("refers to the unknown component type '{}'", typeName));
        return nullptr;
    }
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* component = object->ComponentAt(i);
        if (wanted && std::type_index(typeid(*component)) != wanted->type) continue;
        if (accepts(*component)) return component;
    }
    context.Problem(fmt::format("the object '{}' has no {} for this reference", path,
                                typeName.empty() ? "component of the field's type" : typeName));
    return nullptr;
}

nlohmann::json WriteObjectReference(const Object* target, WriteContext& context) {
    if (!target) return nullptr;
    if (auto* asset = dynamic_cast<const DataAsset*>(target)) {
        if (asset->ResourcePath().empty()) return nullptr;
        return asset->ResourcePath();
    }
    const SceneObject* object = dynamic_cast<const SceneObject*>(target);
    const Component* component = dynamic_cast<const Component*>(target);
    if (component) object = &component->GetSceneObject();
    if (!object || !context.root || !object->GetTransform().IsChildOf(context.root->GetTransform())) return nullptr;
    nlohmann::json j = {{"object", context.PathOf(*object)}};
    if (component) {
        std::string type = TypeRegistry::NameOf(*component);
        if (!type.empty()) j["component"] = type;
    }
    return j;
}

}  // namespace engine
