/*
 * Converts field values to and from JSON and copies them between objects, through one template,
 * Serializer<T>, with a Read, Write and Copy for each kind of value. The field list functions
 * visit the members a type declares and hand each one to ReadField, WriteField or CopyField, which
 * pick the Serializer by the member's type; records and lists call further Serializers for what
 * they hold. A Read that meets an unusable value throws, and ReadField catches it, so one bad
 * field is reported while the others are still read. The contexts carry what references need to be
 * resolved, written or remapped.
 */
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/Content/FieldMacros.h"
#include "engine/Core/FieldContexts.h"
#include "engine/Core/Object.h"
#include "engine/Core/Ref.h"
#include "engine/Files/JsonText.h"
#include "engine/Math/AnimationCurve.h"
#include "engine/Math/Gradient.h"
#include "engine/Math/Color.h"

namespace engine {

class SceneObject;
class Component;
class DataAsset;

// Resolving what a reference names. Defined with the resources and the object model.
Object* ResolveAssetReference(std::string_view path, ReadContext& context);
Object* ResolveObjectReference(const nlohmann::json& value, ReadContext& context, bool wantsComponent,
                               const std::function<bool(const Object&)>& accepts);
nlohmann::json WriteObjectReference(const Object* target, WriteContext& context);

namespace detail {
// Whole-number fields take whole numbers in their range only, real-number fields finite numbers their
// type holds (JsonWhole, JsonReal); anything else would be a silent truncation (or worse) of what the
// designer wrote.
template <class T>
T ReadWhole(const nlohmann::json& j) {
    if (std::optional<T> v = JsonWhole<T>(j)) return *v;
    // Only the message depends on this test: 300 for an 8-bit field is a whole number and so out
    // of range, while 2.5 or a text is not a whole number at all.
    throw std::invalid_argument(j.is_number_integer() ? "the number is out of range" : "expected a whole number");
}

template <class T>
T ReadReal(const nlohmann::json& j) {
    if (std::optional<T> v = JsonReal<T>(j)) return *v;
    // In the same way 1e300 for a float is a number but out of range; a text or a list is no
    // number.
    throw std::invalid_argument(j.is_number() ? "the number is out of range" : "expected a number");
}
}  // namespace detail

// The fallback for types without a specialisation below: numbers, bool, enums, and whatever the
// JSON library converts by itself, such as std::string. The unnamed second parameter gives partial
// specialisations room for an enable_if condition.
template <class T, class>
struct Serializer {
    static void Read(const nlohmann::json& j, T& value, ReadContext&) {
        // bool counts as integral in C++, so it is kept out of this branch; get<bool>() at the end
        // takes only true or false and throws on a number. An enum is read as a number in the
        // range of its underlying type.
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
            value = detail::ReadWhole<T>(j);
        else if constexpr (std::is_enum_v<T>)
            value = static_cast<T>(detail::ReadWhole<std::underlying_type_t<T>>(j));
        else if constexpr (std::is_floating_point_v<T>)
            value = detail::ReadReal<T>(j);
        else
            value = j.get<T>();
    }
    static nlohmann::json Write(const T& value, WriteContext&) { return nlohmann::json(value); }
    static void Copy(T& to, const T& from, CopyContext&) { to = from; }
};

// A type with these three methods is a record, and the constrained Serializer below is chosen for
// it instead of the fallback.
template <class T>
concept FieldRecord = requires(T& t, const T& c, const nlohmann::json& j, nlohmann::json& out, ReadContext& r,
                               WriteContext& w, CopyContext& k) {
    t.ReadFields(j, r);
    c.WriteFields(out, w);
    t.CopyFieldsFrom(c, k);
};

// One line for a field whose value cannot be used: the file, the field, why, and a short form of the value.
void FieldRefused(const ReadContext& context, const char* name, const nlohmann::json& value, const std::exception& why);

template <class T>
void ReadField(const nlohmann::json& json, const char* name, T& field, ReadContext& context) {
    // A missing key is no error: the field keeps the value it had, which is how defaults and a
    // template's values survive a partial entry.
    auto it = json.find(name);
    if (it == json.end()) return;
    try {
        // Reading goes into a copy, so a Read that throws halfway leaves the field untouched. The
        // copy starts from the present value, not from a blank one: a record holding x 1 and y 2,
        // read from {"x": 5}, becomes x 5 and y 2.
        T value = field;
        Serializer<T>::Read(*it, value, context);
        field = std::move(value);
    } catch (const std::exception& e) {
        // The JSON library's own type errors derive from std::exception as well, so they end here
        // too and the caller goes on with its next field.
        FieldRefused(context, name, *it, e);
    }
}

template <class T>
void WriteField(nlohmann::json& json, const char* name, const T& field, WriteContext& context) {
    // Replaces an entry of the same name. The target must be an object, or null, which becomes an
    // object here.
    json[name] = Serializer<T>::Write(field, context);
}

template <class T>
void CopyField(T& to, const T& from, CopyContext& context) {
    Serializer<T>::Copy(to, from, context);
}

// What CAMPER_FIELDS and CAMPER_RECORD declare: each field by name, through a pointer to it.
struct FieldAccess {
    template <class T, class V>
    static void Visit(V&& visit) {
        // The visitor is passed on as an lvalue, so it can be called once for each field.
        T::CamperVisitFields_(visit);
    }
};

template <class T>
void ReadFieldList(const nlohmann::json& json, T& object, ReadContext& context) {
    // The member pointer applied to the object gives the field itself, and its type selects the
    // Serializer. Keys in the JSON that no field is named after are never looked at.
    FieldAccess::Visit<T>([&](const char* name, auto member) { ReadField(json, name, object.*member, context); });
}

template <class T>
void WriteFieldList(nlohmann::json& json, const T& object, WriteContext& context) {
    FieldAccess::Visit<T>([&](const char* name, auto member) { WriteField(json, name, object.*member, context); });
}

template <class T>
void CopyFieldList(T& to, const T& from, CopyContext& context) {
    FieldAccess::Visit<T>([&](const char*, auto member) { CopyField(to.*member, from.*member, context); });
}

// ---- records: plain structs with CAMPER_RECORD ----
template <FieldRecord T>
struct Serializer<T> {
    static void Read(const nlohmann::json& j, T& value, ReadContext& c) {
        // ReadField finds nothing in a value that is not an object, so without this check a number
        // or a list would pass as a record with all its fields left out.
        if (!j.is_object()) throw std::invalid_argument("expected an object");
        value.ReadFields(j, c);
    }
    static nlohmann::json Write(const T& value, WriteContext& c) {
        nlohmann::json j = nlohmann::json::object();
        value.WriteFields(j, c);
        return j;
    }
    static void Copy(T& to, const T& from, CopyContext& c) { to.CopyFieldsFrom(from, c); }
};

// ---- lists ----
template <class T>
struct Serializer<std::vector<T>, std::enable_if_t<!std::is_same_v<T, bool>>> {
    // One bad element throws and so refuses the whole list. The result is gathered apart and moved
    // in at the end, so the old list stays whole until then.
    static void Read(const nlohmann::json& j, std::vector<T>& value, ReadContext& c) {
        if (!j.is_array()) throw std::invalid_argument("expected a list");
        std::vector<T> out;
        out.reserve(j.size());
        for (const auto& element : j) {
            // Elements start from their defaults, not from what the old list held at that index,
            // unlike a record field, which keeps what the entry leaves out.
            T item{};
            Serializer<T>::Read(element, item, c);
            out.push_back(std::move(item));
        }
        value = std::move(out);
    }
    static nlohmann::json Write(const std::vector<T>& value, WriteContext& c) {
        nlohmann::json j = nlohmann::json::array();
        for (const auto& item : value) j.push_back(Serializer<T>::Write(item, c));
        return j;
    }
    static void Copy(std::vector<T>& to, const std::vector<T>& from, CopyContext& c) {
        // Elements are copied one by one, because references inside them must go through the
        // context, which a plain vector assignment would bypass. Copy takes a T&, which the packed
        // elements of vector<bool> cannot give; that type uses the fallback.
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) Serializer<T>::Copy(to[i], from[i], c);
    }
};

