/*
 * Converts rotations, colours, curves, gradients and references between JSON and engine values.
 * The value readers throw on a wrong shape and assign their target only once everything is read,
 * so a refused value leaves the field as it was; FieldRefused logs the reason. The reference
 * resolvers log through the context and return null instead. An asset reference is written as a
 * plain path string, a scene object or component as an object holding a path relative to the
 * tree's root, which is the form ResolveObjectReference reads.
 */
#include "engine/Content/Serialization.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Content/DataAsset.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Log.h"
#include "engine/Core/SceneObject.h"
#include "engine/Files/JsonText.h"
#include "engine/Math/Quat.h"

namespace engine {

void ReadContext::Problem(std::string_view message) const {
    Log::Error(fmt::format("{}: {}", file.empty() ? "(content)" : file, message));
}

// Walks up from the object and puts each parent's name in front, stopping before the root. For
// Button in Panel below the root, the path is "Button", then "Panel/Button". The root itself gives
// an empty path, and an object outside the root's tree gives the names of all its ancestors.
std::string WriteContext::PathOf(const SceneObject& object) const {
    std::string path;
    for (const SceneObject* o = &object; o && o != root; o = o->Parent())
        path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path;
}

void FieldRefused(const ReadContext& context, const char* name, const nlohmann::json& value,
                  const std::exception& why) {
    context.Problem(fmt::format("field '{}' keeps its default: {} (the file gives {})", name, JsonErrorReason(why),
                                JsonPreview(value)));
}

// Three numbers are Euler angles and four are a quaternion, which need not have unit length.
void Serializer<glm::quat>::Read(const nlohmann::json& j, glm::quat& q, ReadContext&) {
    using detail::ReadReal;
    if (j.is_array() && j.size() == 3) {
        q = Quat::Euler(ReadReal<float>(j[0]), ReadReal<float>(j[1]), ReadReal<float>(j[2]));
    } else if (j.is_array() && j.size() == 4) {
        // Normalised in doubles: the squares of large floats would overflow a float.
        const glm::dvec4 v(ReadReal<float>(j[0]), ReadReal<float>(j[1]), ReadReal<float>(j[2]), ReadReal<float>(j[3]));
        const double length = glm::length(v);
        // Dividing by zero would give NaN. The squares of even the smallest floats are above zero
        // in a double, so only four real zeros end up here.
        if (length == 0.0) throw std::invalid_argument("a rotation of four numbers cannot be all zeros");
        // The file lists w last, but the constructor is given it first. [0, 0, 3, 4] has length 5
        // and becomes w 0.8, z 0.6.
        q = glm::quat(static_cast<float>(v.w / length), static_cast<float>(v.x / length),
                      static_cast<float>(v.y / length), static_cast<float>(v.z / length));
    } else {
        throw std::invalid_argument("a rotation is [x, y, z] in degrees or [x, y, z, w]");
    }
}

// Writes the three-number form, so a rotation read from four numbers comes back as angles.
nlohmann::json Serializer<glm::quat>::Write(const glm::quat& q, WriteContext&) {
    glm::vec3 e = Quat::EulerAngles(q);
    return nlohmann::json::array({e.x, e.y, e.z});
}

void Serializer<Color>::Read(const nlohmann::json& j, Color& c, ReadContext&) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw std::invalid_argument("a colour is [r, g, b] or [r, g, b, a]");
    using detail::ReadReal;
    // Without a fourth number the colour is opaque: [1, 0, 0] gets alpha 1.
    c = Color(ReadReal<float>(j[0]), ReadReal<float>(j[1]), ReadReal<float>(j[2]),
              j.size() == 4 ? ReadReal<float>(j[3]) : 1.0f);
}

nlohmann::json Serializer<Color>::Write(const Color& c, WriteContext&) {
    return nlohmann::json::array({c.r, c.g, c.b, c.a});
}

void Serializer<AnimationCurve>::Read(const nlohmann::json& j, AnimationCurve& curve, ReadContext&) {
    using detail::ReadReal;
    if (!j.is_array()) throw std::invalid_argument("a curve is a list of [time, value, inTangent, outTangent]");
    std::vector<Keyframe> keys;
    keys.reserve(j.size());
    for (const auto& key : j) {
        if (!key.is_array() || (key.size() != 2 && key.size() != 4))
            throw std::invalid_argument("a curve key is [time, value] or [time, value, inTangent, outTangent]");
        // A key of two numbers gets flat tangents: [0.5, 1] is time 0.5, value 1 and both tangents
        // 0.
        const float in = key.size() == 4 ? ReadReal<float>(key[2]) : 0.0f;
        const float outTangent = key.size() == 4 ? ReadReal<float>(key[3]) : 0.0f;
        keys.emplace_back(ReadReal<float>(key[0]), ReadReal<float>(key[1]), in, outTangent);
    }
    // Added in time order, each key lands at the end: keys listed backwards cost no quadratic shuffle.
    // Stable, so of two keys at one time the first listed stays, as AddKey keeps it.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    AnimationCurve out;
    for (const Keyframe& key : keys) out.AddKey(key);
    curve = out;
}

// Writes four numbers for each key, also for keys that were read from two.
nlohmann::json Serializer<AnimationCurve>::Write(const AnimationCurve& curve, WriteContext&) {
    nlohmann::json j = nlohmann::json::array();
    for (const Keyframe& k : curve.Keys()) j.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return j;
}

