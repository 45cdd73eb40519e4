#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Content/FieldMacros.h"
#include "foundation/Definitions/DataDefinition.h"

template <class T>
class DataNameReference;

// A reference to a definition of kind T by its id: one integer, which is all that assets, pooled
// objects and saved data carry. Id 0 is the null reference. An id that no definition has is not
// null, yet answers every question about the definition as a null reference does.
template <class T>
class DataIdReference {
public:
    static const DataIdReference NullRef;

    DataIdReference() = default;
    DataIdReference(int32_t id) : _value(id) {}
    DataIdReference(std::nullptr_t) {}
    DataIdReference(const T* definition) : _value(definition ? definition->Id() : 0) {}
    // The id of the definition with that name, else 0.
    DataIdReference(std::string_view name) {
        T* definition = nullptr;
        if (DataDefinition<T>::TryGetWithName(name, definition)) _value = definition->Id();
    }
    DataIdReference(const char* name) : DataIdReference(std::string_view(name ? name : "")) {}
    DataIdReference(const std::string& name) : DataIdReference(std::string_view(name)) {}
    DataIdReference(const DataNameReference<T>& name);

    int32_t Id() const { return _value; }
    bool IsNull() const { return _value == 0; }
    // Null for the null reference and for an id no definition has.
    T* Def() const { return IsNull() ? nullptr : DataDefinition<T>::GetWithId(_value); }

    const std::string& Name() const {
        static const std::string empty;
        const T* definition = Def();
        return definition ? definition->Name() : empty;
    }
    engine::ImageAsset* Icon() const {
        const T* definition = Def();
        return definition ? definition->Icon() : nullptr;
    }
    std::string Description() const {
        const T* definition = Def();
        return definition ? definition->Description() : std::string();
    }
    std::string ToString() const { return Name(); }

    operator int32_t() const { return _value; }

    bool Equals(const DataIdReference& other) const { return _value == other._value; }

    friend bool operator==(const DataIdReference& a, const DataIdReference& b) {
        return a._value == b._value;
    }
    friend bool operator==(const DataIdReference& a, int32_t id) { return a._value == id; }
    friend bool operator==(const DataIdReference& a, const DataNameReference<T>& b) {
        return a._value == b.Id();
    }
    // Equal only to a present definition with the same id.
    friend bool operator==(const DataIdReference& a, const T* definition) {
        return definition && definition->Id() == a._value;
    }
    friend bool operator==(const DataIdReference& a, std::string_view name) { return a.Name() == name; }
    friend bool operator==(const DataIdReference& a, const std::string& name) { return a.Name() == name; }
    friend bool operator==(const DataIdReference& a, const char* name) {
        return a.Name() == std::string_view(name ? name : "");
    }

private:
    int32_t _value = 0;
};

template <class T>
const DataIdReference<T> DataIdReference<T>::NullRef{};

template <class T>
struct std::hash<DataIdReference<T>> {
    size_t operator()(const DataIdReference<T>& ref) const noexcept { return std::hash<int32_t>()(ref.Id()); }
};

// In content a reference is the plain id: "_tag": 3.
template <class T>
struct engine::Serializer<DataIdReference<T>> {
    template <class Json>
    static void Read(const Json& j, DataIdReference<T>& ref, ReadContext&) {
        if (!j.is_number_integer()) throw std::invalid_argument("a definition reference is an integer id");
        ref = DataIdReference<T>(engine::detail::ReadWhole<int32_t>(j));
    }
    template <class Json = nlohmann::json>
    static Json Write(const DataIdReference<T>& ref, WriteContext&) { return ref.Id(); }
    static void Copy(DataIdReference<T>& to, const DataIdReference<T>& from, CopyContext&) { to = from; }
};

#include "foundation/Definitions/DataNameReference.h"