// ---- math values ----
namespace detail {
template <int N, class V>
void ReadVector(const nlohmann::json& j, V& v) {
    // The count must match exactly: a vector of three refuses [1, 2] as well as [1, 2, 3, 4].
    if (!j.is_array() || j.size() != N) throw std::invalid_argument("expected a list of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
        // Components are set in place, so a bad third one throws after the first two have changed;
        // ReadField's working copy keeps that from reaching the real field.
        if constexpr (std::is_integral_v<typename V::value_type>)
            v[i] = ReadWhole<typename V::value_type>(j[i]);
        else
            v[i] = ReadReal<typename V::value_type>(j[i]);
    }
}
template <int N, class V>
nlohmann::json WriteVector(const V& v) {
    nlohmann::json j = nlohmann::json::array();
    for (int i = 0; i < N; ++i) j.push_back(v[i]);
    return j;
}
}  // namespace detail

template <int N, class S, glm::qualifier Q>
struct Serializer<glm::vec<N, S, Q>> {
    static void Read(const nlohmann::json& j, glm::vec<N, S, Q>& v, ReadContext&) { detail::ReadVector<N>(j, v); }
    static nlohmann::json Write(const glm::vec<N, S, Q>& v, WriteContext&) { return detail::WriteVector<N>(v); }
    static void Copy(glm::vec<N, S, Q>& to, const glm::vec<N, S, Q>& from, CopyContext&) { to = from; }
};