void Serializer<Gradient>::Read(const nlohmann::json& j, Gradient& gradient, ReadContext&) {
    using detail::ReadReal;
    // The key is tested before it is indexed, because operator[] on a const JSON object requires
    // the key to exist.
    if (!j.is_object() || !j.contains("colors") || !j["colors"].is_array())
        throw std::invalid_argument("a gradient is {\"colors\": [[time, r, g, b], ...], \"alphas\": [[time, a], ...]}");
    std::vector<GradientColorKey> colors;
    for (const auto& key : j["colors"]) {
        if (!key.is_array() || key.size() != 4) throw std::invalid_argument("a gradient colour key is [time, r, g, b]");
        // The time comes first in the file but last in the struct: [0.5, 1, 0, 0] is red at time
        // 0.5. Alpha is fixed at 1 here, as transparency has its own keys.
        colors.push_back({Color(ReadReal<float>(key[1]), ReadReal<float>(key[2]), ReadReal<float>(key[3]), 1.0f),
                          ReadReal<float>(key[0])});
    }
    std::vector<GradientAlphaKey> alphas;
    // Alphas may be left out, and SetKeys then gets an empty list; an entry of the wrong shape
    // refuses the whole gradient.
    if (const auto it = j.find("alphas"); it != j.end()) {
        if (!it->is_array()) throw std::invalid_argument("a gradient's alphas are a list of [time, alpha]");
        for (const auto& key : *it) {
            if (!key.is_array() || key.size() != 2) throw std::invalid_argument("a gradient alpha key is [time, alpha]");
            alphas.push_back({ReadReal<float>(key[1]), ReadReal<float>(key[0])});
        }
    }
    Gradient out;
    out.SetKeys(colors, alphas);
    const auto fixed = j.find("fixed");
    // More lenient than the keys: a "fixed" that is missing or not a boolean means Blend and does
    // not throw. The type is tested first because get<bool> throws on other types.
    out.SetMode(fixed != j.end() && fixed->is_boolean() && fixed->get<bool>() ? GradientMode::Fixed : GradientMode::Blend);
    gradient = out;
}

nlohmann::json Serializer<Gradient>::Write(const Gradient& gradient, WriteContext&) {
    nlohmann::json colors = nlohmann::json::array();
    for (const GradientColorKey& k : gradient.ColorKeys()) colors.push_back({k.time, k.color.r, k.color.g, k.color.b});
    nlohmann::json alphas = nlohmann::json::array();
    for (const GradientAlphaKey& k : gradient.AlphaKeys()) alphas.push_back({k.time, k.alpha});
    nlohmann::json j = {{"colors", colors}, {"alphas", alphas}};
    // Written only for Fixed, since the reader takes a missing key as Blend.
    if (gradient.Mode() == GradientMode::Fixed) j["fixed"] = true;
    return j;
}

// The target's type is not checked here. An asset that refers back to itself while its fields are
// being read gets the cached object, whose fields may be only partly filled.
Object* ResolveAssetReference(std::string_view path, ReadContext& context) {
    Object* target = Resources::LoadObject(path);
    if (!target) context.Problem(fmt::format("refers to the missing asset '{}'", path));
    return target;
}

// Finds the object by its path, then, when the field wants a component, searches that object's
// components. The accepts callback decides whether a candidate suits the field.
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
    // An unknown name has to stop here: a null wanted means that no type was named, and the loop
    // below would take any component the field accepts.
    if (!typeName.empty() && !wanted) {
        context.Problem(fmt::format("refers to the unknown component type '{}'", typeName));
        return nullptr;
    }
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* component = object->ComponentAt(i);
        // A named type must match exactly, so a component of a derived class is passed over. With
        // no name, the first accepted component wins.
        if (wanted && std::type_index(typeid(*component)) != wanted->type) continue;
        if (accepts(*component)) return component;
    }
    context.Problem(fmt::format("the object '{}' has no {} for this reference", path,
                                typeName.empty() ? "component of the field's type" : typeName));
    return nullptr;
}

// Returns JSON null for a target that cannot be named in the file, such as an asset without a
// resource path.
nlohmann::json WriteObjectReference(const Object* target, WriteContext& context) {
    if (!target) return nullptr;
    if (auto* asset = dynamic_cast<const DataAsset*>(target)) {
        if (asset->ResourcePath().empty()) return nullptr;
        return asset->ResourcePath();
    }
    const SceneObject* object = dynamic_cast<const SceneObject*>(target);
    const Component* component = dynamic_cast<const Component*>(target);
    // A component is found through its owner, so the path is the owner's and the type name is
    // added below.
    if (component) object = &component->GetSceneObject();
    // The path is relative to the root, so it can only name objects in the tree being written.
    if (!object || !context.root || !object->GetTransform().IsChildOf(context.root->GetTransform())) return nullptr;
    nlohmann::json j = {{"object", context.PathOf(*object)}};
    if (component) {
        std::string type = TypeRegistry::NameOf(*component);
        // With an empty type name the key is left out, and reading takes the first component that
        // the field accepts.
        if (!type.empty()) j["component"] = type;
    }
    return j;
}

}  // namespace engine
