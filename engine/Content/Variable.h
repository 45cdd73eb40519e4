#pragma once

#include <string>
#include <string_view>

#include "engine/Content/DataAsset.h"
#include "engine/Content/FieldMacros.h"
#include "engine/Content/Resources.h"
#include "engine/Core/Event.h"
#include "engine/Core/Ref.h"

namespace engine {

// A named value that one feature publishes and others read or watch (the world clock's day time
// for scene bindings, say). Content may declare it ({"$type": "FloatVariable", "_value": 0.5}) at
// "ScriptableVariables/ScriptableVariable_" + name; otherwise the first use makes it in memory with
// the type's default, so there is one variable per name for the run either way.
template <class T>
class Variable final : public DataAsset {
    CAMPER_FIELDS(Variable, DataAsset, _value)

public:
    static constexpr std::string_view RESOURCE_PREFIX = "ScriptableVariables/ScriptableVariable_";

    // Null only when the resource at that path is of another type (logged). Throws
    // std::invalid_argument for an empty name.
    static Variable* Get(std::string_view name) {
        if (name.empty()) throw std::invalid_argument("Variable::Get needs a name");
        const std::string path = PathOf(name);
        if (Resources::LoadObject(path)) return Resources::Load<Variable>(path);
        return static_cast<Variable*>(Resources::AddManual(path, DataAsset::CreateInstance<Variable>()));
    }
    static std::string PathOf(std::string_view name) {
        return std::string(RESOURCE_PREFIX) + std::string(name);
    }

    const T& Value() const { return _value; }
    // Raises Changed only when the value really changes, so watchers can redo work on every event.
    void SetValue(T value) {
        if (value == _value) return;
        _value = std::move(value);
        Changed.Raise(_value);
    }

    Event<const T&> Changed;

private:
    // The value until someone publishes one; the type's zero so an unset variable reads as "nothing yet".
    T _value{};
};

using FloatVariable = Variable<float>;
using IntVariable = Variable<int>;
using BoolVariable = Variable<bool>;
using StringVariable = Variable<std::string>;
// A scene object that features share (the van the player drives now); empty once it is gone.
using ObjectVariable = Variable<Ref<Object>>;

}  // namespace engine