// Rotations are written as Euler angles in degrees; four numbers are read as x, y, z, w.
template <>
struct Serializer<glm::quat> {
    // A full specialisation is an ordinary class, so these two bodies can be defined in a single
    // source file.
    static void Read(const nlohmann::json& j, glm::quat& q, ReadContext&);
    static nlohmann::json Write(const glm::quat& q, WriteContext&);
    static void Copy(glm::quat& to, const glm::quat& from, CopyContext&) { to = from; }
};

template <>
struct Serializer<Color> {
    static void Read(const nlohmann::json& j, Color& c, ReadContext&);
    static nlohmann::json Write(const Color& c, WriteContext&);
    static void Copy(Color& to, const Color& from, CopyContext&) { to = from; }
};

template <>
struct Serializer<AnimationCurve> {
    static void Read(const nlohmann::json& j, AnimationCurve& curve, ReadContext&);
    static nlohmann::json Write(const AnimationCurve& curve, WriteContext&);
    static void Copy(AnimationCurve& to, const AnimationCurve& from, CopyContext&) { to = from; }
};

// {"colors": [[time, r, g, b], ...], "alphas": [[time, a], ...], "fixed": true}; the last two may be left
// out (opaque, blended). At most Gradient::MaxKeys of each.
template <>
struct Serializer<Gradient> {
    static void Read(const nlohmann::json& j, Gradient& gradient, ReadContext&);
    static nlohmann::json Write(const Gradient& gradient, WriteContext&);
    static void Copy(Gradient& to, const Gradient& from, CopyContext&) { to = from; }
};

// ---- references ----
// An asset is named by its resource path ("Audio/Step"); an object or component inside the same tree
// by {"object": "Child/Grandchild"}, optionally with "component": "TypeName". A reference that
// cannot be resolved stays empty and is reported once.
template <class T>
struct Serializer<Ref<T>> {
    static void Read(const nlohmann::json& j, Ref<T>& ref, ReadContext& c) {
        // Cleared first, so a reference that resolves to nothing ends empty instead of keeping its
        // old target. JSON null is the plain way to say empty and is not reported.
        ref = nullptr;
        if (j.is_null()) return;
        Object* target = nullptr;
        if (j.is_string()) {
            target = ResolveAssetReference(j.get<std::string>(), c);
            // A path may name an existing asset of another type; that is reported and then treated
            // like no asset.
            if (target && !dynamic_cast<T*>(target)) {
                c.Problem("the asset '" + j.get<std::string>() + "' is not of the expected type");
                target = nullptr;
            }
        } else if (j.is_object()) {
            // Ref<SceneObject> means the object at the path, and Ref<Object> takes whatever is
            // named. Other types, interfaces that do not derive from Object among them, are looked
            // for as components.
            constexpr bool wantsComponent = !std::is_base_of_v<SceneObject, T> && !std::is_same_v<T, Object>;
            target = ResolveObjectReference(j, c, wantsComponent,
                                            [](const Object& o) {
                                                if constexpr (std::is_same_v<T, Object>)
                                                    return true;
                                                else
                                                    return dynamic_cast<const T*>(&o) != nullptr;
                                            });
        } else {
            // A number, bool or list is refused as a value, so through ReadField the field keeps
            // its old reference, whereas an unresolved path leaves it empty.
            throw std::invalid_argument("a reference is a resource path or {\"object\": path}");
        }
        if (target) ref = dynamic_cast<T*>(target);
    }
    static nlohmann::json Write(const Ref<T>& ref, WriteContext& c) {
        T* target = ref.Get();
        // Becomes JSON null, which Read takes back as an empty reference.
        if (!target) return nullptr;
        const Object* object;
        // When T is an interface outside the Object hierarchy there is no implicit conversion, so
        // the cast goes by the target's runtime type.
        if constexpr (std::is_base_of_v<Object, T>)
            object = target;
        else
            object = dynamic_cast<const Object*>(target);
        return WriteObjectReference(object, c);
    }
    static void Copy(Ref<T>& to, const Ref<T>& from, CopyContext& c) {
        T* source = from.Get();
        if (!source) {
            to = nullptr;
            return;
        }
        const Object* object;
        if constexpr (std::is_base_of_v<Object, T>)
            object = source;
        else
            object = dynamic_cast<const Object*>(source);
        // Map decides which object the copy refers to. If that object is not a T, the cast gives
        // null and the copied reference is empty.
        to = dynamic_cast<T*>(c.Map(object));
    }
};

}  // namespace engine
