#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/Definitions/DataIdReference.h"

// A reference to a definition of kind T by its name, for the few places where designers write names
// rather than ids. The empty text is the null reference.
template <class T>
class DataNameReference {
public:
    static const DataNameReference NullRef;

    DataNameReference() = default;
    DataNameReference(std::nullptr_t) {}
    DataNameReference(std::string name) : _value(std::move(name)) {}
    DataNameReference(std::string_view name) : _value(name) {}
    DataNameReference(const char* name) : _value(name ? name : "") {}
    DataNameReference(const T* definition) : _value(definition ? definition->Name() : std::string()) {}
    // The name of the definition with that id, else the empty text.
    DataNameReference(int32_t id) {
        T* definition = nullptr;
        if (DataDefinition<T>::TryGetWithId(id, definition)) _value = definition->Name();
    }
    DataNameReference(const DataIdReference<T>& id) : _value(id.IsNull() ? std::string() : id.Name()) {}

    const std::string& Name() const { return _value; }
    bool IsNull() const { return _value.empty(); }
    // Null for the null reference and for a name no definition has.
    T* Def() const { return DataDefinition<T>::GetWithName(_value); }

    // 0 for the null reference and for a name no definition has.
    int32_t Id() const {
        const T* definition = Def();
        return definition ? definition->Id() : 0;
    }
    engine::ImageAsset* Icon() const {
        const T* definition = Def();
        return definition ? definition->Icon() : nullptr;
    }
    std::string Description() const {
        const T* definition = Def();
        return definition ? definition->Description() : std::string();
    }
    const std::string& ToString() const { return _value; }

    operator const std::string&() const { return _value; }

    bool Equals(const DataNameReference& other) const { return _value == other._value; }

    friend bool operator==(const DataNameReference& a, const DataNameReference& b) {
        return a._value == b._value;
    }
    friend bool operator==(const DataNameReference& a, std::string_view name) { return a._value == name; }
    friend bool operator==(const DataNameReference& a, const std::string& name) { return a._value == name; }
    friend bool operator==(const DataNameReference& a, const char* name) {
        return a._value == std::string_view(name ? name : "");
    }
    friend bool operator==(const DataNameReference& a, int32_t id) { return a.Id() == id; }
    friend bool operator==(const DataNameReference& a, const DataIdReference<T>& b) {
        return a.Id() == b.Id();
    }
    // Equal only to a present definition with the same id.
    friend bool operator==(const DataNameReference& a, const T* definition) {
        return definition && definition->Id() == a.Id();
    }

private:
    std::string _value;
};

template <class T>
const DataNameReference<T> DataNameReference<T>::NullRef{};

template <class T>
DataIdReference<T>::DataIdReference(const DataNameReference<T>& name)
    : _value(name.IsNull() ? 0 : name.Id()) {}

template <class T>
struct std::hash<DataNameReference<T>> {
    size_t operator()(const DataNameReference<T>& ref) const noexcept {
        return std::hash<std::string>()(ref.Name());
    }
};

// In content a name reference is the plain name: "_surface": "Grass".
template <class T>
struct engine::Serializer<DataNameReference<T>> {
    template <class Json>
    static void Read(const Json& j, DataNameReference<T>& ref, ReadContext&) {
        if (!j.is_string()) throw std::invalid_argument("a definition name reference is a text");
        ref = DataNameReference<T>(j.template get<std::string>());
    }
    template <class Json = nlohmann::json>
    static Json Write(const DataNameReference<T>& ref, WriteContext&) { return ref.Name(); }
    static void Copy(DataNameReference<T>& to, const DataNameReference<T>& from, CopyContext&) { to = from; }
};
